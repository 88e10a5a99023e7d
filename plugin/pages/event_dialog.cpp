// The event dialog's procedure: the picture at each repaint, the commands of its controls, the Default
// button and OK, which stores the controls into the working copy only when the command fits the block.
#include "pages/event_dialog.h"

#include <algorithm>

#include "core/command_text.h"
#include "core/plugin_state.h"
#include "pages/event_dialog_controls.h"
#include "pages/event_dialog_steps.h"
#include "text/text_lookup.h"
#include "winuser.h"

using namespace event_controls;

namespace {

// The command edit's text is read up to this many units, terminator included.
constexpr int kCommandTextCapacity = 400;

// Drawer entry of the Start of Document default: "Cash Drawer #1+#2 Waiting 60ms".
constexpr int kStartOfDocumentDrawer = 12;
// Cut entry of the End of Document default: "Partial Cut".
constexpr int kEndOfDocumentCut = 1;

BYTE CheckState(HWND dialog, int button) {
  return static_cast<BYTE>(IsDlgButtonChecked(dialog, button));
}

BYTE Selection(HWND dialog, int list) {
  return static_cast<BYTE>(SelectedEntry(dialog, list));
}

BYTE LogoAlignment(HWND dialog) {
  if (IsChecked(dialog, IDC_EVENT_ALIGN_LEFT)) return 0;
  return IsChecked(dialog, IDC_EVENT_ALIGN_CENTERED) ? 1 : 2;
}

void Repaint(HWND dialog) {
  InvalidateRect(dialog, nullptr, TRUE);
}

INT_PTR OnCommand(HWND dialog, int control, UINT code) {
  switch (control) {
    case IDOK:
      if (StoreEventSettings(dialog)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case IDC_EVENT_DEFAULT:
      RestoreEventDefaults(dialog);
      return TRUE;
    case IDC_EVENT_SEND_COMMAND:
      EnableWindow(GetDlgItem(dialog, IDC_EVENT_COMMAND), IsChecked(dialog, IDC_EVENT_SEND_COMMAND) ? TRUE : FALSE);
      return TRUE;
    case IDC_EVENT_FEED_TO_CUT:
      if (code == BN_CLICKED) Repaint(dialog);
      return TRUE;
    case IDC_EVENT_CUT:
      if (code == CBN_SELCHANGE) Repaint(dialog);
      return TRUE;
    case IDC_EVENT_FEED:
      if (code == EN_CHANGE) FollowNumberWithSpin(dialog, IDC_EVENT_FEED, IDC_EVENT_FEED_SPIN, kFeedMaximum);
      return TRUE;
    case IDC_EVENT_VOLUME:
      if (code == EN_CHANGE) FollowNumberWithSpin(dialog, IDC_EVENT_VOLUME, IDC_EVENT_VOLUME_SPIN, kVolumeMaximum);
      return TRUE;
    case IDC_EVENT_OPEN_DRAWER:
      ChooseDrawerOrHerald(dialog, false);
      return TRUE;
    case IDC_EVENT_USE_HERALD:
      ChooseDrawerOrHerald(dialog, true);
      return TRUE;
    case IDC_EVENT_BUZZER:
      if (code == CBN_SELCHANGE) EnableVolume(dialog, SelectedEntry(dialog, IDC_EVENT_BUZZER) != 0);
      return TRUE;
    case IDC_EVENT_LOGO:
      EnableLogoPlacement(dialog, SelectedEntry(dialog, IDC_EVENT_LOGO) != 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RestoreEventDefaults(HWND dialog) {
  const int event = CurrentEventEdit().editedEvent;
  CheckDlgButton(dialog, IDC_EVENT_SEND_COMMAND, BST_UNCHECKED);
  SetDlgItemTextW(dialog, IDC_EVENT_COMMAND, u"");
  EnableWindow(GetDlgItem(dialog, IDC_EVENT_COMMAND), FALSE);
  CheckDlgButton(dialog, IDC_EVENT_FEED_TO_CUT, BST_UNCHECKED);
  SelectEntry(dialog, IDC_EVENT_DRAWER, event == kStartOfDocument ? kStartOfDocumentDrawer : 0);
  SelectEntry(dialog, IDC_EVENT_HERALD, 0);
  ChooseDrawerOrHerald(dialog, false);
  SetSpinPosition(dialog, IDC_EVENT_FEED_SPIN, 0);
  SelectEntry(dialog, IDC_EVENT_CUT, 0);
  if (event == kEndOfDocument) {
    CheckDlgButton(dialog, IDC_EVENT_FEED_TO_CUT, BST_CHECKED);
    SelectEntry(dialog, IDC_EVENT_CUT, kEndOfDocumentCut);
  }
  SelectEntry(dialog, IDC_EVENT_BUZZER, 0);
  SelectEntry(dialog, IDC_EVENT_LOGO, 0);
  EnableLogoPlacement(dialog, false);
  EnableVolume(dialog, false);
  SetSpinPosition(dialog, IDC_EVENT_VOLUME_SPIN, 0);
  CheckRadioButton(dialog, IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_RIGHT, IDC_EVENT_ALIGN_LEFT);
  CheckRadioButton(dialog, IDC_EVENT_BEFORE_CUT, IDC_EVENT_AFTER_CUT, IDC_EVENT_BEFORE_CUT);
  // The picture follows the restored feed and cut.
  Repaint(dialog);
}

bool StoreEventSettings(HWND dialog) {
  WCHAR text[kCommandTextCapacity] = {};
  const int length = static_cast<int>(GetDlgItemTextW(dialog, IDC_EVENT_COMMAND, text, kCommandTextCapacity));
  BYTE bytes[kCommandTextCapacity / 2 + 1] = {};
  const int count = ParseCommandText(text, length, bytes);
  if (count > static_cast<int>(kCommandCapacity)) {
    ShowMessage(dialog, Message(MessageText::operationError1), Message(MessageText::error), MB_OK);
    return false;
  }
  EventSettings& settings = CurrentEventEdit().settings;
  settings.commandLength = static_cast<BYTE>(count);
  std::fill(std::begin(settings.command), std::end(settings.command), BYTE{0});
  std::copy_n(bytes, count, settings.command);
  settings.sendCommand = CheckState(dialog, IDC_EVENT_SEND_COMMAND);
  settings.feedToCut = CheckState(dialog, IDC_EVENT_FEED_TO_CUT);
  settings.drawer = Selection(dialog, IDC_EVENT_DRAWER);
  settings.cutMode = Selection(dialog, IDC_EVENT_CUT);
  settings.feedMm = static_cast<BYTE>(std::min(NumberIn(dialog, IDC_EVENT_FEED), kFeedMaximum));
  settings.buzzerVolume = static_cast<BYTE>(std::min(NumberIn(dialog, IDC_EVENT_VOLUME), kVolumeMaximum));
  settings.useHerald = IsChecked(dialog, IDC_EVENT_OPEN_DRAWER) ? 0 : 1;
  settings.herald = Selection(dialog, IDC_EVENT_HERALD);
  settings.buzzer = Selection(dialog, IDC_EVENT_BUZZER);
  settings.logo = Selection(dialog, IDC_EVENT_LOGO);
  settings.logoAlign = LogoAlignment(dialog);
  settings.logoAfterCut = IsChecked(dialog, IDC_EVENT_BEFORE_CUT) ? 0 : 1;
  return true;
}

INT_PTR RunEventDialog(HWND owner) {
  return DialogBoxParamW(PluginModule(), MAKEINTRESOURCEW(IDD_EVENT), owner, EventDialogProc, 0);
}

INT_PTR CALLBACK EventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OpenEventDialog(dialog);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(dialog, &paint);
      EndPaint(dialog, &paint);
      DrawPaperPath(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    default:
      return FALSE;
  }
}
