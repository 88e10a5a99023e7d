// Raw printer commands edited as hexadecimal text ("1D 56 42 00"): parsing the text into bytes, showing
// bytes as text, and the key filter of the edit control that holds such a text.
#pragma once

#include "windef.h"
#include "winuser.h"

// '0'-'9', 'A'-'F', 'a'-'f' give their value; every other character gives 0.
BYTE HexDigitValue(WCHAR ch);

// Parses `length` units of `text` into `outBytes` and returns the number of bytes written. Digits pair up
// from the left within each blank-separated group; a group's last unpaired digit is a byte of its own. At
// most length / 2 + 1 bytes are written.
int ParseCommandText(const WCHAR* text, int length, BYTE* outBytes);

// Writes each byte as two upper-case hexadecimal digits followed by a blank, zero-terminated; `outText`
// holds at least 3 * count + 1 units. No bytes give an empty text.
void FormatCommandBytes(const BYTE* bytes, int count, WCHAR* outText);

// The window procedure that replaces a command edit's own: it wants every key, lets hexadecimal digits,
// blanks, backspace, "-", "." and Ctrl characters through, turns Tab into a move to the next control and
// drops every other character. The previous procedure lives in one process-wide slot (one filtered edit
// exists at a time: both dialogs that have one are modal).
LRESULT CALLBACK CommandEditFilter(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
// Puts CommandEditFilter in front of the edit's procedure, keeping that procedure in the slot.
void InstallCommandEditFilter(HWND edit);
