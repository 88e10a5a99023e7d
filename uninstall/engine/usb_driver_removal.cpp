/*
 * Probes the maker's USB printer through functions of KvUsbInt.dll, checks for the USB driver
 * files, and runs the package's USB driver installer while waiting for its window to close. Each
 * probe loads the library and frees it before returning. Errors are shown in message boxes that
 * have no owner and an empty caption.
 */
#include "usb_driver_removal.h"

#include "fileapi.h"
#include "fs_redirection.h"
#include "libloaderapi.h"
#include "removal_context.h"
#include "shellapi.h"
#include "sysinfoapi.h"
#include "uninstall_texts.h"
#include "winuser.h"

namespace {

using OpenDeviceXFn = HANDLE(WINAPI*)(int);
using GetDescriptorFn = BOOL(WINAPI*)(HANDLE, BYTE*);
using CloseDeviceFn = BOOL(WINAPI*)(HANDLE);

constexpr int kDeviceIndexes = 8;
constexpr int kInstallerWaitSeconds = 600;

void Show(const char* text) {
  ::MessageBoxA(nullptr, text, "", MB_OK);
}

bool Answered(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE;
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool UsbDriverFilesPresent(bool host64) {
  char windows[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
  // Zero means failure, and a length of MAX_PATH or more means the buffer was too small, so both
  // cases report the files as absent.
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string drivers = std::string(windows) + "\\System32\\drivers\\";
  FsRedirectionOff redirection(host64);
  if (redirection.result() == FsRedirectionOff::Result::NoRevert) Show(redirection.MissingText());
  return FileExists(drivers + "KVPUSB.sys") || FileExists(drivers + "PIPEUSB.sys");
}

std::string CurrentDirectory() {
  char current[MAX_PATH] = {};
  const DWORD length = ::GetCurrentDirectoryA(MAX_PATH, current);
  // Falls back to "." when the directory cannot be read or does not fit. A trailing backslash, as
  // on a drive root such as "C:\", is dropped so that the installer path joins with a single
  // separator.
  std::string folder = length > 0 && length < MAX_PATH ? current : ".";
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace

int ProbeUsbDevice() {
  HMODULE library = ::LoadLibraryA("KvUsbInt.dll");
  if (!library) {
    Show("Can not load KvUsbInt.dll");
    return -1;
  }
  const auto open = reinterpret_cast<OpenDeviceXFn>(reinterpret_cast<void*>(::GetProcAddress(library, "OpenDeviceX")));
  const auto descriptor =
      reinterpret_cast<GetDescriptorFn>(reinterpret_cast<void*>(::GetProcAddress(library, "GetDescriptor")));
  const auto close = reinterpret_cast<CloseDeviceFn>(reinterpret_cast<void*>(::GetProcAddress(library, "CloseDevice")));
  int result = -1;
  if (!open || !descriptor || !close) {
    Show("open function error");
  } else {
    int answering = 0;
    // Counts answering indexes only up to two and closes each handle, since two are enough to tell
    // several devices from one.
    for (int n = 0; n < kDeviceIndexes && answering < 2; ++n) {
      HANDLE handle = open(n);
      if (!Answered(handle)) continue;
      close(handle);
      ++answering;
    }
    HANDLE handle = nullptr;
    // When exactly one device answered, this reopens indexes from 0 until one answers again. When
    // none answered, the handle stays null and the result stays -1.
    for (int n = 0; answering == 1 && n < kDeviceIndexes && !Answered(handle); ++n) handle = open(n);
    if (answering >= 2) {
      result = -2;
    } else if (Answered(handle)) {
      WORD words[10] = {};
      // The descriptor is read into ten 16-bit words, and words[6] (bytes 12 and 13) becomes the
      // result. A failed read leaves the result at -1 after the message.
      if (descriptor(handle, reinterpret_cast<BYTE*>(words)))
        result = words[6];
      else
        Show("Get Device ID error");
      close(handle);
    }
  }
  ::FreeLibrary(library);
  return result;
}

bool UsbDriverRemovable(bool host64) {
  // A probe of -2 (several devices) still counts as removable.
  return UsbDriverFilesPresent(host64) && ProbeUsbDevice() != -1;
}

void RemoveUsbDriver(bool host64, const std::string& captionName, const std::function<void(const std::string&)>& log) {
  log(MessageText("IDS_DELETING3"));
  const std::string installer =
      CurrentDirectory() + (host64 ? "\\USBDrv\\USBDriver_x64\\Install.exe" : "\\USBDrv\\USBDriver\\Install.exe");
  ::ShellExecuteA(nullptr, "open", installer.c_str(), "22", nullptr, SW_SHOWNORMAL);
  Wait(500);
  // The installer's window is looked for at most for ten minutes, so that a hung installer cannot keep
  // the uninstaller's controls disabled for ever.
  for (int second = 0;
       second < kInstallerWaitSeconds && !captionName.empty() && ::FindWindowA(nullptr, captionName.c_str()); ++second)
    Wait(1000);
  Wait(1500);
  log(MessageText("IDS_DRV_SUCCESS1"));
}
