/*
 * Maps the system default language id to the setup program's file names, and every path function
 * asks CurrentLanguage again, so each call follows the system language of that moment. The
 * language file and the licence sit under the package directory, while the help path stays
 * relative to the current directory.
 */
#include "language_choice.h"

#include <cstring>

#include "package_paths.h"
#include "winnls_system.h"

LanguageChoice ChooseLanguage(LANGID systemLanguage) {
  switch (systemLanguage) {
    case 1028:
    case 2052:
    case 3076:
    case 4100:
      return {"setup_CN.ini", "License_CN.txt", "Guide_CN.chm", true};
    case 1046:
      return {"setup_PT.ini", "License_EN.txt", "Guide_EN.chm", false};
    default:
      return {"setup_EN.ini", "License_EN.txt", "Guide_EN.chm", false};
  }
}

LanguageChoice CurrentLanguage() {
  return ChooseLanguage(GetSystemDefaultLangID());
}

std::string LanguageFilePath() {
  return PackagePath(std::string("language\\") + CurrentLanguage().languageFile);
}

std::string LicenceFilePath() {
  return PackagePath(CurrentLanguage().licenceFile);
}

std::string HelpFilePath() {
  return std::string(".\\Guide\\") + CurrentLanguage().helpFile;
}

LOGFONTA ChineseUiFont() {
  LOGFONTA font = {};
  font.lfHeight = 13;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  font.lfPitchAndFamily = FF_SWISS;
  // "宋体" in code page 936.
  std::memcpy(font.lfFaceName, "\xCB\xCE\xCC\xE5", 5);
  return font;
}
