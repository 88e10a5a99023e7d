// The per-user data folder and the copy of language files into it from the printer driver folder.
#include "core/language_files.h"

#include "core/plugin_state.h"
#include "fileapi.h"
#include "profileapi.h"
#include "shlobj.h"
#include "sysinfoapi.h"

namespace {

constexpr DWORD kSourceVersionDefault = 99999;  // a driver copy without "INIVERSION" always wins
constexpr DWORD kTargetVersionDefault = 0;      // a per-user copy without it is always replaced

bool Exists(const std::u16string& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// GetPrivateProfileIntW returns builtInDefault when the file, section or key is missing, so a
// missing source reads 99999 and a missing target reads 0.
UINT FileVersion(const std::u16string& path, DWORD builtInDefault) {
  return GetPrivateProfileIntW(u"FILEVER", u"INIVERSION", static_cast<INT>(builtInDefault), path.c_str());
}

}  // namespace

// The folder is returned even when creating it failed. A failed shell call leaves the application
// data part empty, which gives the relative "\ORVA".
std::u16string UserDataFolder() {
  WCHAR appData[MAX_PATH] = {};
  if (const SHGetSpecialFolderPathWProc get = Plugin().shell.getSpecialFolderPath)
    if (!get(nullptr, appData, CSIDL_APPDATA, FALSE)) appData[0] = 0;
  std::u16string folder = std::u16string(appData) + u"\\ORVA";
  if (!Exists(folder)) CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::u16string PrinterDriverDirectory() {
  WCHAR windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  // A zero length means failure, and a length of MAX_PATH or more means the buffer was too small;
  // both leave the Windows part empty.
  if (length == 0 || length >= MAX_PATH) windows[0] = 0;
  return std::u16string(windows) +
         (IsProcessor64Bit() ? u"\\system32\\spool\\drivers\\x64\\3\\" : u"\\system32\\spool\\drivers\\w32x86\\3\\");
}

void CopyLanguageFile(std::u16string_view name) {
  const std::u16string folder = UserDataFolder();
  // The folder is already created at this point, so a rejected name still leaves the folder made.
  if (!IsPlainFileName(name)) return;
  const std::u16string target = folder + u"\\" + std::u16string(name);
  const std::u16string source = PrinterDriverDirectory() + std::u16string(name);
  // The copy is skipped only when the target exists and the source version is strictly lower.
  // Source 3 with target 5 keeps the target; 5 and 5 copy again, and FALSE lets CopyFileW
  // overwrite.
  if (Exists(target) && FileVersion(source, kSourceVersionDefault) < FileVersion(target, kTargetVersionDefault)) return;
  CopyFileW(source.c_str(), target.c_str(), FALSE);
}
