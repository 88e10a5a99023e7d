// The Utility page: the self-test print through the direct printing channel, and the list of the driver's
// spooler forms with their creation, resizing and deletion. Sizes are typed in tenths of a millimetre and
// clamped to what the printer takes. The page retitles its controls at each repaint and reports the
// sheet's apply to the host.
#include "pages/utility_page.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/control_font_table.h"
#include "pages/dialog_support.h"
#include "pages/utility_forms.h"
#include "printing/raw_job.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// Indexes into kUtilityKeys in the same order; the static_assert below keeps the table and this
// enum the same length.
enum UtilityText : std::size_t {
  kUtilityForm,
  kSelfTest,
  kStaticSelfTest,
  kStaticCheckComm,
  kStaticCustomSize,
  kButtonDelete,
  kButtonSave,
  kStaticFormName,
  kStaticFormWidth,
  kStaticFormHeight,
  kTipSelfTest,
  kTipFormList,
  kTipDelete,
  kTipSave,
  kTipFormName,
  kTipWidth,
  kTipHeight,
  kUtilityTextCount
};

constexpr DWORD kTipCapacity = kTooltipTextCapacity;

// Each entry gives the language file's key in the UTILITY section, the English text used when the
// key is missing, and the text's capacity. Tooltips get the shared tooltip capacity.
constexpr TextKey kUtilityKeys[] = {
    {u"RC_UTILITYFORM", u"Utility", 50},
    {u"RC_SELFTEST", u"SelfTest", 50},
    {u"RC_STATIC_SELFTEST", u"Print a self-test page", 50},
    {u"RC_STATIC_CHECKCOMM", u"Check that communication settings is correct first", 100},
    {u"RC_STATIC_CUSTOMSIZE", u"User Defined Paper Size", 50},
    {u"RC_BUTTON_DELETE", u"Delete Paper Size", 50},
    {u"RC_BUTTON_SAVE", u"Save Paper Size", 50},
    {u"RC_STATIC_FORMNAME", u"Form Name:", 50},
    {u"RC_STATIC_FORMWIDTH", u"Width:", 50},
    {u"RC_STATIC_FORMHEIGHT", u"Height:", 50},
    {u"CTEXT_SELFTEST", u"Print Self-test page.", kTipCapacity},
    {u"CTEXT_LIST_PAPERSIZE",
     u"List shows the user defined paper size. You can select one paper size from the list and edit its name, width "
     u"and height, and you can also define a new paper size.",
     kTipCapacity},
    {u"CTEXT_BUTTON_DELETE", u"Delete the selected user defined paper size in the list.", kTipCapacity},
    {u"CTEXT_BUTTON_SAVE",
     u"Save user defined paper size. The user defined paper size will be saved if this button is clicked. If the "
     u"paper size you edited is already in the list, then the width and height of the paper size will be rewritten.",
     kTipCapacity},
    {u"CTEXT_EDIT_FORMNAME",
     u"Specify the name of paper size you want to save. The maximum length of the name is 18 characters.",
     kTipCapacity},
    {u"CTEXT_EDIT_WIDTH", u"Specify the paper width.", kTipCapacity},
    {u"CTEXT_EDIT_HEIGHT", u"Specify the paper height.", kTipCapacity},
};
static_assert(std::size(kUtilityKeys) == kUtilityTextCount);

// Controls whose captions are set when the page opens and again at each repaint.
constexpr ControlText kUtilityControls[] = {
    {IDC_UTILITY_SELFTEST, kSelfTest},
    {IDC_UTILITY_STATIC_SELFTEST, kStaticSelfTest},
    {IDC_UTILITY_STATIC_CHECKCOMM, kStaticCheckComm},
    {IDC_UTILITY_CUSTOMSIZE, kStaticCustomSize},
    {IDC_UTILITY_DELETE, kButtonDelete},
    {IDC_UTILITY_SAVE, kButtonSave},
    {IDC_UTILITY_STATIC_FORMNAME, kStaticFormName},
    {IDC_UTILITY_STATIC_FORMWIDTH, kStaticFormWidth},
    {IDC_UTILITY_STATIC_FORMHEIGHT, kStaticFormHeight},
};

// Controls that get a tooltip. They are attached only when the page opens and only once the
// default form exists.
constexpr ControlText kUtilityTooltips[] = {
    {IDC_UTILITY_SELFTEST, kTipSelfTest}, {IDC_UTILITY_FORM_LIST, kTipFormList}, {IDC_UTILITY_DELETE, kTipDelete},
    {IDC_UTILITY_SAVE, kTipSave},         {IDC_UTILITY_FORM_NAME, kTipFormName}, {IDC_UTILITY_WIDTH, kTipWidth},
    {IDC_UTILITY_HEIGHT, kTipHeight},
};

// Fixed range labels that match kMinimumWidth to kMaximumWidth and kMinimumHeight to
// kMaximumHeight. They are not translated.
constexpr WCHAR kWidthRange[] = u"[ 410 - 800 (0.1mm) ]";
constexpr WCHAR kHeightRange[] = u"[ 254 - 32760 (0.1mm) ]";

// Null when the page has no stored context or no cuiParam; the spooler calls then receive a null
// handle.
HANDLE PrinterOf(HWND page) {
  const auto* sheet = PageState<const DeviceSheetContext>(page);
  return sheet && sheet->cuiParam ? sheet->cuiParam->hPrinter : nullptr;
}

// The form list ---------------------------------------------------------------------------------------------

HWND FormList(HWND page) {
  return GetDlgItem(page, IDC_UTILITY_FORM_LIST);
}

// LB_ERR when nothing is selected.
int SelectedForm(HWND page) {
  return static_cast<int>(SendMessageW(FormList(page), LB_GETCURSEL, 0, 0));
}

// Returns an empty string for an index the list does not have. LB_GETTEXT writes a terminator, so
// the buffer gets one extra character, which is trimmed afterwards.
std::u16string ListedName(HWND page, int index) {
  const HWND list = FormList(page);
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  std::u16string name(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<std::size_t>(length));
  return name;
}

void AddToList(HWND page, std::u16string_view name) {
  const std::u16string entry(name);
  SendMessageW(FormList(page), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void ShowSize(HWND page, const SIZEL& size) {
  // Thousandths become tenths by integer division, so 80000 shows as 800 and 297000 as 2970.
  SetDlgItemInt(page, IDC_UTILITY_WIDTH, static_cast<UINT>(size.cx / kThousandthsPerTenth), FALSE);
  SetDlgItemInt(page, IDC_UTILITY_HEIGHT, static_cast<UINT>(size.cy / kThousandthsPerTenth), FALSE);
}

// Delete is offered for every listed form but the default one.
void UpdateDeleteButton(HWND page) {
  const int selected = SelectedForm(page);
  // This depends on the list's selection, not on the typed name, so an EN_CHANGE from the name box
  // leaves the result unchanged until the selection moves.
  const bool deletable = selected != LB_ERR && ListedName(page, selected) != kDefaultFormName;
  EnableWindow(GetDlgItem(page, IDC_UTILITY_DELETE), deletable ? TRUE : FALSE);
}

// The selected entry shown: its typed part in "Form Name:", the Delete button, and the spooler form's size
// when the spooler still has a form of exactly that name.
void ShowSelectedForm(HWND page) {
  const int selected = SelectedForm(page);
  if (selected == LB_ERR) return;
  const std::u16string name = ListedName(page, selected);
  SetDlgItemTextW(page, IDC_UTILITY_FORM_NAME, TypedPartOf(name).c_str());
  UpdateDeleteButton(page);
  const auto forms = EnumerateForms(PrinterOf(page));
  if (!forms) return;
  // When the spooler has no form of that exact name, the width and height boxes keep whatever they
  // showed before.
  if (const SpoolerForm* form = FindForm(*forms, name)) ShowSize(page, form->size);
}

void LimitInputs(HWND page) {
  // Input lengths: name 18 characters, width 3 digits (up to 800), height 5 digits (up to 32760).
  SendDlgItemMessageW(page, IDC_UTILITY_FORM_NAME, EM_LIMITTEXT, kFormNameLimit, 0);
  SendDlgItemMessageW(page, IDC_UTILITY_WIDTH, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageW(page, IDC_UTILITY_HEIGHT, EM_LIMITTEXT, 5, 0);
  // UDM_SETRANGE takes the upper bound in the low word and the lower bound in the high word. The
  // 32-bit form takes low and high as wParam and lParam.
  SendDlgItemMessageW(page, IDC_UTILITY_WIDTH_SPIN, UDM_SETRANGE, 0, MAKELPARAM(kMaximumWidth, kMinimumWidth));
  SendDlgItemMessageW(page, IDC_UTILITY_HEIGHT_SPIN, UDM_SETRANGE32, kMinimumHeight, kMaximumHeight);
  SetDlgItemTextW(page, IDC_UTILITY_WIDTH_RANGE, kWidthRange);
  SetDlgItemTextW(page, IDC_UTILITY_HEIGHT_RANGE, kHeightRange);
}

void FillFormList(HWND page) {
  const auto forms = EnumerateForms(PrinterOf(page));
  if (!forms) return;
  // The list is cleared only after the enumeration succeeds, so a refused enumeration keeps the
  // old entries.
  SendMessageW(FormList(page), LB_RESETCONTENT, 0, 0);
  for (const SpoolerForm& form : DriverForms(*forms)) AddToList(page, form.name);
  // The first entry is selected and shown; when present it is the default form, because
  // DriverForms puts that first.
  if (SendMessageW(FormList(page), LB_GETCOUNT, 0, 0) <= 0) return;
  SendMessageW(FormList(page), LB_SETCURSEL, 0, 0);
  ShowSelectedForm(page);
}

void AttachTooltips(HWND page) {
  AttachTooltip(page);
  for (const ControlText& tip : kUtilityTooltips)
    SubclassForTooltip(GetDlgItem(page, tip.controlId), UtilityTexts()[tip.text]);
}

// The page ----------------------------------------------------------------------------------------------

// Opening: the texts, then the default form made sure of; without it (or without the spooler's list) the
// page stays as it is, with no list, limits or tooltips.
void OpenPage(HWND page, const PROPSHEETPAGEW* sheetPage) {
  // The page's lParam holds the DeviceSheetContext. It is stored so that later messages can find
  // the printer and report Apply.
  KeepPageState(page, sheetPage ? reinterpret_cast<DeviceSheetContext*>(sheetPage->lParam) : nullptr);
  Plugin().openPages.utility = page;
  SetControlTexts(page, UtilityTexts(), kUtilityControls);
  // Without the default form the page stops here, with translated captions but no list, input
  // limits or tooltips.
  if (!EnsureDefaultForm(PrinterOf(page))) return;
  LimitInputs(page);
  FillFormList(page);
  AttachTooltips(page);
}

void ClosePage(HWND page) {
  // The shared slot is cleared only when it still points at this page.
  if (Plugin().openPages.utility == page) Plugin().openPages.utility = nullptr;
}

// Runs at every WM_PAINT. It re-reads the language path and the texts, then retitles only the
// controls in kUtilityControls; the tooltips keep their texts.
void ReloadTexts(HWND page) {
  RefreshLanguagePath();
  LoadUtilityTexts();
  SetControlTexts(page, UtilityTexts(), kUtilityControls);
}

void PrintSelfTest(HWND page) {
  // One raw job built from the open, print and close parts of the self-test.
  SendRawJob(PrinterOf(page), kSelfTestJobName, {kSelfTestOpen, kSelfTestPrint, kSelfTestClose});
}

// A size edit read as an unsigned number (text that is none reads as 0), clamped, and written back when the
// clamp changed it.
DWORD ClampedNumber(HWND page, int edit, DWORD (*clamp)(DWORD)) {
  // Examples: "900" becomes 800 and is written back, "500" stays as it is, and "abc" reads as 0,
  // so 410 is written back for a width.
  BOOL read = FALSE;
  const UINT typed = GetDlgItemInt(page, edit, &read, FALSE);
  const DWORD number = read ? typed : 0;
  const DWORD clamped = clamp(number);
  if (clamped != number || !read) SetDlgItemInt(page, edit, clamped, FALSE);
  return clamped;
}

void ShowFormFailure(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::error), MB_OK | MB_ICONERROR);
}

// "Save Paper Size": resizes the driver form of the typed name, or adds it and selects it in the list.
void SavePaperSize(HWND page) {
  const DWORD width = ClampedNumber(page, IDC_UTILITY_WIDTH, ClampWidth);
  const DWORD height = ClampedNumber(page, IDC_UTILITY_HEIGHT, ClampHeight);
  // Cut to 18 characters, the same limit the edit box enforces.
  const std::u16string typed = DialogItemText(page, IDC_UTILITY_FORM_NAME).substr(0, kFormNameLimit);
  // Tenths to thousandths, so 410 becomes 41000.
  const auto scale = [](DWORD tenths) { return static_cast<LONG>(tenths) * kThousandthsPerTenth; };
  switch (SaveDriverForm(PrinterOf(page), typed, scale(width), scale(height))) {
    case FormSave::added: {
      // The new entry goes into the list without enumerating again. It is selected as the list's
      // last entry, and Delete is enabled for it.
      AddToList(page, std::u16string(kDriverFormPrefix) + typed);
      const LRESULT last = SendMessageW(FormList(page), LB_GETCOUNT, 0, 0) - 1;
      SendMessageW(FormList(page), LB_SETCURSEL, static_cast<WPARAM>(last), 0);
      EnableWindow(GetDlgItem(page, IDC_UTILITY_DELETE), TRUE);
      return;
    }
    case FormSave::refused:
      ShowFormFailure(page, MessageText::utilityError1);
      return;
    // A resized form or a refused enumeration changes nothing on the page and shows no message.
    case FormSave::resized:
    case FormSave::notEnumerated:
      return;
  }
}

// "Delete Paper Size": the selected form deleted from the spooler and the list, the entry now at its place
// (or the one before, after the last) selected. A form the spooler keeps stays listed, with a message.
void DeletePaperSize(HWND page) {
  const int selected = SelectedForm(page);
  if (selected == LB_ERR) return;
  const std::u16string name = ListedName(page, selected);
  // The default form is never deleted, even when this is reached with it selected.
  if (name == kDefaultFormName) return;
  if (DeleteDriverForm(PrinterOf(page), name) == FormDeletion::refused) {
    ShowFormFailure(page, MessageText::utilityError2);
    return;
  }
  const HWND list = FormList(page);
  // LB_DELETESTRING returns the number of entries left.
  const LRESULT remaining = SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
  if (remaining <= 0) {
    // When the list is now empty nothing is selected, so this disables Delete.
    UpdateDeleteButton(page);
    return;
  }
  // Example: with three entries, deleting index 2 leaves 2 and selects index min(2, 1) = 1;
  // deleting index 0 selects the new index 0.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min<LRESULT>(selected, remaining - 1)), 0);
  ShowSelectedForm(page);
}

// A known control returns TRUE for every notification code; only the listed codes act.
INT_PTR OnCommand(HWND page, int control, UINT code) {
  switch (control) {
    case IDC_UTILITY_SELFTEST:
      if (code == BN_CLICKED) PrintSelfTest(page);
      return TRUE;
    case IDC_UTILITY_SAVE:
      if (code == BN_CLICKED) SavePaperSize(page);
      return TRUE;
    case IDC_UTILITY_DELETE:
      if (code == BN_CLICKED) DeletePaperSize(page);
      return TRUE;
    case IDC_UTILITY_FORM_LIST:
      if (code == LBN_SELCHANGE) ShowSelectedForm(page);
      return TRUE;
    case IDC_UTILITY_FORM_NAME:
      if (code == EN_CHANGE) UpdateDeleteButton(page);
      return TRUE;
    case IDC_UTILITY_CONTROL_FONT:
      if (code == BN_CLICKED) RunControlFontTable(page);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR AnswerNotification(HWND page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      // Apply is reported to the host through the stored context, then accepted. Activation
      // changes are always accepted.
      if (const auto* sheet = PageState<const DeviceSheetContext>(page)) ReportPageApplied(*sheet);
      return Answer(page, PSNRET_NOERROR);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      return Answer(page, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

}  // namespace

// Built once, on first use, from the UTILITY section's keys.
TextSection& UtilityTexts() {
  static TextSection section(u"UTILITY", kUtilityKeys);
  return section;
}

void LoadUtilityTexts() {
  UtilityTexts().Load();
}

LPCWSTR UtilityPageTitle() {
  return UtilityTexts()[kUtilityForm];
}

// WM_PAINT retitles the controls and returns FALSE, so the dialog's usual painting still runs.
INT_PTR CALLBACK UtilityPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      ReloadTexts(page);
      return FALSE;
    case WM_COMMAND:
      return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:
      return AnswerNotification(page, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      ClosePage(page);
      return FALSE;
    default:
      return FALSE;
  }
}
