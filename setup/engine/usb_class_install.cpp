/*
 * Starts the printer-class driver install. FindClassPrinterIndex loads UsbScanLib.dll, reads its
 * printer list text and takes the USB index 1...4 found after the model name. ClassInstall turns
 * that index into a key, asks the request's callback for the hardware id and copies the driver log
 * files into the log folder. It then runs the Install.exe that matches the Windows width, with
 * arguments built by ClassInstallParameters. Each failure before the launch shows a message box
 * and returns false.
 */
#include "usb_class_install.h"

#include <cctype>
#include <cstring>

#include "engine_environment.h"
#include "file_staging.h"
#include "fixed_texts.h"
#include "libloaderapi.h"
#include "shellapi.h"
#include "usb_support.h"
#include "winuser.h"

namespace {
// Size of the buffer handed to EnumUSBPrinter; the text is cut at the first NUL or at this many
// characters, so an unterminated buffer is not read past its end.
constexpr std::size_t kListChars = 1024;
}

int FindClassPrinterIndex(const std::string& model) {
  HMODULE library = LoadLibraryA(EnginePackagePath("UsbScanLib.dll").c_str());
  if (!library) {
    MessageBoxA(nullptr, kTextLoadLibraryFailed, "", MB_OK);
    // ClassInstall reads 0 as "not found", so a load failure shows two boxes: this one and the
    // class printer id error.
    return 0;
  }
  auto enumerate =
      reinterpret_cast<int(WINAPI*)(char*)>(reinterpret_cast<void*>(GetProcAddress(library, "EnumUSBPrinter")));
  std::string text;
  // A missing export or a negative return leaves the text empty, and an empty text gives 0 below.
  if (enumerate) {
    char buffer[kListChars] = {};
    if (enumerate(buffer) >= 0) text.assign(buffer, strnlen(buffer, kListChars));
  }
  FreeLibrary(library);
  // An empty model never matches, because find("") would otherwise succeed at 0 on any text.
  const auto at = model.empty() ? std::string::npos : text.find(model);
  if (at == std::string::npos) return 0;
  // When "RKT-40" appears anywhere in the list, 1 is returned whatever follows the model.
  if (text.find("RKT-40") != std::string::npos) return 1;
  const auto sign = text.find('@', at + model.size());
  if (sign == std::string::npos) return 1;
  // Looks at up to three characters before the first '@' after the model, nearest first, and never
  // before the start of the text; the first digit 1...4 wins. Example: in "RKT-50 2@" the '@' is
  // at 8, back 1 reads '2', so 2 is returned; with no such digit the result is 1.
  for (std::size_t back = 1; back <= 3 && back <= sign; ++back) {
    const char c = text[sign - back];
    if (c >= '1' && c <= '4') return c - '0';
  }
  return 1;
}

// Example: inf "C:\p\W32\Setup.inf", id "X", key "RKT-50(U)1" and setAsDefault give  3
// "C:\p\W32\Setup.inf" "X" 0 RKT-50(U)1; without setAsDefault the text ends at " 0".
std::string ClassInstallParameters(const std::string& infPath, const std::string& hardwareId, const std::string& key,
                                   bool setAsDefault) {
  return " 3 \"" + infPath + "\" \"" + hardwareId + "\"" + (setAsDefault ? " 0 " + key : " 0");
}

bool ClassInstall(const ClassInstallRequest& request) {
  const int index = FindClassPrinterIndex(request.model);
  if (index == 0) {
    MessageBoxA(nullptr, EngineText("IDS_ERR_CLASSPRINTERIDERROR").c_str(), "", MB_OK);
    return false;
  }
  // Model "RKT-50" at index 1 gives "RKT-50(U)1", the key looked up in the USBCLASSPRINTER values.
  const std::string key = request.model + "(U)" + std::to_string(index);
  // A request with no callback is treated like an absent entry.
  const std::string hardwareId = request.hardwareIdOf ? request.hardwareIdOf(key) : "ERR";
  if (hardwareId == "ERR") {
    MessageBoxA(nullptr, EngineText("IDS_ERR_HARDWAREIDNULL").c_str(), "", MB_OK);
    return false;
  }
  const std::string parameters =
      ClassInstallParameters(EnginePackagePath(request.infRelativePath), hardwareId, key, request.setAsDefault);
  std::string message;
  // A log file name is copied only when it is non-empty and does not begin with '0'; copy failures
  // only fill message, which is never shown, so the install goes on.
  for (std::string file : {request.driverlogViewer, request.driverlogINI})
    if (!file.empty() && file[0] != '0') CopyPackageFile(file, CopyTarget::LogDir, request.osType, false, message);
  const std::string folder = EnginePackagePath(Engine().windows64 ? "USBDRV\\USBDriver_x64" : "USBDRV\\USBDriver");
  // The launch result is not checked, so true follows as soon as this call returns.
  ShellExecuteA(nullptr, "open", (folder + "\\Install.exe").c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
  return true;
}
