// Ports: the network port made through the standard TCP/IP monitor, the serial settings under the
// platform's Ports key, the USB port records for the uninstaller and the printer-name suffixes.
#pragma once

#include <string>
#include <vector>

#include "winspool.h"

struct SerialSettings {
  int baudRate = 9600;
  int byteSize = 8;
  char parity = 'n';       // e, m, n, o, s
  double stopBits = 1;     // 1, 1.5 or 2
  char flowControl = 'p';  // 'x' Xon/Xoff, 'p' Hardware, ' ' None
};

// "9600,n,8,1,p"; one decimal for 1.5 stop bits.
std::string SerialSettingsString(const SerialSettings& settings);
// Sets the value named after the port from "COM" on (KVCOM3: -> COM3:) under HKLM's Ports key.
void WriteSerialSettings(const std::string& portName, const SerialSettings& settings);

// The standard TCP/IP monitor's version-1 port record for a "KVIP_" port on an address, raw on 9100.
PORT_DATA_1 NetworkPortRecord(const std::string& portName, const std::string& address);
// Creates "KVIP_" + the address through the monitor's "AddPort"; messages shown on failure. The port
// name is returned in `portName`.
bool AddNetworkPort(const std::string& address, std::string& portName);

// The registered USB port name: the chosen text, or "USB_RKT-70_" + its last character when it names
// an RKT-70 model.
std::string RegisteredUsbPortName(const std::string& chosen);
// HKLM\SOFTWARE\VELTRAN\PORTNAME\ <port> = value (DWORD), and the PRINTERPORT key created.
bool RecordUsbPortName(const std::string& registeredPort, DWORD supportedUsbDevice, bool windows64);
// HKLM\SOFTWARE\VELTRAN\PRINTERPORT\ <chosen text> = 0.
void RecordPrinterPort(const std::string& chosen, bool windows64);
// The spooler's level-1 port list can be read; the failure text in `message` otherwise.
bool CheckPortEnumeration(std::string& message);

// The printer-name suffix of a port: "(S)", "(P)", "(E)", or "(U) 1"... for each "_1"..."_4" found.
std::string PrinterNameSuffix(const std::string& portText);
