// The printer's USB id through the package's KvUsbInt.dll, loaded by name for each call and freed on
// every path.
#include <string>

#include "engine_environment.h"
#include "fixed_texts.h"
#include "libloaderapi.h"
#include "usb_support.h"
#include "winuser.h"

namespace {

using OpenDeviceXFn = HANDLE(WINAPI*)(int);
using GetDescriptorFn = BOOL(WINAPI*)(HANDLE, BYTE*);
using UWriteFn = int(WINAPI*)(HANDLE, int, const BYTE*, int);
using CloseDeviceFn = BOOL(WINAPI*)(HANDLE);

// OpenDeviceX is tried with device numbers 0...7.
constexpr int kDeviceNumbers = 8;

void Show(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "", MB_OK);
}

// Both null and INVALID_HANDLE_VALUE mean that no device answered.
bool Answered(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE;
}

// Owns KvUsbInt.dll for the scope of one call. The four function pointers stay null when the load
// or a lookup fails, so callers check them before use. Copying is deleted so the module is freed
// exactly once.
class KvUsbInt {
 public:
  KvUsbInt() : module_(LoadLibraryA(EnginePackagePath("KvUsbInt.dll").c_str())) {
    if (!module_) return;
    open = reinterpret_cast<OpenDeviceXFn>(reinterpret_cast<void*>(GetProcAddress(module_, "OpenDeviceX")));
    descriptor = reinterpret_cast<GetDescriptorFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetDescriptor")));
    write = reinterpret_cast<UWriteFn>(reinterpret_cast<void*>(GetProcAddress(module_, "uWrite")));
    close = reinterpret_cast<CloseDeviceFn>(reinterpret_cast<void*>(GetProcAddress(module_, "CloseDevice")));
  }
  // Runs when the wrapper leaves scope, so every return path in the callers releases the library.
  ~KvUsbInt() {
    if (module_) FreeLibrary(module_);
  }
  KvUsbInt(const KvUsbInt&) = delete;
  KvUsbInt& operator=(const KvUsbInt&) = delete;

  bool loaded() const { return module_ != nullptr; }
  // The first device number 0...7 that answers, with its handle open; -1 when none does.
  int OpenFirst(HANDLE& handle) const {
    // Needs open to be non-null, which both callers check first; only the answering device's
    // handle is passed back, and the caller must close it.
    for (int n = 0; n < kDeviceNumbers; ++n) {
      handle = open(n);
      if (Answered(handle)) return n;
    }
    return -1;
  }

  OpenDeviceXFn open = nullptr;
  GetDescriptorFn descriptor = nullptr;
  UWriteFn write = nullptr;
  CloseDeviceFn close = nullptr;

 private:
  HMODULE module_;
};

}  // namespace

// The id is sent as one byte, so the 1...8 ports of WriteVendorUsbId become 0...7; the length
// constructor keeps an id of 0, where a C string would end.
std::string SetIdCommand(int id) {
  // ESC s B E, the two bytes the firmware requires, GS I, a blank, the id.
  const char bytes[] = {0x1B, 's', 'B', 'E', 0x55, static_cast<char>(0xAA), 0x1D, 'I', ' ', static_cast<char>(id)};
  return std::string(bytes, sizeof bytes);
}

int ReadVendorUsbId() {
  KvUsbInt library;
  if (!library.loaded()) {
    Show(kTextCantLoadKvUsbInt);
    return -1;
  }
  if (!library.open || !library.descriptor || !library.close) {
    Show(kTextOpenFunctionError);
    return -1;
  }
  // Counting pass: each answering device is opened and closed again, and a second answer stops
  // with -2, so the id is read only when exactly one printer is present.
  int answering = 0;
  for (int n = 0; n < kDeviceNumbers; ++n) {
    HANDLE handle = library.open(n);
    if (!Answered(handle)) continue;
    library.close(handle);
    if (++answering == 2) {
      Show(EngineText("IDS_ERR_ONEPRINTER"));
      return -2;
    }
  }
  HANDLE handle = nullptr;
  // Reopens the first answering device; if none answers, -1 is returned with no message.
  if (library.OpenFirst(handle) < 0) return -1;
  // 18 bytes, the size of a standard USB device descriptor.
  BYTE descriptor[18] = {};
  if (!library.descriptor(handle, descriptor)) {
    Show(kTextGetDeviceIdError);
    library.close(handle);
    return -1;
  }
  library.close(handle);
  // Bytes 12 and 13 little-endian: 0x03 and 0x00 give 3.
  return descriptor[12] | (descriptor[13] << 8);  // bcdDevice
}

bool WriteVendorUsbId(int portNumber) {
  // Checked before the library is loaded, so a port out of range shows no message.
  if (portNumber < 1 || portNumber > 8) return false;
  KvUsbInt library;
  if (!library.loaded() || !library.open || !library.write || !library.close) {
    Show(kTextOpenFunctionError);
    return false;
  }
  HANDLE handle = nullptr;
  if (library.OpenFirst(handle) < 0) {
    Show(kTextCantFindUsbDevice);
    return false;
  }
  const std::string command = SetIdCommand(portNumber - 1);
  const int written =
      library.write(handle, 0, reinterpret_cast<const BYTE*>(command.data()), static_cast<int>(command.size()));
  // The handle is closed before the result is checked, so it is released on failure too.
  library.close(handle);
  if (written <= 0) {
    Show(kTextWriteIdError);
    return false;
  }
  return true;
}
