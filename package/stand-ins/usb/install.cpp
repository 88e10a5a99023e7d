// Stand-in for the maker's USB driver installer USBDRV\USBDriver[_x64]\Install.exe, a program of the
// machine. It records its arguments in lastrun.txt beside itself, one per line, and really changes
// the machine as the real installer does:
//   2                      installs the vendor USB kernel driver: KVPUSB.sys from its folder into the
//                          system folder's drivers folder, and the KVPUSB service key;
//   22                     removes both again;
//   3 INF HWID 0 [0 NAME]  installs a printer-class driver: the INF is copied into the Windows inf
//                          folder as the first free oem<N>.inf, with the hardware id in the record
//                          HKLM\SYSTEM\CurrentControlSet\Control\Class\PrinterClassInstalls.
#include <cstdio>
#include <string>
#include <vector>

#include "base/base.h"
#include "fileapi.h"
#include "handleapi.h"
#include "libloaderapi.h"
#include "machine/machine.h"
#include "sysinfoapi.h"
#include "winreg.h"

namespace {

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\KVPUSB";
constexpr const char* kClassInstallKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\PrinterClassInstalls";

std::string own_folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text = path;
  return text.substr(0, text.find_last_of('\\') + 1);
}

void record_arguments(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) text += arg + "\r\n";
  HANDLE file = CreateFileA((own_folder() + "lastrun.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string installed_driver_path() {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  return std::string(system) + "\\drivers\\KVPUSB.sys";
}

bool install_vendor_driver() {
  if (!CopyFileA((own_folder() + "KVPUSB.sys").c_str(), installed_driver_path().c_str(), FALSE)) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kServiceKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const char image[] = "system32\\drivers\\KVPUSB.sys";
  const DWORD kernel_driver = 1, demand_start = 3;
  RegSetValueExA(key, "ImagePath", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(image), sizeof image);
  RegSetValueExA(key, "Type", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kernel_driver), 4);
  RegSetValueExA(key, "Start", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&demand_start), 4);
  RegCloseKey(key);
  return true;
}

bool remove_vendor_driver() {
  DeleteFileA(installed_driver_path().c_str());
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kServiceKey, KEY_WOW64_64KEY, 0);
  return true;
}

bool install_class_driver(const std::string& inf, const std::string& hardware_id) {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  for (int n = 0; n < 1000; ++n) {
    const std::string name = "oem" + std::to_string(n) + ".inf";
    const std::string target = std::string(windows) + "\\inf\\" + name;
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (!CopyFileA(inf.c_str(), target.c_str(), TRUE)) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kClassInstallKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return false;
    RegSetValueExA(key, hardware_id.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
    RegCloseKey(key);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vwin::ProcessOptions options = vwin::process_options_from_environment(vwin::Bitness::b32, u"");
  std::string error;
  auto opened = vwin::Machine::open(options.machine_root, error);
  if (!opened) {
    std::fprintf(stderr, "Install.exe: %s\n", error.c_str());
    return 100;
  }
  // The installer in USBDriver_x64 is a 64-bit program, the one in USBDriver a 32-bit one.
  const bool x64_installer = options.image_path.find(u"_x64") != std::u16string::npos;
  options.bitness = opened->is_x64() && x64_installer ? vwin::Bitness::b64 : vwin::Bitness::b32;
  if (!vwin::attach_process(options, error)) {
    std::fprintf(stderr, "Install.exe: %s\n", error.c_str());
    return 100;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  record_arguments(args);
  if (args.size() == 1 && args[0] == "2") return install_vendor_driver() ? 0 : 2;
  if (args.size() == 1 && args[0] == "22") return remove_vendor_driver() ? 0 : 2;
  if (args.size() >= 4 && args[0] == "3") return install_class_driver(args[1], args[2]) ? 0 : 2;
  std::fprintf(stderr, "Install.exe: unknown arguments\n");
  return 1;
}
