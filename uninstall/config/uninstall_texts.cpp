/*
 * Chooses the uninstaller's language file from the system default language id and reads its texts.
 * UninstallLanguageFilePath rebuilds the path from the current directory on every call, so
 * GetText, MessageText and MessageWithName follow any directory change made before they run.
 * SubstituteName fills in messages by hand rather than through printf. UninstallChineseFont
 * describes the font the dialogs use when UsesChineseFont holds.
 */
#include "uninstall_texts.h"

#include <cstring>

#include "fileapi.h"
#include "profileapi.h"
#include "winnls_system.h"

namespace {

constexpr DWORD kTextBuffer = 1024;

bool IsChinese(LANGID language) {
  return language == 1028 || language == 2052 || language == 3076 || language == 4100;
}

}  // namespace

const char* UninstallLanguageFileName(LANGID systemLanguage) {
  if (IsChinese(systemLanguage)) return "uninstall_CN.ini";
  if (systemLanguage == 1046) return "uninstall_PT.ini";
  return "uninstall_EN.ini";
}

bool UsesChineseFont(LANGID systemLanguage) {
  return IsChinese(systemLanguage);
}

bool CurrentLanguageUsesChineseFont() {
  return UsesChineseFont(::GetSystemDefaultLangID());
}

std::string UninstallLanguageFilePath() {
  char current[MAX_PATH] = {};
  const DWORD length = ::GetCurrentDirectoryA(MAX_PATH, current);
  std::string folder = length > 0 && length < MAX_PATH ? current : ".";
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder + "\\language\\" + UninstallLanguageFileName(::GetSystemDefaultLangID());
}

LOGFONTA UninstallChineseFont() {
  LOGFONTA font = {};
  font.lfHeight = 13;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  font.lfPitchAndFamily = FF_SWISS;
  std::memcpy(font.lfFaceName, "\xCB\xCE\xCC\xE5", 5);  // "宋体" in code page 936
  return font;
}

namespace pruvex {

std::string CMyString::GetText(const char* key) const {
  char buffer[kTextBuffer] = {};
  const std::string file = UninstallLanguageFilePath();
  ::GetPrivateProfileStringA(section_.c_str(), key, "", buffer, kTextBuffer, file.c_str());
  std::string text(buffer);
  const std::size_t lineBreak = text.find("\\n");
  if (lineBreak != std::string::npos) text.replace(lineBreak, 2, "\r\n");
  return text;
}

}  // namespace pruvex

std::string MessageText(const char* key) {
  return pruvex::CMyString("Message").GetText(key);
}

std::string MessageWithName(const char* key, const std::string& name) {
  return SubstituteName(MessageText(key), name);
}

std::string SubstituteName(const std::string& text, const std::string& name) {
  std::string out;
  bool substituted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // %% is checked before %s, so %%s yields a literal %s: the pair of percent signs is consumed
    // first, then s is copied.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (!substituted && text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += name;
      substituted = true;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
