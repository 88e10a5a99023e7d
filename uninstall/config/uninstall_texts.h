// The uninstaller's texts: the language file chosen from the system default language, CMyString (the
// texts of one section of it) and the messages formatted with the name of an entry.
#pragma once

#include <string>

#include "windef.h"
#include "wingdi.h"

// "uninstall_CN.ini" for 1028, 2052, 3076, 4100; "uninstall_PT.ini" for 1046; else "uninstall_EN.ini".
const char* UninstallLanguageFileName(LANGID systemLanguage);
// Whether the dialogs switch to the Chinese font: the same Chinese ids.
bool UsesChineseFont(LANGID systemLanguage);
bool CurrentLanguageUsesChineseFont();
// "<current directory>\language\uninstall_XX.ini" for the system default language.
std::string UninstallLanguageFilePath();

// The 13-pixel "宋体" font of the dialogs in a Chinese locale (GB2312, normal weight, swiss family).
LOGFONTA UninstallChineseFont();

// The uninstaller's own CMyString, in a namespace of its own: the setup program's reader of the same
// name, which test programs link beside it, reads another file with other rules.
namespace pruvex {

class CMyString {
 public:
  explicit CMyString(const char* section) : section_(section) {}
  // The text of a key (empty when the file or key is missing), read into 1024 bytes, with the first
  // "\n" (backslash, letter n) turned into CR LF.
  std::string GetText(const char* key) const;

 private:
  std::string section_;
};

}  // namespace pruvex

// The text of an IDS_ key of section "Message".
std::string MessageText(const char* key);
// A message of section "Message" with the name of an entry in place of its first "%s" ("%%" gives "%").
// The translation is never used as a format string, so a stray "%n" or a second "%s" prints as typed.
std::string MessageWithName(const char* key, const std::string& name);
// The same substitution on a given text.
std::string SubstituteName(const std::string& text, const std::string& name);
