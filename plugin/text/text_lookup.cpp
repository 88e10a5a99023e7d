/*
 * Reads every text with the private-profile API from the current language path in the plug-in
 * state, and shows message boxes with those texts; RefreshLanguagePath must run again whenever the
 * registry's language value changes.
 */
#include "text/text_lookup.h"

#include "core/language_registry.h"
#include "core/plugin_state.h"
#include "profileapi.h"
#include "winuser.h"

void RefreshLanguagePath() {
  const LanguageKey key;
  SetCurrentLanguageFile(UsableLanguageFile(key.read(kLanguageValue, kLanguageFileCapacity)));
}

DWORD LoadText(LPCWSTR section, LPCWSTR key, LPCWSTR builtInDefault, LPWSTR buffer, DWORD capacity) {
  return GetPrivateProfileStringW(section, key, builtInDefault, buffer, capacity, Plugin().currentLanguagePath.c_str());
}

DWORD LoadMessageText(LPCWSTR key, LPCWSTR builtInDefault, LPWSTR buffer) {
  return LoadText(u"MessageBox", key, builtInDefault, buffer, kMessageTextCapacity);
}

int ShowMessage(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  return MessageBoxW(owner, text, caption, style);
}
