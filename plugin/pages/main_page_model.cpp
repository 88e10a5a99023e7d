/*
 * Holds the Main page's logic that needs no window: the language table read from the list file and
 * the choice written to the registry, the scale rule, the form-name items of the host's driver
 * options, and the viewer's program path and quoted arguments. The language table is a
 * function-local static shared by the process and filled by PrepareLanguageList, which must run
 * before Languages or WriteLanguageChoice see any entries. WriteLanguageChoice matches the chosen
 * text against each entry, and ViewerArguments quotes through JoinArguments and QuoteArgument so
 * the viewer receives exactly two arguments.
 */
#include "pages/main_page_model.h"

#include <algorithm>

#include "core/language_files.h"
#include "core/language_registry.h"
#include "fileapi.h"
#include "pages/dialog_support.h"
#include "printoem.h"
#include "profileapi.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace {

constexpr const WCHAR* kListSection = u"LANGUAGE";
constexpr UINT kDefaultLanguageCount = 2;
constexpr UINT kMaxLanguages = 192;

constexpr const WCHAR* kDriverName = u"ThermalWvx3364";
constexpr const WCHAR* kViewerPath = u"ORVADriverlog\\ORVADriverlogViewer.exe";
constexpr std::size_t kDriveRootLength = 3;

std::vector<LanguageEntry>& LanguageTable() {
  static std::vector<LanguageEntry> entries;
  return entries;
}

template <std::size_t N>
void ReadListText(const std::u16string& key, LPCWSTR builtInDefault, FixedText<N>& text) {
  GetPrivateProfileStringW(kListSection, key.c_str(), builtInDefault, text.data(), FixedText<N>::kCapacity,
                           Plugin().languageListPath.c_str());
}

std::u16string Numbered(std::u16string_view key, UINT number) {
  const std::string digits = std::to_string(number);
  return std::u16string(key) + std::u16string(digits.begin(), digits.end());
}

void CopyMissingList() {
  const LPCWSTR list = Plugin().languageListPath.c_str();
  if (GetFileAttributesW(list) != INVALID_FILE_ATTRIBUTES) return;
  const std::u16string source = PrinterDriverDirectory() + std::u16string(kLanguageListFile);
  CopyFileW(source.c_str(), list, TRUE);
}

void WriteLanguage(const LanguageKey& key, const LanguageEntry& entry, std::u16string_view firstRun) {
  key.write(kLanguageValue, entry.fileName.view());
  key.write(kIsFirstRunValue, firstRun);
}

}  // namespace

bool NothingForcesGraphics(const PrivateSettings& record) {
  return record.zoomEnabled == 0 && record.rotate180 == 0 && record.watermarkMode == 0;
}

int ScaleFromTyped(int typed) {
  // Above kScaleMax or negative gives kScaleMax and 0 gives kScaleMin: 150 and -5 give 100, 0
  // gives 10, 55 stays 55.
  if (typed > kScaleMax || typed < 0) return kScaleMax;
  return typed == 0 ? kScaleMin : typed;
}

std::vector<OPTITEM*> FormItems(const DocSheetContext& sheet) {
  std::vector<OPTITEM*> forms;
  const POEMCUIPPARAM host = sheet.cuiParam;
  // Without the host parameters or its option items the list is empty.
  if (!host || !host->pDrvOptItems) return forms;
  for (DWORD i = 0; i < host->cDrvOptItems; ++i)
    if (host->pDrvOptItems[i].DMPubID == DMPUB_FORMNAME) forms.push_back(&host->pDrvOptItems[i]);
  return forms;
}

LPCWSTR FormSelectionText(const OPTITEM& item) {
  const POPTTYPE type = item.pOptType;
  // Sel must index the option's parameters: with Count 3, Sel 3 or -1 gives null.
  if (!type || !type->pOptParam || item.Sel < 0 || item.Sel >= type->Count) return nullptr;
  return type->pOptParam[item.Sel].pData;
}

void PrepareLanguageList() {
  CopyMissingList();
  const UINT count =
      GetPrivateProfileIntW(kListSection, u"COUNT", kDefaultLanguageCount, Plugin().languageListPath.c_str());
  auto& entries = LanguageTable();
  // COUNT defaults to kDefaultLanguageCount and is capped at kMaxLanguages.
  entries.assign(std::min(count, kMaxLanguages), LanguageEntry{});
  for (UINT i = 0; i < entries.size(); ++i) {
    ReadListText(Numbered(u"Language", i), u"English", entries[i].displayName);
    ReadListText(Numbered(u"INI", i), u"ENGLang", entries[i].fileName);
    ReadListText(Numbered(u"SYSLANG", i), u"System Language", entries[i].systemName);
    CopyLanguageFile(entries[i].fileName.view());
  }
}

const std::vector<LanguageEntry>& Languages() {
  return LanguageTable();
}

std::u16string FirstRunText() {
  const LanguageKey key(LanguageKey::Missing::create);
  // A missing value is created as TRUE, so the first read also writes it.
  if (auto text = key.read(kIsFirstRunValue, 32)) return *text;
  key.write(kIsFirstRunValue, u"TRUE");
  return u"TRUE";
}

void WriteLanguageChoice(std::u16string_view chosen) {
  const LanguageKey key(LanguageKey::Missing::create);
  for (const LanguageEntry& entry : Languages()) {
    // Every entry is checked against both names, so a later match overwrites an earlier write; the
    // display name stores FALSE, the system name TRUE.
    if (chosen == entry.displayName.view()) WriteLanguage(key, entry, u"FALSE");
    if (chosen == entry.systemName.view()) WriteLanguage(key, entry, u"TRUE");
  }
}

std::u16string ViewerProgram() {
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  const std::u16string_view directory(system, length < MAX_PATH ? length : 0);
  // Drive root of the system directory plus the viewer's relative path; a failed call leaves just
  // the relative path.
  return std::u16string(directory.substr(0, kDriveRootLength)) + kViewerPath;
}

// The driver name and the log folder reach the viewer as two arguments, whatever the folder holds.
std::u16string ViewerArguments(const PrivateSettings& record) {
  return JoinArguments({kDriverName, StoredText(record.logFolder)});
}

bool IsWindows2000() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  return GetVersionExW(&version) && version.dwMajorVersion == 5 && version.dwMinorVersion == 0;
}

std::u16string QuoteArgument(std::u16string_view argument) {
  std::u16string quoted(1, u'"');
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they are literal.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  // An empty argument still becomes "", so it remains one argument.
  quoted.append(2 * backslashes, u'\\');
  quoted.push_back(u'"');
  return quoted;
}

std::u16string JoinArguments(std::initializer_list<std::u16string_view> arguments) {
  std::u16string joined;
  for (std::u16string_view argument : arguments) {
    if (!joined.empty()) joined.push_back(u' ');
    joined += QuoteArgument(argument);
  }
  return joined;
}
