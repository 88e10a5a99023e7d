// The control font dialogs: "Control Font Character Translation Table" (dialog 115) lists the 96 characters
// 0x20..0x7F of the printer font "Control Font" with the command each stands for, read from and written to
// the control font file on OK; "Control Font Character Translator" (dialog 116) edits one character's
// command. Both show the fixed English texts of their templates; message captions and the translator's
// length message come from the language file.
#pragma once

#include <string>
#include <vector>

#include "plugin/utility_page_ids.h"
#include "windef.h"

// Runs the table dialog modally over `owner` on the control font file; IDOK when the table was written.
INT_PTR RunControlFontTable(HWND owner);
INT_PTR CALLBACK ControlFontTableProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// One character as the translator edits it.
struct ControlCharacter {
  std::u16string character;  // the character itself
  std::u16string hex;        // its code, "41"
  std::vector<BYTE> command;
};

// Runs the translator modally over `owner`; on IDOK `edited.command` holds the new bytes.
INT_PTR RunControlFontTranslator(HWND owner, ControlCharacter& edited);
INT_PTR CALLBACK ControlFontTranslatorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
