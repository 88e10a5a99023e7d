// The per-event dialog of the Operation page: its texts (section "DOCUMENT"), the opening on the working
// copy it keeps in its user slot, its controls (lists, radio groups, the spins beside the number edits),
// the paper path picture at each repaint, the Default button, and OK, which stores the controls into the
// working copy only when the command fits the block.
#include "pages/event_dialog.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "commctrl.h"
#include "core/command_text.h"
#include "core/plugin_state.h"
#include "imaging/paper_path_picture.h"
#include "pages/dialog_support.h"
#include "text/text_lookup.h"
#include "text/tooltips.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// Texts --------------------------------------------------------------------------------------------------

// The texts by their place in the section's table. The list entries of each list follow each other, so
// entry i of a list is its first text plus i.
enum EventText : std::size_t {
  kCaptionFirst,  // one caption per event, in the order of the events
  kSendCommand = kCaptionFirst + 4,
  kOpenDrawer,
  kDrawerFirst,
  kUseHerald = kDrawerFirst + 13,
  kHeraldFirst,  // "Enable", "Disable": the list sorts them
  kStaticBuzzer = kHeraldFirst + 2,
  kBuzzerFirst,
  kStaticVolume = kBuzzerFirst + 6,
  kStaticFeed,
  kFeedToCut,
  kStaticCut,
  kCutFirst,
  kStaticLogo = kCutFirst + 3,
  kLogoFirst,
  kStaticAlign = kLogoFirst + 10,
  kAlignLeft,
  kAlignCentered,
  kAlignRight,
  kStaticPosition,
  kBeforeCut,
  kAfterCut,
  kDefaultButton,
  kOkButton,
  kCancelButton,
  kTipSendCommand,
  kTipCommand,
  kTipOpenDrawer,
  kTipDrawer,
  kTipUseHerald,
  kTipHerald,
  kTipBuzzer,
  kTipVolume,
  kTipFeed,
  kTipFeedToCut,
  kTipCut,
  kTipLogo,
  kTipAlignLeft,
  kTipAlignCentered,
  kTipAlignRight,
  kTipBeforeCut,
  kTipAfterCut,
  kTipDefault,
  kTipOk,
  kTipCancel,
  kEventTextCount
};

inline constexpr int kDrawerEntries = kUseHerald - kDrawerFirst;
inline constexpr int kHeraldEntries = kStaticBuzzer - kHeraldFirst;
inline constexpr int kBuzzerEntries = kStaticVolume - kBuzzerFirst;
inline constexpr int kCutEntries = kStaticLogo - kCutFirst;
inline constexpr int kLogoEntries = kStaticAlign - kLogoFirst;

constexpr DWORD kText = 50;
constexpr DWORD kShort = 20;
constexpr DWORD kTip = kTooltipTextCapacity;

constexpr TextKey kEventKeys[] = {
    {u"RC_DOCUMENT_STARTDOC", u"Start Document Operation", kText},
    {u"RC_DOCUMENT_STARTPAGE", u"Start Page Operation", kText},
    {u"RC_DOCUMENT_ENDPAGE", u"End Page Operation", kText},
    {u"RC_DOCUMENT_ENDDOC", u"End Document Operation", kText},
    {u"RC_SEND_COMMAND", u"Send Command      [Example:1D 56 42 00]", kText},
    {u"RC_OPEN_DRAWER", u"Open Drawer", kText},
    {u"RC_OPENDRAWER1", u"No Cash Drawer", kText},
    {u"RC_OPENDRAWER2", u"Cash Drawer #1 Waiting 10ms", kText},
    {u"RC_OPENDRAWER3", u"Cash Drawer #1 Waiting 20ms", kText},
    {u"RC_OPENDRAWER4", u"Cash Drawer #1 Waiting 40ms", kText},
    {u"RC_OPENDRAWER5", u"Cash Drawer #1 Waiting 60ms", kText},
    {u"RC_OPENDRAWER6", u"Cash Drawer #2 Waiting 10ms", kText},
    {u"RC_OPENDRAWER7", u"Cash Drawer #2 Waiting 20ms", kText},
    {u"RC_OPENDRAWER8", u"Cash Drawer #2 Waiting 40ms", kText},
    {u"RC_OPENDRAWER9", u"Cash Drawer #2 Waiting 60ms", kText},
    {u"RC_OPENDRAWER10", u"Cash Drawer #1+#2 Waiting 10ms", kText},
    {u"RC_OPENDRAWER11", u"Cash Drawer #1+#2 Waiting 20ms", kText},
    {u"RC_OPENDRAWER12", u"Cash Drawer #1+#2 Waiting 40ms", kText},
    {u"RC_OPENDRAWER13", u"Cash Drawer #1+#2 Waiting 60ms", kText},
    {u"RC_ORDER_MESSENGER", u"Herald", kText},
    {u"RC_ORDERMESSENGER1", u"Enable", kText},
    {u"RC_ORDERMESSENGER2", u"Disable", kText},
    {u"RC_STATIC_OPERATION_BUZZER", u"Buzzer:", kText},
    {u"RC_OPERATION_BUZZER1", u"Beep off", kText},
    {u"RC_OPERATION_BUZZER2", u"Beep one", kText},
    {u"RC_OPERATION_BUZZER3", u"Beep three", kText},
    {u"RC_OPERATION_BUZZER4", u"Beep five", kText},
    {u"RC_OPERATION_BUZZER5", u"Beep ten", kText},
    {u"RC_OPERATION_BUZZER6", u"Beep twenty", kText},
    {u"RC_STATIC_BUZZER_VOLUME", u"Buzzer Volume:", kText},
    {u"RC_STATIC_OPERATION_FEED", u"Paper Feed:", kText},
    {u"RC_FEEDTOPOSITION", u"Feed to cut position before cut", kText},
    {u"RC_PAPERCUT", u"Paper Cut:", kText},
    {u"RC_PAPER_CUT1", u"No Cut", kText},
    {u"RC_PAPER_CUT2", u"Partial Cut", kText},
    {u"RC_PAPER_CUT3", u"Full Cut", kText},
    {u"RC_STATIC_OPERATION_LOGO", u"Print Logo:", kText},
    {u"RC_PRINT_LOGO1", u"Not Print Logo", kText},
    {u"RC_PRINT_LOGO2", u"Print Logo1", kText},
    {u"RC_PRINT_LOGO3", u"Print Logo2", kText},
    {u"RC_PRINT_LOGO4", u"Print Logo3", kText},
    {u"RC_PRINT_LOGO5", u"Print Logo4", kText},
    {u"RC_PRINT_LOGO6", u"Print Logo5", kText},
    {u"RC_PRINT_LOGO7", u"Print Logo6", kText},
    {u"RC_PRINT_LOGO8", u"Print Logo7", kText},
    {u"RC_PRINT_LOGO9", u"Print Logo8", kText},
    {u"RC_PRINT_LOGO10", u"Print Logo9", kText},
    {u"RC_STATIC_OPERATION_ALIGN", u"Align:", kShort},
    {u"RC_LEFT", u"Left", kShort},
    {u"RC_CENTERED", u"Centered", kShort},
    {u"RC_RIGHT", u"Right", kShort},
    {u"RC_STATIC_OPERATION_POSITION", u"Position:", kShort},
    {u"RC_BEFORE_CUT", u"Before Cut", kShort},
    {u"RC_AFTER_CUT", u"After Cut", kShort},
    {u"RC_OPERATION_DEFAULT", u"Default", kShort},
    {u"RC_OPERATION_OK", u"OK", kShort},
    {u"RC_OPERATION_CANCEL", u"Cancel", kShort},
    {u"CTEXT_SEND_COMMAND",
     u"The command input column is enabled if this item is selected. Edit command which needs to be sent in the "
     u"input column, this command will be sent at the document corresponding position.",
     kTip},
    {u"CTEXT_EDIT", u"Edit the command which needs to be sent in the input column.", kTip},
    {u"CTEXT_OPEN_DRAWER",
     u"Parameter of cash drawer can be set after selecting this item, and printer will control the cash drawer at "
     u"document corresponding position.",
     kTip},
    {u"CTEXT_OPENDRAWER", u"Select the cash drawer number and pulse time for opening.", kTip},
    {u"CTEXT_ORDER_MESSENGER",
     u"The print messenger can be set after selecting this item. The print messenger will give the prompts you "
     u"needed at the document corresponding position.",
     kTip},
    {u"CTEXT_ORDERMESSENGER", u"Set the print messenger status (on/off).", kTip},
    {u"CTEXT_BUZZER", u"Whether to enable the buzzer, and set the buzzer beep time.", kTip},
    {u"CTEXT_BUZZERVOLUME", u"Set the volume of buzzer. This item is only enabled when the buzzer is on.", kTip},
    {u"CTEXT_PAPER_FEED",
     u"Set paper feed distance. Print blank for the distance needed at the document corresponding position.", kTip},
    {u"CTEXT_FEEDTOPOSITION",
     u"Feed paper to the cut position before cutting. After selecting this item, the print content will be sent out "
     u"completely to avoid being cut off.",
     kTip},
    {u"CTEXT_PAPER_CUT", u"Set the paper cut type(full cut / partial cut / no cut).", kTip},
    {u"CTEXT_PRINT_LOGO",
     u"Set the serial number of Logo to be printed. These Logos are bitmaps stored in the Flash of printer, please "
     u"confirm the needed Logo are stored in the printer before using these Logos.",
     kTip},
    {u"CTEXT_LEFT", u"Select the Logo alignment mode to be left justification.", kTip},
    {u"CTEXT_CENTERED", u"Select the Logo alignment mode to be center justification.", kTip},
    {u"CTEXT_RIGHT", u"Select the Logo alignment mode to be right justification.", kTip},
    {u"CTEXT_BEFORE_CUT", u"Select the Logo to be print before paper cut.", kTip},
    {u"CTEXT_AFTER_CUT", u"Select the Logo to be print after paper cut.", kTip},
    {u"CTEXT_IDDEFAULT", u"Recovery the optional items in this interface to be default.", kTip},
    {u"CTEXT_IDOK", u"Confirm your settings.", kTip},
    {u"CTEXT_IDCANCEL", u"Cancel your settings.", kTip},
};
static_assert(std::size(kEventKeys) == kEventTextCount);

// Controls -----------------------------------------------------------------------------------------------

inline constexpr UINT kFeedMaximum = 100;
inline constexpr UINT kVolumeMaximum = 255;

constexpr int kLogoPlacement[] = {IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_CENTERED, IDC_EVENT_ALIGN_RIGHT,
                                  IDC_EVENT_BEFORE_CUT, IDC_EVENT_AFTER_CUT};

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A window's device context for the length of a drawing.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context with a bitmap selected into it.
class BitmapDc {
 public:
  BitmapDc(HDC compatible, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatible)) {
    if (dc_) previous_ = SelectObject(dc_, bitmap);
  }
  ~BitmapDc() {
    if (!dc_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  BitmapDc(const BitmapDc&) = delete;
  BitmapDc& operator=(const BitmapDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

std::u16string DecimalText(UINT value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Selects an entry of a drop-down list.
void SelectEntry(HWND dialog, int list, int index) {
  SendDlgItemMessageW(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The number in a number edit, read as a signed number and taken unsigned, so that a negative entry counts
// as above every maximum.
UINT NumberIn(HWND dialog, int edit) {
  return GetDlgItemInt(dialog, edit, nullptr, TRUE);
}

// Sets a spin's position; the spin writes it into its edit.
void SetSpinPosition(HWND dialog, int spin, UINT position) {
  SendDlgItemMessageW(dialog, spin, UDM_SETPOS, 0, MAKELPARAM(position, 0));
}

// Lets a spin follow the number typed into its edit, at most `maximum`. The edit is rewritten only when it
// does not already show that number, so typing is not disturbed.
void FollowNumberWithSpin(HWND dialog, int edit, int spin, UINT maximum) {
  const UINT number = NumberIn(dialog, edit);
  const UINT position = number > maximum ? maximum : number;
  WCHAR shown[16] = {};
  GetDlgItemTextW(dialog, edit, shown, 16);
  if (DecimalText(position) != shown) SetSpinPosition(dialog, spin, position);
}

// "Open Drawer" checked with the drawer list usable, or "Herald" checked with the herald list usable.
void ChooseDrawerOrHerald(HWND dialog, bool herald) {
  CheckRadioButton(dialog, IDC_EVENT_OPEN_DRAWER, IDC_EVENT_USE_HERALD,
                   herald ? IDC_EVENT_USE_HERALD : IDC_EVENT_OPEN_DRAWER);
  EnableControls(dialog, {IDC_EVENT_DRAWER}, !herald);
  EnableControls(dialog, {IDC_EVENT_HERALD}, herald);
}

// The logo's alignment and position radios, usable only while a logo is chosen.
void EnableLogoPlacement(HWND dialog, bool enable) {
  EnableControls(dialog, kLogoPlacement, enable);
}

// The buzzer volume edit and its spin, usable only while the buzzer is on.
void EnableVolume(HWND dialog, bool enable) {
  EnableControls(dialog, {IDC_EVENT_VOLUME, IDC_EVENT_VOLUME_SPIN}, enable);
}

// Draws the paper path picture of the edited event, the "Feed to cut position before cut" box and the cut
// selection stretched over the picture frame's client area; a missing picture leaves the frame as it is.
void DrawPaperPath(HWND dialog) {
  const EventEdit* edit = PageState<EventEdit>(dialog);
  if (!edit) return;
  const WORD pictureId = PaperPathPictureId(edit->editedEvent, IsChecked(dialog, IDC_EVENT_FEED_TO_CUT),
                                            SelectedIndex(dialog, IDC_EVENT_CUT));
  const Bitmap picture(LoadBitmapW(PluginModule(), MAKEINTRESOURCEW(pictureId)));
  if (!picture) return;
  BITMAP size{};
  GetObjectW(picture.get(), sizeof(size), &size);
  const HWND frame = GetDlgItem(dialog, IDC_EVENT_PAPER_PATH);
  RECT client{};
  GetClientRect(frame, &client);
  const WindowDc target(frame);
  const BitmapDc source(target.get(), picture.get());
  if (!target.get() || !source.get()) return;
  StretchBlt(target.get(), 0, 0, client.right, client.bottom, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
}

// Opening, defaults and OK ------------------------------------------------------------------------------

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

constexpr int kAlignRadios[] = {IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_CENTERED, IDC_EVENT_ALIGN_RIGHT};

void FillList(HWND dialog, int list, std::size_t firstText, int entries, int selection) {
  for (int entry = 0; entry < entries; ++entry)
    SendDlgItemMessageW(dialog, list, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(EventTexts()[firstText + static_cast<std::size_t>(entry)]));
  SelectEntry(dialog, list, selection);
}

// The herald list sorts its entries by their text, so an entry's place depends on the language. Each
// entry carries what it means instead, and the record stores that meaning: 1 for "Enable", 0 for
// "Disable" (their places in the English list).
constexpr BYTE kHeraldEnable = 1;
constexpr BYTE kHeraldDisable = 0;

void FillHeraldList(HWND dialog) {
  const BYTE meanings[kHeraldEntries] = {kHeraldEnable, kHeraldDisable};
  for (int entry = 0; entry < kHeraldEntries; ++entry) {
    const LRESULT place =
        SendDlgItemMessageW(dialog, IDC_EVENT_HERALD, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(EventTexts()[kHeraldFirst + static_cast<std::size_t>(entry)]));
    SendDlgItemMessageW(dialog, IDC_EVENT_HERALD, CB_SETITEMDATA, static_cast<WPARAM>(place), meanings[entry]);
  }
}

// Selects the entry that means `herald`; none for a value that means nothing.
void SelectHerald(HWND dialog, BYTE herald) {
  int place = -1;
  for (int entry = 0; entry < kHeraldEntries && place < 0; ++entry)
    if (SendDlgItemMessageW(dialog, IDC_EVENT_HERALD, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0) == herald)
      place = entry;
  SelectEntry(dialog, IDC_EVENT_HERALD, place);
}

void SetUpNumber(HWND dialog, int edit, int spin, UINT maximum, UINT position) {
  SendDlgItemMessageW(dialog, edit, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageW(dialog, spin, UDM_SETRANGE, 0, MAKELPARAM(maximum, 0));
  SetSpinPosition(dialog, spin, position);
}

void ShowCommand(HWND dialog, const EventSettings& settings) {
  const HWND command = GetDlgItem(dialog, IDC_EVENT_COMMAND);
  InstallCommandEditFilter(command);
  WCHAR text[kCommandCapacity * 3 + 1] = {};
  FormatCommandBytes(settings.command, std::min<int>(settings.commandLength, kCommandCapacity), text);
  SetWindowTextW(command, text);
}

void AttachTooltips(HWND dialog) {
  AttachTooltip(dialog);
  for (const ControlText& tip : kEventTooltips)
    SubclassForTooltip(GetDlgItem(dialog, tip.controlId), EventTexts()[tip.text]);
}

// Opening on the working copy: the texts, the command edit with its key filter under the tooltip, and every
// control set from the copy.
void OpenEventDialog(HWND dialog, EventEdit& edit) {
  KeepPageState(dialog, &edit);
  LoadEventTexts();
  const EventSettings& settings = edit.settings;
  ShowCommand(dialog, settings);
  SetWindowTextW(dialog, EventTexts()[kCaptionFirst + static_cast<std::size_t>(edit.editedEvent)]);
  SetControlTexts(dialog, EventTexts(), kEventControls);

  SetChecked(dialog, IDC_EVENT_SEND_COMMAND, settings.sendCommand == 1);
  EnableWindow(GetDlgItem(dialog, IDC_EVENT_COMMAND), settings.sendCommand == 1 ? TRUE : FALSE);
  SetChecked(dialog, IDC_EVENT_FEED_TO_CUT, settings.feedToCut == 1);

  FillList(dialog, IDC_EVENT_DRAWER, kDrawerFirst, kDrawerEntries, settings.drawer);
  FillHeraldList(dialog);
  SelectHerald(dialog, settings.herald);
  FillList(dialog, IDC_EVENT_CUT, kCutFirst, kCutEntries, settings.cutMode);
  FillList(dialog, IDC_EVENT_BUZZER, kBuzzerFirst, kBuzzerEntries, settings.buzzer);
  FillList(dialog, IDC_EVENT_LOGO, kLogoFirst, kLogoEntries, settings.logo);

  SetUpNumber(dialog, IDC_EVENT_FEED, IDC_EVENT_FEED_SPIN, kFeedMaximum, settings.feedMm);
  SetUpNumber(dialog, IDC_EVENT_VOLUME, IDC_EVENT_VOLUME_SPIN, kVolumeMaximum, settings.buzzerVolume);
  EnableVolume(dialog, settings.buzzer != 0);

  ChooseDrawerOrHerald(dialog, settings.useHerald != 0);

  if (settings.logoAlign < std::size(kAlignRadios)) SetChecked(dialog, kAlignRadios[settings.logoAlign], true);
  SetChecked(dialog, settings.logoAfterCut != 0 ? IDC_EVENT_AFTER_CUT : IDC_EVENT_BEFORE_CUT, true);
  EnableLogoPlacement(dialog, settings.logo != 0);

  AttachTooltips(dialog);
}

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
  return static_cast<BYTE>(SelectedIndex(dialog, list));
}

// The meaning of the chosen herald entry; with none chosen, the list's "no selection" as a byte, as for
// the other lists.
BYTE HeraldChoice(HWND dialog) {
  const int place = SelectedIndex(dialog, IDC_EVENT_HERALD);
  if (place < 0) return static_cast<BYTE>(place);
  return static_cast<BYTE>(
      SendDlgItemMessageW(dialog, IDC_EVENT_HERALD, CB_GETITEMDATA, static_cast<WPARAM>(place), 0));
}

BYTE LogoAlignment(HWND dialog) {
  if (IsChecked(dialog, IDC_EVENT_ALIGN_LEFT)) return 0;
  return IsChecked(dialog, IDC_EVENT_ALIGN_CENTERED) ? 1 : 2;
}

void Repaint(HWND dialog) {
  InvalidateRect(dialog, nullptr, TRUE);
}

// The Default button: the event's defaults shown; nothing is stored until OK.
void RestoreEventDefaults(HWND dialog) {
  const int event = PageState<EventEdit>(dialog)->editedEvent;
  CheckDlgButton(dialog, IDC_EVENT_SEND_COMMAND, BST_UNCHECKED);
  SetDlgItemTextW(dialog, IDC_EVENT_COMMAND, u"");
  EnableWindow(GetDlgItem(dialog, IDC_EVENT_COMMAND), FALSE);
  CheckDlgButton(dialog, IDC_EVENT_FEED_TO_CUT, BST_UNCHECKED);
  SelectEntry(dialog, IDC_EVENT_DRAWER, event == kStartOfDocument ? kStartOfDocumentDrawer : 0);
  SelectHerald(dialog, kHeraldDisable);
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

// OK: every control stored into the working copy; false (after the message) when the command is too long.
bool StoreEventSettings(HWND dialog) {
  WCHAR text[kCommandTextCapacity] = {};
  const int length = static_cast<int>(GetDlgItemTextW(dialog, IDC_EVENT_COMMAND, text, kCommandTextCapacity));
  BYTE bytes[kCommandTextCapacity / 2 + 1] = {};
  const int count = ParseCommandText(text, length, bytes);
  if (count > static_cast<int>(kCommandCapacity)) {
    ShowMessage(dialog, Message(MessageText::operationError1), Message(MessageText::error), MB_OK);
    return false;
  }
  EventSettings& settings = PageState<EventEdit>(dialog)->settings;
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
  settings.herald = HeraldChoice(dialog);
  settings.buzzer = Selection(dialog, IDC_EVENT_BUZZER);
  settings.logo = Selection(dialog, IDC_EVENT_LOGO);
  settings.logoAlign = LogoAlignment(dialog);
  settings.logoAfterCut = IsChecked(dialog, IDC_EVENT_BEFORE_CUT) ? 0 : 1;
  return true;
}

// The dialog ---------------------------------------------------------------------------------------------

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
      if (code == CBN_SELCHANGE) EnableVolume(dialog, SelectedIndex(dialog, IDC_EVENT_BUZZER) != 0);
      return TRUE;
    case IDC_EVENT_LOGO:
      EnableLogoPlacement(dialog, SelectedIndex(dialog, IDC_EVENT_LOGO) != 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

TextSection& EventTexts() {
  static TextSection section(u"DOCUMENT", kEventKeys);
  return section;
}

void LoadEventTexts() {
  EventTexts().Load();
}

INT_PTR RunEventDialog(HWND owner, EventEdit& edit) {
  return DialogBoxParamW(PluginModule(), MAKEINTRESOURCEW(IDD_EVENT), owner, EventDialogProc,
                         reinterpret_cast<LPARAM>(&edit));
}

INT_PTR CALLBACK EventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenEventDialog(dialog, *reinterpret_cast<EventEdit*>(lParam));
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
