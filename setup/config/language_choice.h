// The language of the setup program: chosen from the system default language on every use, it names
// the language file, the licence text and the help file, and whether the Chinese interface font applies.
#pragma once

#include <string>

#include "windef.h"
#include "wingdi.h"

struct LanguageChoice {
  const char* languageFile;  // "setup_CN.ini", "setup_PT.ini" or "setup_EN.ini"
  const char* licenceFile;   // "License_CN.txt" or "License_EN.txt"
  const char* helpFile;      // "Guide_CN.chm" or "Guide_EN.chm"
  bool chineseFont;
};

// 1028, 2052, 3076, 4100: Chinese; 1046 (Portuguese, Brazil): Portuguese texts with the English licence
// and help; any other: English.
LanguageChoice ChooseLanguage(LANGID systemLanguage);
// The choice for the system default language of the running system.
LanguageChoice CurrentLanguage();

// The package's language file of the current choice ("<package>\language\setup_XX.ini").
std::string LanguageFilePath();
// The licence text of the current choice, in the package directory.
std::string LicenceFilePath();
// The help file of the current choice in ".\Guide\", relative to the current directory.
std::string HelpFilePath();

// The font every page, the About box and the progress window use when the Chinese font applies:
// 13 pixels, normal weight, GB2312 character set, family swiss, face "宋体" (in code page 936).
LOGFONTA ChineseUiFont();
