// The translator: the character and its code shown read-only, the command edited as hexadecimal text
// through the command edit filter, and refused on OK while it is longer than 128 bytes.
#include <vector>

#include "core/command_text.h"
#include "core/plugin_state.h"
#include "pages/control_font_file.h"
#include "pages/control_font_table.h"
#include "pages/dialog_support.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

void OpenTranslator(HWND dialog, ControlCharacter& edited) {
  KeepPageState(dialog, &edited);
  SetDlgItemTextW(dialog, IDC_CONTROL_CHAR, edited.character.c_str());
  SetDlgItemTextW(dialog, IDC_CONTROL_HEX, edited.hex.c_str());
  const HWND command = GetDlgItem(dialog, IDC_CONTROL_COMMAND);
  InstallCommandEditFilter(command);
  std::vector<WCHAR> text(edited.command.size() * 3 + 1, 0);
  FormatCommandBytes(edited.command.data(), static_cast<int>(edited.command.size()), text.data());
  SetWindowTextW(command, text.data());
}

// OK: the edited text taken over as bytes; false (after the message) when it is too long.
bool TakeCommand(HWND dialog) {
  WCHAR text[kControlCommandTextCapacity] = {};
  const int length = static_cast<int>(GetDlgItemTextW(dialog, IDC_CONTROL_COMMAND, text, kControlCommandTextCapacity));
  std::vector<BYTE> bytes(static_cast<std::size_t>(length) / 2 + 1, 0);
  const int count = ParseCommandText(text, length, bytes.data());
  if (count > kControlCommandLimit) {
    ShowMessage(dialog, Message(MessageText::operationError1), Message(MessageText::error), MB_OK);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(count));
  PageState<ControlCharacter>(dialog)->command = std::move(bytes);
  return true;
}

}  // namespace

INT_PTR RunControlFontTranslator(HWND owner, ControlCharacter& edited) {
  return DialogBoxParamW(PluginModule(), MAKEINTRESOURCEW(IDD_CONTROL_FONT_TRANSLATOR), owner,
                         ControlFontTranslatorProc, reinterpret_cast<LPARAM>(&edited));
}

INT_PTR CALLBACK ControlFontTranslatorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenTranslator(dialog, *reinterpret_cast<ControlCharacter*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (TakeCommand(dialog)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
