/*
 * Locates the control font table file, builds the per-character keys and reads and rewrites the
 * table through the private-profile API. Writing goes to a ".new" file beside the target, and only
 * a complete write is moved over the old file. Every failed step deletes the pending file.
 */
#include "pages/control_font_file.h"

#include <cstdio>

#include "core/language_files.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "profileapi.h"
#include "winerror.h"

namespace {

constexpr WCHAR kControlFontFile[] = u"Wvx3364CONTROL.dat";
constexpr WCHAR kPendingSuffix[] = u".new";

bool RemoveFile(const std::u16string& path) {
  // A file that is already absent counts as removed, so clearing a missing pending file or table
  // succeeds.
  return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::u16string ControlFontFilePath() {
  return PrinterDriverDirectory() + kControlFontFile;
}

std::u16string ControlCharacterKey(WCHAR code) {
  char digits[8] = {};
  // Code 0x41 gives "41" and 0x7F gives "7F"; eight chars hold any 16-bit value's four digits and
  // the terminator.
  std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(code));
  return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

std::u16string ReadControlCommand(const std::u16string& path, WCHAR code) {
  WCHAR text[kControlCommandTextCapacity] = {};
  const std::u16string key = ControlCharacterKey(code);
  const DWORD length =
      GetPrivateProfileStringW(kControlFontSection, key.c_str(), u"", text, kControlCommandTextCapacity, path.c_str());
  // The returned count excludes the terminator, so text longer than 399 units comes back cut.
  return std::u16string(text, length);
}

bool WriteControlTable(const std::u16string& path, const std::vector<ControlCommand>& commands) {
  const std::u16string pending = path + kPendingSuffix;
  // A leftover pending file from a failed run is removed first, so its keys cannot merge into the
  // new table.
  if (!RemoveFile(pending)) return false;
  for (const ControlCommand& command : commands) {
    if (WritePrivateProfileStringW(kControlFontSection, command.key.c_str(), command.text.c_str(), pending.c_str()))
      continue;
    RemoveFile(pending);
    return false;
  }
  // With no commands, no pending file is ever created and the table file itself is deleted.
  if (commands.empty()) return RemoveFile(path);
  if (MoveFileExW(pending.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  RemoveFile(pending);
  return false;
}
