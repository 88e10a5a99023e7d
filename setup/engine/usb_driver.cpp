// The vendor USB kernel driver: the version of the installed KVPUSB.sys against the package's, and the
// package's installer started when the installed one is missing or older.
#include <cstdio>
#include <string>

#include "engine_environment.h"
#include "fileapi.h"
#include "fs_redirection.h"
#include "shellapi.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "usb_support.h"
#include "winuser.h"
#include "winver.h"

namespace {

std::string UsbDriverFolder() {
  return EnginePackagePath(Engine().windows64 ? "USBDRV\\USBDriver_x64" : "USBDRV\\USBDriver");
}

// The FileVersion string of the first translation, or "0.0.0.0".
std::string FileVersion(const std::string& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return "0.0.0.0";
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return "0.0.0.0";
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations), &length) ||
      length < sizeof(Translation))
    return "0.0.0.0";
  char query[64];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", translations->language,
                translations->codePage);
  char* value = nullptr;
  if (!VerQueryValueA(block.data(), query, reinterpret_cast<LPVOID*>(&value), &length) || !value) return "0.0.0.0";
  return value;
}

// The digits of a.b.c.d joined: 2.1.0.3 gives 2103.
int VersionNumber(const std::string& version) {
  int number = 0;
  for (char c : version)
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
  return number;
}

}  // namespace

int UsbDriverVersionCheck() {
  const std::string packaged = FileVersion(UsbDriverFolder() + "\\KVPUSB.sys");
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  std::string installed;
  {
    FsRedirectionOff redirection(Engine().windows64);
    installed = FileVersion(std::string(windows) + "\\system32\\drivers\\KVPUSB.sys");
  }
  if (installed == packaged) return 0;
  const int installedNumber = VersionNumber(installed);
  if (installedNumber == 0) return -1;
  return installedNumber < VersionNumber(packaged) ? 1 : 0;
}

void InstallVendorUsbDriver() {
  if (UsbDriverVersionCheck() == 0) return;
  const std::string folder = UsbDriverFolder();
  SetFileAttributesA((folder + "\\KVPUSB.sys").c_str(), FILE_ATTRIBUTE_ARCHIVE);
  SetFileAttributesA((folder + "\\KVPUSB.INF").c_str(), FILE_ATTRIBUTE_ARCHIVE);
  ShellExecuteA(nullptr, "open", (folder + "\\Install.exe").c_str(), "2", folder.c_str(), SW_SHOWNORMAL);
  Sleep(500);  // the installer runs on; the wait only gives it a head start
  Sleep(1000);
  Sleep(2000);
}
