// The plug-in's process-wide state: what start-up settles (data folder, language files, activation
// context, the shell's folder functions) and what the pages of both sheets share. One copy per process.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shlobj.h"
#include "windef.h"

// A zero-terminated text in a fixed buffer of N units, as the pages hand such buffers to the platform's
// calls. Assigning a longer text keeps its first N - 1 units.
template <std::size_t N>
class FixedText {
 public:
  static constexpr DWORD kCapacity = static_cast<DWORD>(N);

  WCHAR* data() { return units_; }
  const WCHAR* c_str() const { return units_; }
  std::u16string_view view() const { return std::u16string_view(units_); }
  static constexpr bool fits(std::u16string_view text) { return text.size() < N; }
  void assign(std::u16string_view text) {
    const std::size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.data(), count, units_);
    units_[count] = 0;
  }

 private:
  WCHAR units_[N] = {};
};

inline constexpr std::u16string_view kDefaultLanguageFile = u"ENG_Wvx3364.res";
inline constexpr DWORD kLanguageFileCapacity = 32;
inline constexpr std::u16string_view kLanguageListFile = u"LANGUAGE_ThermalWvx3364.dat";
// HKEY_CURRENT_USER\SOFTWARE\VELTRAN\LANGUAGE\ and its values.
inline constexpr const WCHAR* kLanguageKeyPath = u"SOFTWARE\\VELTRAN\\LANGUAGE\\";
inline constexpr const WCHAR* kLanguageValue = u"LANGUAGE_ThermalWvx3364";
inline constexpr const WCHAR* kIsFirstRunValue = u"IsFirstRun_ThermalWvx3364";

// The shell's folder functions, looked up by name when the plug-in loads; any of them may be absent.
using SHGetSpecialFolderPathWProc = decltype(&SHGetSpecialFolderPathW);
using SHBrowseForFolderWProc = decltype(&SHBrowseForFolderW);
using SHGetPathFromIDListWProc = decltype(&SHGetPathFromIDListW);

struct ShellFolderFunctions {
  HMODULE shell32 = nullptr;  // the reference taken when the functions were looked up
  SHGetSpecialFolderPathWProc getSpecialFolderPath = nullptr;
  SHBrowseForFolderWProc browseForFolder = nullptr;
  SHGetPathFromIDListWProc getPathFromIdList = nullptr;
};

// Which sheet a page belongs to.
enum class SheetKind { document, device };

// The windows of open pages that a language change repaints; each page records itself when it opens and
// forgets itself when it closes.
struct OpenPages {
  HWND documentVersion = nullptr;
  HWND deviceVersion = nullptr;
  HWND utility = nullptr;
  HWND download = nullptr;
  HWND font = nullptr;

  HWND& version(SheetKind sheet) { return sheet == SheetKind::document ? documentVersion : deviceVersion; }
};

struct PluginState {
  HMODULE moduleHandle = nullptr;
  FixedText<MAX_PATH> dataFolder;                        // the per-user data folder, ending in a backslash
  FixedText<MAX_PATH> languageListPath;                  // dataFolder + "LANGUAGE_ThermalWvx3364.dat"
  FixedText<kLanguageFileCapacity> currentLanguageFile;  // e.g. "ENG_Wvx3364.res"
  FixedText<MAX_PATH> currentLanguagePath;               // dataFolder + currentLanguageFile; every lookup reads it
  FixedText<32> systemLanguageName;                      // the language list entry that follows the system language
  LANGID systemLangId = 0;
  FixedText<100> printerNamePattern;  // the printer name, copied by the Main page
  HANDLE activationContext = INVALID_HANDLE_VALUE;
  ShellFolderFunctions shell;
  bool startupDone = false;
  bool watermarkCleared = false;
  OpenPages openPages;
};

// The process's one copy.
PluginState& Plugin();

HMODULE PluginModule();
// The plug-in's activation context, created on first use from the module's manifest resource 2; a failed
// creation is retried at the next call. INVALID_HANDLE_VALUE when it cannot be made.
HANDLE GetActivationContext();
bool IsActivationContextValid(HANDLE context);
// True on an x64 or Itanium processor.
BOOL IsProcessor64Bit();
// A language file name from the registry or a list is used only as a plain file name: not empty, no
// folder separators or drive colon, no "..".
bool IsPlainFileName(std::u16string_view name);
// The language file to use for a name read from outside (registry, language list): the name when it is a
// plain file name that fits currentLanguageFile, otherwise "ENG_Wvx3364.res".
std::u16string UsableLanguageFile(const std::optional<std::u16string>& name);
// Sets currentLanguageFile and currentLanguagePath (dataFolder + the name).
void SetCurrentLanguageFile(std::u16string_view name);
// Copies the language file `name` from the printer driver folder into the per-user data folder when the
// copy there is missing or not newer ("INIVERSION" of section "FILEVER"). A name that is no plain file name
// is not copied.
void CopyLanguageFile(std::u16string_view name);
