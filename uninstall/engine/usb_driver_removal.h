// The maker's USB driver: whether it can be removed (its driver files present and one printer
// connected), and its removal through the package's USB driver installer.
#pragma once

#include <functional>
#include <string>

// -1 when no device answers (or the library or a function is missing, shown in a message box), -2 when
// several answer, else the USB id (the seventh 16-bit word of the device descriptor).
int ProbeUsbDevice();

// Whether the USB check box stays enabled: KVPUSB.sys or PIPEUSB.sys in the system's drivers folder,
// and a probe other than -1.
bool UsbDriverRemovable(bool host64);

// Starts "<current directory>\USBDrv\USBDriver[_x64]\Install.exe" with "22", waits 500 ms, then while a
// window titled `captionName` exists waits 1000 ms and looks again (for at most ten minutes); then
// 1500 ms. Logs IDS_DELETING3
// before and IDS_DRV_SUCCESS1 after.
void RemoveUsbDriver(bool host64, const std::string& captionName, const std::function<void(const std::string&)>& log);
