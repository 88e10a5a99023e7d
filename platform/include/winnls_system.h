// The system's and the user's default language and locale, from the machine's configuration.
#pragma once

#include "windef.h"

#ifndef LANG_NEUTRAL
// Each constant in this file is defined only when no earlier header defined it, so an existing
// definition keeps its own value.
#define LANG_NEUTRAL 0x00
#endif
#ifndef LANG_CHINESE
#define LANG_CHINESE 0x04
#endif
#ifndef LANG_ENGLISH
#define LANG_ENGLISH 0x09
#endif
#ifndef LANG_PORTUGUESE
#define LANG_PORTUGUESE 0x16
#endif
#ifndef SUBLANG_NEUTRAL
#define SUBLANG_NEUTRAL 0x00
#endif
#ifndef SUBLANG_DEFAULT
#define SUBLANG_DEFAULT 0x01
#endif
#ifndef SUBLANG_SYS_DEFAULT
#define SUBLANG_SYS_DEFAULT 0x02
#endif
#ifndef SUBLANG_ENGLISH_US
// Sublanguage values only mean something next to their primary language: 0x01 is US for English,
// Traditional for Chinese and Brazilian for Portuguese.
#define SUBLANG_ENGLISH_US 0x01
#endif
#ifndef SUBLANG_CHINESE_TRADITIONAL
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#endif
#ifndef SUBLANG_CHINESE_SIMPLIFIED
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#endif
#ifndef SUBLANG_PORTUGUESE_BRAZILIAN
#define SUBLANG_PORTUGUESE_BRAZILIAN 0x01
#endif
#ifndef SUBLANG_PORTUGUESE
#define SUBLANG_PORTUGUESE 0x02
#endif
#ifndef SORT_DEFAULT
#define SORT_DEFAULT 0x0
#endif
#ifndef MAKELCID
// Puts the sort ID in the high 16 bits above the language ID, so MAKELCID(0x0409, SORT_DEFAULT)
// gives 0x00000409; LANGIDFROMLCID keeps only the low 16 bits and gives 0x0409 back. Both macros
// are skipped when MAKELCID already exists.
#define MAKELCID(lgid, srtid) \
  (static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(srtid)) << 16) | static_cast<WORD>(lgid)))
#define LANGIDFROMLCID(lcid) (static_cast<WORD>(lcid))
#endif

extern "C" {
LANGID WINAPI GetSystemDefaultLangID();
LANGID WINAPI GetUserDefaultLangID();
LCID WINAPI GetSystemDefaultLCID();
LCID WINAPI GetUserDefaultLCID();
LANGID WINAPI GetSystemDefaultUILanguage();
LANGID WINAPI GetUserDefaultUILanguage();
}
