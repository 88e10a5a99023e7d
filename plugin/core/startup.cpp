// What the plug-in does when it is loaded into a process and when it leaves: the shell's folder
// functions, the per-user data folder, the language settled from the registry and the system language,
// and fresh copies of the language files.
#include "core/startup.h"

#include <optional>
#include <string>

#include "core/language_files.h"
#include "core/language_registry.h"
#include "core/plugin_state.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "profileapi.h"
#include "winbase.h"
#include "winnls.h"
#include "winuser.h"

namespace {

constexpr DWORD kCurIniCapacity = 30;
constexpr DWORD kIsFirstRunCapacity = 32;

struct SystemLanguage {
  const WCHAR* languageFile;
  const WCHAR* displayName;
};

// Chinese of Singapore (0x1004) is written in simplified characters, as in China (0x0804); Taiwan and
// Hong Kong (0x0404, 0x0C04) write traditional ones.
SystemLanguage SystemLanguageOf(LANGID language) {
  switch (language) {
    case 0x0404:
    case 0x0C04:
      return {u"CHF_Wvx3364.res", u"系統語言(System)"};
    case 0x0416:
      return {u"PT_Wvx3364.res", u"Idioma do sistema(System)"};
    case 0x0804:
    case 0x1004:
      return {u"CHN_Wvx3364.res", u"系统语言(System)"};
    default:
      return {u"ENG_Wvx3364.res", u"System Language"};
  }
}

// The language file named by the registry; on a first start (no key yet) the list file's "CUR_INI",
// which is then stored.
void SettleLanguageFromRegistry(PluginState& state) {
  const LanguageKey existing;
  if (existing.is_open()) {
    SetCurrentLanguageFile(UsableLanguageFile(existing.read(kLanguageValue, kLanguageFileCapacity)));
    return;
  }
  const LanguageKey created(LanguageKey::Missing::create);
  if (!created.is_open()) {
    SetCurrentLanguageFile(kDefaultLanguageFile);
    return;
  }
  WCHAR listed[kCurIniCapacity] = {};
  GetPrivateProfileStringW(u"LANGUAGE", u"CUR_INI", u"ENGLang", listed, kCurIniCapacity,
                           state.languageListPath.c_str());
  SetCurrentLanguageFile(UsableLanguageFile(std::u16string(listed)));
  created.write(kLanguageValue, state.currentLanguageFile.view());
}

void SettleDataFolder(PluginState& state) {
  state.dataFolder.assign(UserDataFolder() + u"\\");
  state.languageListPath.assign(std::u16string(state.dataFolder.view()) + std::u16string(kLanguageListFile));
}

// While "IsFirstRun_ThermalWvx3364" says TRUE the language follows the system language.
void FollowSystemLanguage(PluginState& state) {
  const LanguageKey key;
  std::optional<std::u16string> firstRun = key.read(kIsFirstRunValue, kIsFirstRunCapacity);
  if (!firstRun) {
    firstRun = u"TRUE";
    key.write(kIsFirstRunValue, *firstRun);
  }
  state.systemLangId = GetSystemDefaultLangID();
  const SystemLanguage system = SystemLanguageOf(state.systemLangId);
  if (firstRun->find(u"TRUE") != std::u16string::npos) {
    SetCurrentLanguageFile(system.languageFile);
    key.write(kLanguageValue, system.languageFile);
  }
  state.systemLanguageName.assign(system.displayName);
}

void CopyLanguageList(const PluginState& state) {
  if (GetFileAttributesW(state.languageListPath.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  const std::u16string source = PrinterDriverDirectory() + std::u16string(kLanguageListFile);
  CopyFileW(source.c_str(), state.languageListPath.c_str(), TRUE);
}

// An exported function by name, as the type it has; nullptr when the module lacks it.
template <typename Function>
void LookUp(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void LoadShellFolderFunctions() {
  ShellFolderFunctions& shell = Plugin().shell;
  if (shell.shell32) return;
  const HANDLE context = GetActivationContext();
  ULONG_PTR cookie = 0;
  const bool activated = IsActivationContextValid(context) && ActivateActCtx(context, &cookie);
  shell.shell32 = LoadLibraryW(u"Shell32.dll");
  if (shell.shell32) {
    LookUp(shell.shell32, "SHGetSpecialFolderPathW", shell.getSpecialFolderPath);
    LookUp(shell.shell32, "SHBrowseForFolderW", shell.browseForFolder);
    LookUp(shell.shell32, "SHGetPathFromIDListW", shell.getPathFromIdList);
  }
  if (activated) DeactivateActCtx(0, cookie);
}

void UnloadShellFolderFunctions() {
  ShellFolderFunctions& shell = Plugin().shell;
  if (shell.shell32) FreeLibrary(shell.shell32);
  shell = ShellFolderFunctions{};
}

void ProcessAttach(HMODULE module) {
  PluginState& state = Plugin();
  if (!state.startupDone) {
    SettleDataFolder(state);
    SettleLanguageFromRegistry(state);
    state.startupDone = true;
  }
  state.moduleHandle = module;
  FollowSystemLanguage(state);
  CopyLanguageList(state);
  CopyLanguageFile(state.currentLanguageFile.view());
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void ProcessDetach() {
  PluginState& state = Plugin();
  if (state.activationContext == INVALID_HANDLE_VALUE) return;
  ReleaseActCtx(state.activationContext);
  state.activationContext = INVALID_HANDLE_VALUE;
}
