/*
 * Holds the process's single PluginState and the checks on language file names that decide what
 * gets stored in it.
 */
#include "core/plugin_state.h"

#include "sysinfoapi.h"

PluginState& Plugin() {
  // A function-local static, built on the first call; the language makes that initialisation
  // thread-safe.
  static PluginState state;
  return state;
}

HMODULE PluginModule() {
  return Plugin().moduleHandle;
}

BOOL IsProcessor64Bit() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

bool IsPlainFileName(std::u16string_view name) {
  // Any "..", even inside a name such as "a..b.res", is rejected.
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

std::u16string UsableLanguageFile(const std::optional<std::u16string>& name) {
  // fits needs fewer than 32 units, so a 31-unit name is kept and a 32-unit one falls back to the
  // default.
  if (!name || !IsPlainFileName(*name) || !decltype(PluginState::currentLanguageFile)::fits(*name))
    return std::u16string(kDefaultLanguageFile);
  return *name;
}

void SetCurrentLanguageFile(std::u16string_view name) {
  PluginState& state = Plugin();
  state.currentLanguageFile.assign(name);
  // assign keeps at most MAX_PATH - 1 units of the joined path.
  state.currentLanguagePath.assign(std::u16string(state.dataFolder.view()) + std::u16string(name));
}
