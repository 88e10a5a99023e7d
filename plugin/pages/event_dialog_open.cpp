// Opening the event dialog: its texts, the command edit with its key filter under the tooltip, and every
// control set from the working copy.
#include <algorithm>
#include <iterator>

#include "commctrl.h"
#include "core/command_text.h"
#include "pages/event_dialog.h"
#include "pages/event_dialog_controls.h"
#include "pages/event_dialog_steps.h"
#include "pages/event_dialog_texts.h"
#include "text/text_lookup.h"
#include "winuser.h"

using namespace event_controls;

namespace {

// Pairs each control with the index of its caption in EventTexts; SetControlTexts applies the
// pairs when the dialog opens.
constexpr ControlText kEventControls[] = {
    {IDC_EVENT_SEND_COMMAND, kSendCommand},
    {IDC_EVENT_OPEN_DRAWER, kOpenDrawer},
    {IDC_EVENT_USE_HERALD, kUseHerald},
    {IDC_EVENT_STATIC_BUZZER, kStaticBuzzer},
    {IDC_EVENT_STATIC_VOLUME, kStaticVolume},
    {IDC_EVENT_STATIC_FEED, kStaticFeed},
    {IDC_EVENT_FEED_TO_CUT, kFeedToCut},
    {IDC_EVENT_STATIC_CUT, kStaticCut},
    {IDC_EVENT_STATIC_LOGO, kStaticLogo},
    {IDC_EVENT_STATIC_ALIGN, kStaticAlign},
    {IDC_EVENT_ALIGN_LEFT, kAlignLeft},
    {IDC_EVENT_ALIGN_CENTERED, kAlignCentered},
    {IDC_EVENT_ALIGN_RIGHT, kAlignRight},
    {IDC_EVENT_STATIC_POSITION, kStaticPosition},
    {IDC_EVENT_BEFORE_CUT, kBeforeCut},
    {IDC_EVENT_AFTER_CUT, kAfterCut},
    {IDC_EVENT_DEFAULT, kDefaultButton},
    {IDOK, kOkButton},
    {IDCANCEL, kCancelButton},
};

// Pairs each control with the index of its tooltip text. The command edit and the five lists
// appear here but not in kEventControls, since they show their own content.
constexpr ControlText kEventTooltips[] = {
    {IDC_EVENT_SEND_COMMAND, kTipSendCommand},
    {IDC_EVENT_COMMAND, kTipCommand},
    {IDC_EVENT_OPEN_DRAWER, kTipOpenDrawer},
    {IDC_EVENT_DRAWER, kTipDrawer},
    {IDC_EVENT_USE_HERALD, kTipUseHerald},
    {IDC_EVENT_HERALD, kTipHerald},
    {IDC_EVENT_BUZZER, kTipBuzzer},
    {IDC_EVENT_VOLUME, kTipVolume},
    {IDC_EVENT_FEED, kTipFeed},
    {IDC_EVENT_FEED_TO_CUT, kTipFeedToCut},
    {IDC_EVENT_CUT, kTipCut},
    {IDC_EVENT_LOGO, kTipLogo},
    {IDC_EVENT_ALIGN_LEFT, kTipAlignLeft},
    {IDC_EVENT_ALIGN_CENTERED, kTipAlignCentered},
    {IDC_EVENT_ALIGN_RIGHT, kTipAlignRight},
    {IDC_EVENT_BEFORE_CUT, kTipBeforeCut},
    {IDC_EVENT_AFTER_CUT, kTipAfterCut},
    {IDC_EVENT_DEFAULT, kTipDefault},
    {IDOK, kTipOk},
    {IDCANCEL, kTipCancel},
};

// Indexed by logoAlign: 0 left, 1 centered, 2 right.
constexpr int kAlignRadios[] = {IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_CENTERED, IDC_EVENT_ALIGN_RIGHT};

void CheckIf(HWND dialog, int button, bool checked) {
  CheckDlgButton(dialog, button, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Entries are added in text order, so list index i shows text firstText+i. The stored setting is
// used directly as the index, and a value beyond the entries leaves the list without a selection.
void FillList(HWND dialog, int list, std::size_t firstText, int entries, int selection) {
  for (int entry = 0; entry < entries; ++entry)
    SendDlgItemMessageW(dialog, list, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(EventTexts()[firstText + static_cast<std::size_t>(entry)]));
  SelectEntry(dialog, list, selection);
}

void SetUpNumber(HWND dialog, int edit, int spin, UINT maximum, UINT position) {
  // Three characters hold both maxima, 100 and 255, but also let the user type values above them;
  // FollowNumberWithSpin clamps such values.
  SendDlgItemMessageW(dialog, edit, EM_LIMITTEXT, 3, 0);
  // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word, so
  // the range is 0..maximum.
  SendDlgItemMessageW(dialog, spin, UDM_SETRANGE, 0, MAKELPARAM(maximum, 0));
  SetSpinPosition(dialog, spin, position);
}

void ShowCommand(HWND dialog, const EventSettings& settings) {
  const HWND command = GetDlgItem(dialog, IDC_EVENT_COMMAND);
  InstallCommandEditFilter(command);
  // Allows three characters per command byte plus the terminating null, for the full
  // kCommandCapacity bytes.
  WCHAR text[kCommandCapacity * 3 + 1] = {};
  // The length is clamped so formatting never reads past the command array, even when the stored
  // length is larger.
  FormatCommandBytes(settings.command, std::min<int>(settings.commandLength, kCommandCapacity), text);
  SetWindowTextW(command, text);
}

void AttachTooltips(HWND dialog) {
  // The dialog-wide tooltip is attached first, and then each listed control is subclassed to show
  // its own text.
  AttachTooltip(dialog);
  for (const ControlText& tip : kEventTooltips)
    SubclassForTooltip(GetDlgItem(dialog, tip.controlId), EventTexts()[tip.text]);
}

}  // namespace

void OpenEventDialog(HWND dialog) {
  // The texts must be loaded before any control below reads EventTexts.
  LoadEventTexts();
  const EventEdit& edit = CurrentEventEdit();
  const EventSettings& settings = edit.settings;
  ShowCommand(dialog, settings);
  // The four captions follow EventIndex order. Example: kEndOfPage (2) shows the third caption.
  SetWindowTextW(dialog, EventTexts()[kCaptionFirst + static_cast<std::size_t>(edit.editedEvent)]);
  SetControlTexts(dialog, EventTexts(), kEventControls);

  // Only a value of exactly 1 counts as checked. The command edit is usable only while sending is
  // on.
  CheckIf(dialog, IDC_EVENT_SEND_COMMAND, settings.sendCommand == 1);
  EnableWindow(GetDlgItem(dialog, IDC_EVENT_COMMAND), settings.sendCommand == 1 ? TRUE : FALSE);
  CheckIf(dialog, IDC_EVENT_FEED_TO_CUT, settings.feedToCut == 1);

  FillList(dialog, IDC_EVENT_DRAWER, kDrawerFirst, kDrawerEntries, settings.drawer);
  FillList(dialog, IDC_EVENT_HERALD, kHeraldFirst, kHeraldEntries, settings.herald);
  FillList(dialog, IDC_EVENT_CUT, kCutFirst, kCutEntries, settings.cutMode);
  FillList(dialog, IDC_EVENT_BUZZER, kBuzzerFirst, kBuzzerEntries, settings.buzzer);
  FillList(dialog, IDC_EVENT_LOGO, kLogoFirst, kLogoEntries, settings.logo);

  SetUpNumber(dialog, IDC_EVENT_FEED, IDC_EVENT_FEED_SPIN, kFeedMaximum, settings.feedMm);
  SetUpNumber(dialog, IDC_EVENT_VOLUME, IDC_EVENT_VOLUME_SPIN, kVolumeMaximum, settings.buzzerVolume);
  // Buzzer entry 0 turns the volume edit and spin off.
  EnableVolume(dialog, settings.buzzer != 0);

  // Any nonzero useHerald selects the herald radio and its list; zero selects the drawer.
  ChooseDrawerOrHerald(dialog, settings.useHerald != 0);

  // A logoAlign of 3 or more checks no alignment radio.
  if (settings.logoAlign < std::size(kAlignRadios)) CheckIf(dialog, kAlignRadios[settings.logoAlign], true);
  CheckIf(dialog, settings.logoAfterCut != 0 ? IDC_EVENT_AFTER_CUT : IDC_EVENT_BEFORE_CUT, true);
  // Logo entry 0 disables all five placement radios.
  EnableLogoPlacement(dialog, settings.logo != 0);

  // Tooltips are attached last, after every control has its text and state.
  AttachTooltips(dialog);
}
