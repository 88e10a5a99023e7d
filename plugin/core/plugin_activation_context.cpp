// The plug-in's activation context: made from the manifest resource of the plug-in's own file, which asks
// for version 6 of the common controls, so that the pages get the themed controls.
#include <optional>
#include <string>
#include <vector>

#include "Wvx3364UI_ids.h"
#include "core/plugin_state.h"
#include "libloaderapi.h"
#include "winbase.h"
#include "winuser.h"

namespace {

constexpr int kFileNameAttempts = 10;

// The module's full file name, growing the buffer while the name fills it.
std::optional<std::u16string> ModuleFileName(HMODULE module) {
  DWORD size = MAX_PATH;
  for (int attempt = 0; attempt < kFileNameAttempts; ++attempt, size *= 2) {
    std::vector<WCHAR> buffer(size);
    const DWORD length = GetModuleFileNameW(module, buffer.data(), size);
    if (length == 0) return std::nullopt;
    if (length < size) return std::u16string(buffer.data(), length);
  }
  return std::nullopt;
}

HANDLE CreatePluginActivationContext() {
  const auto file = ModuleFileName(Plugin().moduleHandle);
  if (!file) return INVALID_HANDLE_VALUE;
  ACTCTXW request{};
  request.cbSize = sizeof(request);
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = file->c_str();
  request.lpResourceName = MAKEINTRESOURCEW(IDR_PLUGIN_MANIFEST);
  return CreateActCtxW(&request);
}

}  // namespace

bool IsActivationContextValid(HANDLE context) {
  return context && context != INVALID_HANDLE_VALUE;
}

HANDLE GetActivationContext() {
  PluginState& state = Plugin();
  if (state.activationContext == INVALID_HANDLE_VALUE) state.activationContext = CreatePluginActivationContext();
  return state.activationContext;
}
