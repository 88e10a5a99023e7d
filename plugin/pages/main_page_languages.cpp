// The Main page's language list: the languages of the list file (display name, language file, and the
// name of the follow-the-system entry when that language is the system's), the follow-the-system entry
// last, and the choice written to the registry when the sheet applies.
#include <algorithm>
#include <string>
#include <vector>

#include "core/language_files.h"
#include "core/language_registry.h"
#include "core/plugin_state.h"
#include "fileapi.h"
#include "pages/main_page_parts.h"
#include "profileapi.h"
#include "winbase.h"
#include "winuser.h"

namespace {

constexpr const WCHAR* kListSection = u"LANGUAGE";
constexpr UINT kDefaultCount = 2;
// COUNT is used when the list file lacks it, and the table never holds more than kMaxLanguages
// entries, whatever COUNT says.
constexpr UINT kMaxLanguages = 192;

struct LanguageEntry {
  FixedText<50> displayName;
  FixedText<20> fileName;
  FixedText<50> systemName;
};

// The table read when a Main page opens (one per process, as the pages share it).
std::vector<LanguageEntry>& Languages() {
  // A function-local static, so the table is built on first use and PrepareLanguageList replaces
  // its contents each time it runs.
  static std::vector<LanguageEntry> entries;
  return entries;
}

template <std::size_t N>
void ReadListText(const std::u16string& key, LPCWSTR builtInDefault, FixedText<N>& text) {
  // A missing key yields builtInDefault, and the text is cut to fit kCapacity.
  GetPrivateProfileStringW(kListSection, key.c_str(), builtInDefault, text.data(), FixedText<N>::kCapacity,
                           Plugin().languageListPath.c_str());
}

std::u16string Numbered(std::u16string_view key, UINT number) {
  const std::string digits = std::to_string(number);
  // Digits are ASCII, so widening each char gives the same text: Numbered(u"INI", 12) is u"INI12".
  return std::u16string(key) + std::u16string(digits.begin(), digits.end());
}

void CopyMissingList() {
  const LPCWSTR list = Plugin().languageListPath.c_str();
  if (GetFileAttributesW(list) != INVALID_FILE_ATTRIBUTES) return;
  const std::u16string source = PrinterDriverDirectory() + std::u16string(kLanguageListFile);
  // The shipped list is copied only when this list is absent; a failed copy is ignored and the
  // reads fall back to their defaults.
  CopyFileW(source.c_str(), list, TRUE);
}

// "IsFirstRun_ThermalWvx3364", written as "TRUE" when it is missing.
std::u16string FirstRunText() {
  const LanguageKey key(LanguageKey::Missing::create);
  // The first read of a missing value creates it as TRUE, so later reads find it.
  if (auto text = key.read(kIsFirstRunValue, 32)) return *text;
  key.write(kIsFirstRunValue, u"TRUE");
  return u"TRUE";
}

void WriteLanguage(const LanguageKey& key, const LanguageEntry& entry, std::u16string_view firstRun) {
  key.write(kLanguageValue, entry.fileName.view());
  key.write(kIsFirstRunValue, firstRun);
}

}  // namespace

void PrepareLanguageList() {
  CopyMissingList();
  const UINT count = GetPrivateProfileIntW(kListSection, u"COUNT", kDefaultCount, Plugin().languageListPath.c_str());
  auto& entries = Languages();
  // Entries are reset first, so keys missing from the file give the built-in defaults.
  entries.assign(std::min(count, kMaxLanguages), LanguageEntry{});
  for (UINT i = 0; i < entries.size(); ++i) {
    ReadListText(Numbered(u"Language", i), u"English", entries[i].displayName);
    ReadListText(Numbered(u"INI", i), u"ENGLang", entries[i].fileName);
    ReadListText(Numbered(u"SYSLANG", i), u"System Language", entries[i].systemName);
    CopyLanguageFile(entries[i].fileName.view());
  }
}

void FillLanguageList(HWND combo) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const auto& entries = Languages();
  for (const LanguageEntry& entry : entries)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName.c_str()));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Plugin().systemLanguageName.c_str()));
  const std::u16string_view current = Plugin().currentLanguageFile.view();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].fileName.view() != current) continue;
    // When the first-run value holds TRUE, the entry is picked by a prefix search for its system
    // name; a failed search returns CB_ERR, which clears the selection.
    if (FirstRunText().find(u"TRUE") != std::u16string::npos) {
      const LRESULT found = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entries[i].systemName.c_str()));
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    } else {
      // Combo index i is entry i only because items were added in table order.
      SendMessageW(combo, CB_SETCURSEL, i, 0);
    }
    return;
  }
}

void ApplyLanguageChoice(HWND combo) {
  const std::u16string chosen = ComboItemText(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0));
  const LanguageKey key(LanguageKey::Missing::create);
  // Both names are checked for every entry, so a later match overwrites an earlier write; text
  // matching no entry writes nothing.
  for (const LanguageEntry& entry : Languages()) {
    if (chosen == entry.displayName.view()) WriteLanguage(key, entry, u"FALSE");
    if (chosen == entry.systemName.view()) WriteLanguage(key, entry, u"TRUE");
  }
}
