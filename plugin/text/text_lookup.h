// Text lookup in the current language file: every text the plug-in shows is read by section and key,
// with a built-in English default used whenever the file, the section or the key is missing.
#pragma once

#include "text/message_texts.h"
#include "text/text_table.h"
#include "text/tooltips.h"
#include "windef.h"

// Re-reads the current language file name from the registry (HKEY_CURRENT_USER\SOFTWARE\VELTRAN\LANGUAGE\,
// value "LANGUAGE_ThermalWvx3364"; "ENG_Wvx3364.res" when it is missing, too long or no plain file name)
// and sets the current language path to the data folder plus that name.
void RefreshLanguagePath();
// The value of `key` in `section` of the current language file, or `builtInDefault`, zero-terminated in
// `buffer` and cut to capacity - 1 units (private-profile rules: names without case, blanks around the value
// and matching quotes removed). Returns the units stored.
DWORD LoadText(LPCWSTR section, LPCWSTR key, LPCWSTR builtInDefault, LPWSTR buffer, DWORD capacity);
// LoadText in section "MessageBox" with the capacity of a message text (1024 units).
DWORD LoadMessageText(LPCWSTR key, LPCWSTR builtInDefault, LPWSTR buffer);
// A standard message box with a loaded text and caption; returns the button chosen.
int ShowMessage(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
