/*
 * Puts the vendor's print monitors, language monitor and print processor into the spooler, and
 * keeps a DriverVersion DWORD under each one's spooler key. The Ensure functions return one of
 * three things: 0 when the component is current, an outdated flag when the recorded version is
 * below the package's, or a failure code after a failed first installation. The caller collects
 * the flags for UpdateComponents, which stops the spooler, replaces one component and starts the
 * spooler again. The remaining functions add the driver and the printer queue, make a printer the
 * default and rewrite a printer's spool folder.
 */
#include "spooler_objects.h"

#include <cctype>
#include <optional>

#include "engine_environment.h"
#include "errhandlingapi.h"
#include "file_staging.h"
#include "fileapi.h"
#include "fixed_texts.h"
#include "libloaderapi.h"
#include "reg_key.h"
#include "spooler_service.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "winsvc.h"
#include "winuser.h"

namespace {

constexpr int kMaxNameRetries = 98;

bool Named(const std::string& file) {
  // An empty name, or one starting with '0', stands for no file.
  return !file.empty() && file[0] != '0';
}

std::string WithSystemMessage(const char* key, DWORD error) {
  return EngineText(key) + "\r\n" + SystemMessage(error);
}

// 1 when present and current, 0 when outdated, nullopt when the key is missing.
std::optional<bool> IsCurrent(const std::string& key, int packageVersion) {
  RegKey reg;
  if (!reg.Open(key)) return std::nullopt;
  const auto version = reg.QueryDword("DriverVersion");
  // A key without a DWORD DriverVersion counts as outdated; a recorded 2 against package version 3
  // also gives false.
  return version && static_cast<int>(*version) >= packageVersion;
}

void SetVersion(const std::string& key, int version, const std::string* driver = nullptr) {
  RegKey reg;
  if (!reg.Open(key)) return;
  reg.SetDword("DriverVersion", static_cast<DWORD>(version));
  if (driver) reg.SetString("Driver", *driver);
}

// Copies a monitor DLL to the system folder, under the "n" name when the file is held; the DLL name in
// use afterwards, or nullopt with the failure written.
std::optional<std::string> StageMonitorDll(int osType, std::string dll, std::string& message, bool& renamed) {
  renamed = false;
  // CopyPackageFile upper-cases `dll`, so the returned name is upper-case. A held file (32) or
  // denied access (5) is retried under the leading-"n" name, so a busy KVMON.DLL becomes
  // nKVMON.DLL.
  int result = CopyPackageFile(dll, CopyTarget::SystemDir, osType, false, message);
  if (result == kCopyInUse || result == kCopyAccessDenied) {
    result = CopyPackageFile(dll, CopyTarget::SystemDir, osType, true, message);
    renamed = true;
  }
  if (result != kCopied) {
    // Codes 32 and 5 arrive without text, so the generic copy text is added only when nothing was
    // written.
    if (message.empty()) message += EngineText("IDS_ERR_COPYFIEL") + dll;
    return std::nullopt;
  }
  return renamed ? "n" + dll : dll;
}

// First registration of a monitor: files, AddMonitorA, the version record.
int InstallMonitor(int osType, const VendorMonitor& monitor, std::string& message) {
  bool renamed = false;
  const auto dll = StageMonitorDll(osType, monitor.dllName, message, renamed);
  if (!dll) return kMonitorFailed;
  if (Named(monitor.uiDllName)) {
    std::string ui = monitor.uiDllName;
    CopyPackageFile(ui, CopyTarget::SystemDir, osType, false, message);
    // The UI copy is judged by whether `message` holds text, not by its return code.
    if (!message.empty()) return kMonitorFailed;
  }
  std::string name = monitor.name, dllName = *dll;
  // A null environment means the local one; the copies give AddMonitorA the writable strings it
  // takes.
  MONITOR_INFO_2A info{name.data(), nullptr, dllName.data()};
  if (!AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) {
    const DWORD error = GetLastError();
    // A monitor the spooler already knows is accepted, and its version is still recorded.
    if (error != ERROR_PRINT_MONITOR_ALREADY_INSTALLED && error != ERROR_ALREADY_EXISTS) {
      message += WithSystemMessage("IDS_ERR_ADDMONITOR", error);
      return kMonitorFailed;
    }
  }
  // Driver is written only for a renamed DLL, where it names the "n" file.
  SetVersion(MonitorKey(monitor.name), monitor.version, renamed ? &dllName : nullptr);
  return 0;
}

int EnsureMonitor(int osType, const VendorMonitor& monitor, int outdatedFlag, std::string& message) {
  const auto current = IsCurrent(MonitorKey(monitor.name), monitor.version);
  // A present and current key gives 0, and a present but outdated key gives the caller's flag;
  // only a missing key leads to installation.
  if (current) return *current ? 0 : outdatedFlag;
  return InstallMonitor(osType, monitor, message);
}

// Replaces an outdated monitor's DLL; `Driver` names the file in use afterwards.
bool UpdateMonitor(int osType, const VendorMonitor& monitor, bool alwaysSetDriver, std::string& message) {
  bool renamed = false;
  const auto dll = StageMonitorDll(osType, monitor.dllName, message, renamed);
  if (!dll) return false;
  // The version is recorded before the UI DLL is copied, yet a failed UI copy still fails the
  // update through `message`.
  SetVersion(MonitorKey(monitor.name), monitor.version, renamed || alwaysSetDriver ? &*dll : nullptr);
  if (Named(monitor.uiDllName)) {
    std::string ui = monitor.uiDllName;
    CopyPackageFile(ui, CopyTarget::SystemDir, osType, false, message);
  }
  return message.empty();
}

std::string ProcessorDirectory() {
  char buffer[260] = {};
  DWORD needed = 0;
  return GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buffer), sizeof buffer, &needed)
             ? buffer
             : "";
}

bool UpdateProcessor(const VendorComponents& c, const std::string& folder, std::string& message) {
  // The file is copied straight from the package's W64 or W32 folder, over any existing file.
  const std::string source =
      EnginePackagePath(std::string(Engine().windows64 ? "W64\\" : "W32\\") + c.processorDllName);
  if (!CopyFileA(source.c_str(), (folder + "\\" + c.processorDllName).c_str(), FALSE)) {
    message += EngineText("IDS_ERR_COPYFIEL") + source;
    return false;
  }
  SetVersion(ProcessorKey(c.processorName), c.processorVersion);
  return true;
}

}  // namespace

VendorComponents VendorComponentsFrom(const MonitorSet& monitors, const LanguageMonitor& languageMonitor,
                                      const std::string& processorName, const std::string& processorDllName,
                                      int processorVersion) {
  VendorComponents c;
  c.serialMonitor = {monitors.serialName, monitors.serialDllName, monitors.serialUiDllName, monitors.serialVersion};
  c.usbMonitor = {monitors.usbName, monitors.usbDllName, monitors.usbUiDllName, monitors.usbVersion};
  c.languageMonitor = {languageMonitor.name, languageMonitor.dllName, "", languageMonitor.version};
  c.processorName = processorName;
  c.processorDllName = processorDllName;
  c.processorVersion = processorVersion;
  return c;
}

std::string MonitorKey(const std::string& monitorName) {
  return "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitorName;
}

std::string ProcessorKey(const std::string& processorName) {
  return std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\") +
         (Engine().windows64 ? "Windows x64" : "Windows NT x86") + "\\Print Processors\\" + processorName;
}

int EnsureMonitors(int osType, const std::string& portName, VendorComponents& c, std::string& message) {
  // Only one monitor is handled per port. A port containing "COM" (KVCOM1: included) on 32-bit
  // Windows takes the serial monitor, and a USB_ port outside OsType 1 takes the USB monitor.
  if (portName.find("COM") != std::string::npos && !Engine().windows64 && Named(c.serialMonitor.dllName))
    return EnsureMonitor(osType, c.serialMonitor, kSerialMonitorOutdated, message);
  if (portName.find("USB_") != std::string::npos && Named(c.usbMonitor.dllName) && osType != 1)
    return EnsureMonitor(osType, c.usbMonitor, kUsbMonitorOutdated, message);
  return 0;
}

int EnsureLanguageMonitor(int osType, const std::string& portName, VendorComponents& c, std::string& message) {
  // Only USB ports outside OsType 1 with a named language-monitor DLL need it.
  if (portName.find("USB_") == std::string::npos || osType == 1 || !Named(c.languageMonitor.dllName)) return 0;
  const int result = EnsureMonitor(osType, c.languageMonitor, kLanguageMonitorOutdated, message);
  return result == kMonitorFailed ? kMonitorFailed : result;
}

bool UpdateLanguageMonitor(VendorComponents& c, std::string& message) {
  VendorMonitor monitor = c.languageMonitor;
  // No UI DLL is copied for it, Driver is always written, and OsType 0 is passed to the copy.
  monitor.uiDllName.clear();
  return UpdateMonitor(0, monitor, true, message);
}

int EnsureProcessor(int osType, VendorComponents& c, std::string& message) {
  // The built-in WinPrint processor is never registered or versioned.
  if (c.processorName == "WinPrint") return 0;
  const auto current = IsCurrent(ProcessorKey(c.processorName), c.processorVersion);
  if (current) return *current ? 0 : kProcessorOutdated;
  if (Named(c.processorDllName)) {
    std::string dll = c.processorDllName;
    CopyPackageFile(dll, CopyTarget::ProcessorDir, osType, false, message);
    if (!message.empty()) return kProcessorFailed;
  }
  std::string dll = c.processorDllName, name = c.processorName;
  // AddPrintProcessorA is given the upper-cased DLL name.
  for (char& ch : dll) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (!AddPrintProcessorA(nullptr, nullptr, dll.data(), name.data())) {
    message += WithSystemMessage("IDS_ERR_ADDPROCESSOR", GetLastError());
    return kProcessorFailed;
  }
  SetVersion(ProcessorKey(c.processorName), c.processorVersion);
  Sleep(200);
  return 0;
}

bool UpdateComponents(int flags, int osType, VendorComponents& c, std::string& message) {
  if (flags == 0) return true;
  std::string processorFolder;
  if (flags & kProcessorOutdated) {
    // The processor folder is asked for while the spooler still runs.
    processorFolder = ProcessorDirectory();
    if (processorFolder.empty()) {
      message += EngineText("IDS_ERR_GETPRODIR");
      return false;
    }
  }
  StopSpooler();
  Sleep(500);
  bool updated = true;
  // Only the first outdated component, in the order serial monitor, USB monitor, processor, is
  // replaced in one call; the USB monitor always gets its Driver value.
  if (flags & kSerialMonitorOutdated)
    updated = UpdateMonitor(osType, c.serialMonitor, false, message);
  else if (flags & kUsbMonitorOutdated)
    updated = UpdateMonitor(osType, c.usbMonitor, true, message);
  else if (flags & kProcessorOutdated)
    updated = UpdateProcessor(c, processorFolder, message);
  // The spooler is started again even after a failed update, so the machine is not left without it.
  std::string startMessage;
  StartSpooler(startMessage);
  // Before the state is checked, OsType 2 waits one second and OsType 3 or 4 wait two and a half
  // seconds.
  if (osType == 2)
    Sleep(1000);
  else if (osType == 3 || osType == 4)
    Sleep(2500);
  const DWORD state = WaitSpoolerRunning(startMessage);
  // A spooler found stopped gets one more start and a 2.5-second wait. Any state other than
  // running fails with the fixed text, whatever the update's result.
  if (state == SERVICE_STOPPED || state == SERVICE_STOP_PENDING) {
    startMessage.clear();
    StartSpooler(startMessage);
    Sleep(2500);
  } else if (state != SERVICE_RUNNING) {
    message += kTextStartSpoolServiceError;
    return false;
  }
  return updated;
}

int AddDriver(DRIVER_INFO_3A& info, std::string& message) {
  if (AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return 1;
  message += WithSystemMessage("IDS_ERR_ADDPRNDRV3", GetLastError());
  return 0;
}

int AddPrinterQueue(PRINTER_INFO_2A info, bool usbPort, std::string& name, std::string& message) {
  // `info` is a copy, so pointing its name at each candidate leaves the caller's record untouched;
  // on success `name` takes the name that worked.
  auto tryName = [&](std::string candidate) -> DWORD {
    info.pPrinterName = candidate.data();
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!printer) return GetLastError();
    ClosePrinter(printer);
    name = candidate;
    return ERROR_SUCCESS;
  };
  const std::string base = name;
  DWORD error = tryName(base);
  if (error == ERROR_SUCCESS) return 1;
  if (error == ERROR_PRINTER_ALREADY_EXISTS) {
    if (usbPort) {
      message += EngineText("IDS_ERR_TOOMANY");
    } else {
      // Non-USB queues try "Name(1)" to "Name(98)": with Name and Name(1) taken, the queue becomes
      // Name(2). Any other error stops the search and reports its system text.
      for (int n = 1; n <= kMaxNameRetries; ++n) {
        error = tryName(base + "(" + std::to_string(n) + ")");
        if (error == ERROR_SUCCESS) return 1;
        if (error != ERROR_PRINTER_ALREADY_EXISTS) break;
      }
      message += error == ERROR_PRINTER_ALREADY_EXISTS ? EngineText("IDS_ERR_TOOMANY")
                                                       : WithSystemMessage("IDS_ERR_ADDPRINTER", error);
    }
  } else {
    message += WithSystemMessage("IDS_ERR_ADDPRINTER", error);
  }
  name.clear();
  return 0;
}

int SetDefaultPrinterByName(const std::string& name) {
  HMODULE winspool = LoadLibraryA("winspool.drv");
  if (!winspool) return 0;
  // SetDefaultPrinterA is looked up at run time, and a missing function counts as failure.
  auto setDefault =
      reinterpret_cast<BOOL(WINAPI*)(LPCSTR)>(reinterpret_cast<void*>(GetProcAddress(winspool, "SetDefaultPrinterA")));
  const BOOL ok = setDefault ? setDefault(name.c_str()) : FALSE;
  FreeLibrary(winspool);
  if (!ok) return 0;
  DWORD_PTR result = 0;
  // WM_WININICHANGE is broadcast, waiting at most one second per window, so running programs see
  // the new default.
  SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, 0, SMTO_NORMAL, 1000, &result);
  return 1;
}

void FixSpoolDirectory(const std::string& name) {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\" + name;
  RegKey reg;
  if (RegKey::Create(key) && reg.Open(key))
    reg.SetString("SpoolDirectory", std::string(system).substr(0, 3) + "windows\\system32\\spool\\printers");
  // The spooler is restarted whether or not the value could be written.
  RestartSpooler();
}
