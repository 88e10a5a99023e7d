// The spooler objects of an installation: the vendor port monitors and print processor, registered
// once and kept current by the DriverVersion value beside them; the driver; the printer queue; the
// default printer and the spool folder fix.
#pragma once

#include <string>

#include "printer_inf_manager.h"
#include "winspool.h"

// One vendor monitor as the package describes it; an empty or "0" DLL name means none.
struct VendorMonitor {
  std::string name;
  std::string dllName;
  std::string uiDllName;
  int version = 0;
};

// What the registration and update steps work on (the install sequence fills it from the driver
// description).
struct VendorComponents {
  VendorMonitor serialMonitor;
  VendorMonitor usbMonitor;
  VendorMonitor languageMonitor;  // the USB language monitor; uiDllName unused
  std::string processorName;
  std::string processorDllName;
  int processorVersion = 0;
};

// The components of the driver description: the monitors of the OS type and the printer's processor.
VendorComponents VendorComponentsFrom(const MonitorSet& monitors, const LanguageMonitor& languageMonitor,
                                      const std::string& processorName, const std::string& processorDllName,
                                      int processorVersion);

// Update flags and failure values.
inline constexpr int kSerialMonitorOutdated = 1;
inline constexpr int kUsbMonitorOutdated = 2;
inline constexpr int kLanguageMonitorOutdated = 4;
inline constexpr int kProcessorOutdated = 8;
inline constexpr int kMonitorFailed = -15;
inline constexpr int kProcessorFailed = -14;

// Registry keys under HKEY_LOCAL_MACHINE.
std::string MonitorKey(const std::string& monitorName);
std::string ProcessorKey(const std::string& processorName);

int EnsureMonitors(int osType, const std::string& portName, VendorComponents& components, std::string& message);
int EnsureProcessor(int osType, VendorComponents& components, std::string& message);
int EnsureLanguageMonitor(int osType, const std::string& portName, VendorComponents& components, std::string& message);
// Replaces the language monitor's DLL while the spooler runs (after EnsureLanguageMonitor reported 4).
bool UpdateLanguageMonitor(VendorComponents& components, std::string& message);
// Updates the first outdated component of `flags` with the spooler stopped, then restarts it.
bool UpdateComponents(int flags, int osType, VendorComponents& components, std::string& message);

int AddDriver(DRIVER_INFO_3A& info, std::string& message);
// Registers the printer; `name` is the name asked for and, on success, the name registered (cleared
// on failure). A USB port takes one printer only.
int AddPrinterQueue(PRINTER_INFO_2A info, bool usbPort, std::string& name, std::string& message);
int SetDefaultPrinterByName(const std::string& name);
void FixSpoolDirectory(const std::string& name);
