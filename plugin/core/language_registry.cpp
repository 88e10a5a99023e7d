/*
 * Wraps the per-user language key. The constructor opens it, optionally creating it first, and the
 * destructor closes it. read and write go through the open handle and fail quietly when it is not
 * open.
 */
#include "core/language_registry.h"

#include <vector>

#include "core/plugin_state.h"
#include "winerror.h"
#include "winreg.h"

LanguageKey::LanguageKey(Missing missing) {
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS) return;
  key_ = nullptr;
  if (missing == Missing::fail) return;
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr) ==
      ERROR_SUCCESS)
    RegCloseKey(created);
  // This open runs even when the create failed; if it fails too, key_ stays null and is_open
  // reports false.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS) key_ = nullptr;
}

LanguageKey::~LanguageKey() {
  if (key_) RegCloseKey(key_);
}

std::optional<std::u16string> LanguageKey::read(LPCWSTR name, DWORD capacity) const {
  if (!key_) return std::nullopt;
  std::vector<WCHAR> buffer(capacity, 0);
  DWORD type = 0;
  // RegQueryValueExW takes and returns a size in bytes, not units.
  DWORD bytes = capacity * sizeof(WCHAR);
  if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  std::u16string text(buffer.data(), bytes / sizeof(WCHAR));
  if (const auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  // For example, with capacity 32, "ENG_Wvx3364.res" (15 units plus its zero, 32 bytes) is cut at
  // the zero and kept. A 32-unit value stored without a terminator stays 32 long and is refused.
  if (text.size() >= capacity) return std::nullopt;
  return text;
}

bool LanguageKey::write(LPCWSTR name, std::u16string_view text) const {
  if (!key_) return false;
  const std::u16string terminated(text);
  const auto bytes = static_cast<DWORD>((terminated.size() + 1) * sizeof(WCHAR));
  return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(terminated.c_str()), bytes) ==
         ERROR_SUCCESS;
}
