// USB device support: the scan of the present USB devices, the printer-class index, the vendor USB id
// read and written through the package's KvUsbInt.dll, the vendor USB driver's version check and
// install, and the printer-class install.
#pragma once

#include <string>

// Result of ScanUsbDevices.
enum UsbDeviceClass : int {
  UsbPrinterClass = 1,  // printer-class devices only, or one device of neither kind
  UsbVendorDriver = 2,  // vendor-driver devices only, none, or the list cannot be read
  UsbMixed = 3,         // several devices, not all of one class
};

// The maker's USB vendor id, four hexadecimal digits: a setting of the package.
inline constexpr char kMakerUsbVendorId[] = "0fe6";

UsbDeviceClass ScanUsbDevices(const std::string& makerUsbVendorId = kMakerUsbVendorId);

// 0 when the model is not found, else the USB index 1...4. Failures show their message box.
int FindClassPrinterIndex(const std::string& model);

// The printer's USB id; -1 when none answers, -2 when several answer (IDS_ERR_ONEPRINTER shown).
int ReadVendorUsbId();
// Sends the set-id command with id portNumber - 1; false for a port outside 1...8 or a failure (shown).
bool WriteVendorUsbId(int portNumber);

// -1 not installed, 1 installed but older than the package's, 0 otherwise.
int UsbDriverVersionCheck();
// Starts the package's USB driver installer with "2" when the check is not 0.
void InstallVendorUsbDriver();

// The set-id command's bytes for an id.
std::string SetIdCommand(int id);
