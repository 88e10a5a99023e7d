// The Main page (dialog 128) of the document sheet: print as graphics, zoom, paper size, the plug-in's
// language and the driver log settings of the private settings record. The page keeps its sheet context in
// its user slot. Its parts, in order: the texts of section "LAYOUT"; the document settings (print as
// graphics is forced and locked while zoom, rotation or a watermark is on, the person told once); the driver
// log (recording, kinds of files, the folder browser, the viewer); the paper list (the host's form values in
// order, a choice stored in the form items and by name in paperSizeName); the language list; and the
// dialog procedure with the sheet's notifications.
#include "pages/main_page.h"

#include <iterator>
#include <memory>
#include <optional>

#include "combaseapi.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "core/sheet_protocol.h"
#include "pages/density.h"
#include "pages/dialog_support.h"
#include "pages/main_page_model.h"
#include "pages/retitle.h"
#include "printoem.h"
#include "prsht.h"
#include "shellapi.h"
#include "shlobj.h"
#include "text/text_lookup.h"
#include "winerror.h"
#include "winuser.h"

namespace {

// One open Main page: its window, its sheet and the private settings record it edits.
struct MainPage {
  HWND window;
  DocSheetContext& sheet;
  PrivateSettings& record;
};

// The page of a window whose WM_INITDIALOG kept its sheet context; nullopt before that, or when the sheet
// has no private settings record.
std::optional<MainPage> MainPageOf(HWND window) {
  auto* sheet = PageState<DocSheetContext>(window);
  if (!sheet || !sheet->uiParam || !sheet->uiParam->pOEMDM) return std::nullopt;
  return MainPage{window, *sheet, *static_cast<PrivateSettings*>(sheet->uiParam->pOEMDM)};
}

// Texts --------------------------------------------------------------------------------------------------

enum LayoutText : std::size_t {
  kLayoutForm,
  kDocSetting,
  kPrintAsImage,
  kAsGraphicsYes,
  kAsGraphicsNo,
  kCheckZoom,
  kScale,
  kRotate,
  kRotateNormal,
  kRotate180,
  kPaperSize,
  kLanguage,
  kSaveFile,
  kButtonLog,
  kButtonViewer,
  kCheckLog,
  kStaticLog,
  kButtonUpdate,
  kTipAsGraphicsYes,
  kTipAsGraphicsNo,
  kTipCheckZoom,
  kTipScale,
  kTipRotateNormal,
  kTipRotate180,
  kTipPaperSize,
  kTipLanguage,
  kTipButtonLog,
  kTipButtonViewer,
  kTipEditLog,
  kTipButtonUpdate,
  kCount
};

constexpr DWORD kShort = 20;
constexpr DWORD kLong = 50;
constexpr DWORD kTip = kTooltipTextCapacity;
constexpr const WCHAR* kRotationTip =
    u"This configures print direction.The graphic shown on the right changes according to the selected setting.";

constexpr TextKey kLayoutKeys[] = {
    {u"RC_LAYOUTFORM", u"Main", kShort},
    {u"RC_DOCSETTING", u"Document Setting", kLong},
    {u"RC_PRINT_AS_IMAGE", u"Print all text as graphics image:", kLong},
    {u"RC_RADIO_ASGRAPHICSYES", u"Yes", kShort},
    {u"RC_RADIO_ASGRAPHICSNO", u"No", kShort},
    {u"RC_CHECK_ZOOM", u"Zoom Printing", kLong},
    {u"RC_SCALE", u"Scale:", kShort},
    {u"RC_ROTATE", u"Rotate", kShort},
    {u"RC_RADIO_ROTATENOMAL", u"Normal", kShort},
    {u"RC_RADIO_ROTATE180", u"Rotate by 180 Degrees", kLong},
    {u"RC_PAPERSIZE", u"Paper Size:", kShort},
    {u"RC_LANGUAGE", u"Language:", kShort},
    {u"RC_SAVEFILE", u"Save log as:", kShort},
    {u"RC_BUTTON_LOG", u"Browse...", kLong},
    {u"RC_BUTTON_VIEWER", u"Viewer", kLong},
    {u"RC_CHECK_LOG", u"Record driver data", kLong},
    {u"RC_STATIC_LOG", u"Driver LOG", kLong},
    {u"RC_BUTTON_UPDATE", u"Update Language From Web", kLong},
    {u"CTEXT_RADIO_ASGRAPHICSYES", u"All the data will be printed as a graphic image.", kTip},
    {u"CTEXT_RADIO_ASGRAPHICSNO", u"'All the data printed as a graphic image' will not be enabled.", kTip},
    {u"CTEXT_CHECK_ZOOM", u"This configures reduced print.", kTip},
    {u"CTEXT_SCALE", u"This configures reduced print.", kTip},
    {u"CTEXT_RADIO_ROTATENOMAL", kRotationTip, kTip},
    {u"CTEXT_RADIO_ROTATE180", kRotationTip, kTip},
    {u"CTEXT_PAPERSIZE", u"Select the paper size from list.", kTip},
    {u"CTEXT_LANGUAGE", u"You can select a language used for this properties dialog box.", kTip},
    {u"CTEXT_BUTTON_LOG", u"Select the path of Log.", kTip},
    {u"CTEXT_BUTTON_VIEWER", u"View the log.", kTip},
    {u"CTEXT_EDIT_LOG", u"The driver log dirctory.", kTip},
    {u"CTEXT_BUTTON_UPDATE", u"Update the language source.", kTip},
};
static_assert(std::size(kLayoutKeys) == kCount);

// The tooltip of "Record driver data" has one built-in text when the sheet starts and another when the
// page reloads its texts at a repaint; it lives in a buffer of its own.
constexpr const WCHAR* kCheckLogTipKey = u"CTEXT_CHECK_LOG";
constexpr const WCHAR* kCheckLogTipAtStart = u"Record the driver log .";
constexpr const WCHAR* kCheckLogTipAtRepaint = u"Record the driver .";

FixedText<kTooltipTextCapacity>& CheckLogTip() {
  static FixedText<kTooltipTextCapacity> text = [] {
    FixedText<kTooltipTextCapacity> initial;
    initial.assign(kCheckLogTipAtStart);
    return initial;
  }();
  return text;
}

void LoadCheckLogTip(LPCWSTR builtInDefault) {
  LoadText(MainTexts().name(), kCheckLogTipKey, builtInDefault, CheckLogTip().data(), kTooltipTextCapacity);
}

constexpr ControlText kMainControls[] = {
    {IDC_MAIN_DOCUMENT_GROUP, kDocSetting},
    {IDC_MAIN_AS_GRAPHICS_LABEL, kPrintAsImage},
    {IDC_MAIN_AS_GRAPHICS_YES, kAsGraphicsYes},
    {IDC_MAIN_AS_GRAPHICS_NO, kAsGraphicsNo},
    {IDC_MAIN_ZOOM, kCheckZoom},
    {IDC_MAIN_SCALE_LABEL, kScale},
    {IDC_MAIN_ROTATE_GROUP, kRotate},
    {IDC_MAIN_ROTATE_NORMAL, kRotateNormal},
    {IDC_MAIN_ROTATE_180, kRotate180},
    {IDC_MAIN_PAPER_LABEL, kPaperSize},
    {IDC_MAIN_LANGUAGE_LABEL, kLanguage},
    {IDC_MAIN_LOG_SAVE_AS, kSaveFile},
    {IDC_MAIN_LOG_BROWSE, kButtonLog},
    {IDC_MAIN_LOG_VIEWER, kButtonViewer},
    {IDC_MAIN_LOG, kCheckLog},
    {IDC_MAIN_LOG_GROUP, kStaticLog},
};

constexpr ControlText kMainTooltips[] = {
    {IDC_MAIN_AS_GRAPHICS_YES, kTipAsGraphicsYes},
    {IDC_MAIN_AS_GRAPHICS_NO, kTipAsGraphicsNo},
    {IDC_MAIN_ZOOM, kTipCheckZoom},
    {IDC_MAIN_SCALE, kTipScale},
    {IDC_MAIN_ROTATE_NORMAL, kTipRotateNormal},
    {IDC_MAIN_ROTATE_180, kTipRotate180},
    {IDC_MAIN_PAPER, kTipPaperSize},
    {IDC_MAIN_LANGUAGE, kTipLanguage},
    {IDC_MAIN_LOG_BROWSE, kTipButtonLog},
    {IDC_MAIN_LOG_VIEWER, kTipButtonViewer},
};

void SetMainControlTexts(HWND window) {
  SetControlTexts(window, MainTexts(), kMainControls);
}

void AttachMainTooltips(HWND window) {
  AttachTooltip(window);
  for (const ControlText& tip : kMainTooltips)
    SubclassForTooltip(GetDlgItem(window, tip.controlId), MainTexts()[tip.text]);
  SubclassForTooltip(GetDlgItem(window, IDC_MAIN_LOG), CheckLogTip().c_str());
  SubclassForTooltip(GetDlgItem(window, IDC_MAIN_LOG_FOLDER), MainTexts()[kTipEditLog]);
}

// The "LAYOUT" texts, the "GPD" texts and every message text read again (the page's repaint).
void ReloadMainTexts() {
  RefreshLanguagePath();
  MainTexts().Load();
  LoadCheckLogTip(kCheckLogTipAtRepaint);
  LoadDensityTexts();
  LoadAllMessages();
}

// Document settings -------------------------------------------------------------------------------------

constexpr UINT kScaleDigits = 3;

void EnableScale(HWND window, bool enable) {
  EnableControls(window, {IDC_MAIN_SCALE, IDC_MAIN_SCALE_SPIN, IDC_MAIN_SCALE_LABEL}, enable);
}

void EnableAsGraphics(HWND window, bool enable) {
  EnableControls(window, {IDC_MAIN_AS_GRAPHICS_YES, IDC_MAIN_AS_GRAPHICS_NO}, enable);
}

void ShowAsGraphics(HWND window, bool yes) {
  SetChecked(window, IDC_MAIN_AS_GRAPHICS_YES, yes);
  SetChecked(window, IDC_MAIN_AS_GRAPHICS_NO, !yes);
}

// Yes selected and both choices disabled; the message when this turns printing as graphics on.
void ForceAsGraphics(const MainPage& page) {
  if (page.record.printAsGraphics == 0) {
    ShowMessage(page.window, Message(MessageText::layoutInformation1), Message(MessageText::information),
                MB_OK | MB_ICONINFORMATION);
    page.record.printAsGraphics = 1;
  }
  ShowAsGraphics(page.window, true);
  EnableAsGraphics(page.window, false);
}

void SetSpin(HWND window, int position) {
  SendDlgItemMessageW(window, IDC_MAIN_SCALE_SPIN, UDM_SETPOS32, 0, position);
}

// The scale typed into the edit, when it loses the focus; the spin shows a scale the rule changed.
void TakeScale(const MainPage& page) {
  BOOL read = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(page.window, IDC_MAIN_SCALE, &read, TRUE));
  const int scale = ScaleFromTyped(typed);
  if (scale != typed) SetSpin(page.window, scale);
  page.record.zoomScale = static_cast<BYTE>(scale);
  MarkChanged(page.window);
}

void ToggleZoom(const MainPage& page) {
  MarkChanged(page.window);
  if (IsChecked(page.window, IDC_MAIN_ZOOM)) {
    EnableScale(page.window, true);
    ForceAsGraphics(page);
    page.record.zoomEnabled = 1;
    return;
  }
  page.record.zoomEnabled = 0;
  if (page.record.rotate180 == 0 && page.record.watermarkMode == 0) EnableAsGraphics(page.window, true);
  EnableScale(page.window, false);
}

void ChooseRotation(const MainPage& page, bool rotated) {
  if (rotated) {
    ForceAsGraphics(page);
    page.record.rotate180 = 1;
  } else {
    page.record.rotate180 = 0;
    if (page.record.zoomEnabled == 0 && page.record.watermarkMode == 0) EnableAsGraphics(page.window, true);
  }
  MarkChanged(page.window);
}

// The opening shows rotation and scale first, then (after the driver log) zoom and print as graphics.
void ShowLayoutSettings(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, record.rotate180 == 1 ? IDC_MAIN_ROTATE_180 : IDC_MAIN_ROTATE_NORMAL, true);
  SendDlgItemMessageW(window, IDC_MAIN_SCALE, EM_LIMITTEXT, kScaleDigits, 0);
  SendDlgItemMessageW(window, IDC_MAIN_SCALE_SPIN, UDM_SETRANGE32, kScaleMin, kScaleMax);
  SetSpin(window, record.zoomScale);
}

void ShowZoomAndAsGraphics(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, IDC_MAIN_ZOOM, record.zoomEnabled != 0);
  EnableScale(window, record.zoomEnabled != 0);
  ShowAsGraphics(window, record.printAsGraphics != 0);
  EnableAsGraphics(window, NothingForcesGraphics(record));
}

// PSN_SETACTIVE's part: print as graphics locked while zoom, rotation or a watermark is on.
void RefreshAsGraphicsLock(const MainPage& page) {
  if (!NothingForcesGraphics(page.record)) {
    EnableAsGraphics(page.window, false);
    ShowAsGraphics(page.window, true);
    return;
  }
  EnableAsGraphics(page.window, true);
  if (Plugin().watermarkCleared) {
    ShowAsGraphics(page.window, false);
    Plugin().watermarkCleared = false;
  }
}

bool HandleLayoutCommand(const MainPage& page, int id, int code) {
  switch (id) {
    case IDC_MAIN_SCALE:
      if (code == EN_KILLFOCUS) TakeScale(page);
      return true;
    case IDC_MAIN_SCALE_SPIN:
      page.record.zoomScale =
          static_cast<BYTE>(SendDlgItemMessageW(page.window, IDC_MAIN_SCALE_SPIN, UDM_GETPOS32, 0, 0));
      MarkChanged(page.window);
      return true;
    case IDC_MAIN_AS_GRAPHICS_YES:
    case IDC_MAIN_AS_GRAPHICS_NO:
      page.record.printAsGraphics = id == IDC_MAIN_AS_GRAPHICS_YES ? 1 : 0;
      MarkChanged(page.window);
      return true;
    case IDC_MAIN_ROTATE_NORMAL:
    case IDC_MAIN_ROTATE_180:
      ChooseRotation(page, id == IDC_MAIN_ROTATE_180);
      return true;
    case IDC_MAIN_ZOOM:
      if (code == BN_CLICKED) ToggleZoom(page);
      return true;
    default:
      return false;
  }
}

// Driver log ---------------------------------------------------------------------------------------------

void EnableLogControls(HWND window, bool enable) {
  EnableControls(window,
                 {IDC_MAIN_LOG_FOLDER, IDC_MAIN_LOG_BROWSE, IDC_MAIN_LOG_VIEWER, IDC_MAIN_LOG_PRN, IDC_MAIN_LOG_BMP,
                  IDC_MAIN_LOG_JPEG},
                 enable);
}

void ToggleLog(const MainPage& page) {
  MarkChanged(page.window);
  const bool on = IsChecked(page.window, IDC_MAIN_LOG);
  SetChecked(page.window, IDC_MAIN_LOG_PRN, on);
  if (!on) {
    SetChecked(page.window, IDC_MAIN_LOG_BMP, false);
    SetChecked(page.window, IDC_MAIN_LOG_JPEG, false);
  }
  EnableLogControls(page.window, on);
  page.record.logEnabled = on ? 1 : 0;
  page.record.logPrnFiles = on ? 1 : 0;
  page.record.logBmpFiles = 0;
  page.record.logJpegFiles = 0;
}

BYTE& KindOfFiles(const MainPage& page, int id) {
  if (id == IDC_MAIN_LOG_PRN) return page.record.logPrnFiles;
  return id == IDC_MAIN_LOG_BMP ? page.record.logBmpFiles : page.record.logJpegFiles;
}

struct ItemListFree {
  void operator()(void* list) const { CoTaskMemFree(list); }
};

void BrowseForFolder(const MainPage& page) {
  const ShellFolderFunctions& shell = Plugin().shell;
  if (!shell.browseForFolder) return;
  MarkChanged(page.window);
  WCHAR displayName[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = page.window;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = u"";
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  const std::unique_ptr<void, ItemListFree> chosen(shell.browseForFolder(&browse));
  WCHAR path[MAX_PATH] = {};
  if (!chosen || !shell.getPathFromIdList ||
      !shell.getPathFromIdList(static_cast<PCIDLIST_ABSOLUTE>(chosen.get()), path))
    return;
  SetDlgItemTextW(page.window, IDC_MAIN_LOG_FOLDER, path);
  StoreText(page.record.logFolder, path);
}

void StartViewer(const MainPage& page) {
  const std::u16string program = ViewerProgram();
  const std::u16string parameters = ViewerArguments(page.record);
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(page.window, u"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
  if (started == SE_ERR_FNF && !IsWindows2000())
    ShowMessage(page.window, Message(MessageText::layoutViewer), Message(MessageText::error), MB_OK);
}

void ShowLogSettings(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, IDC_MAIN_LOG, record.logEnabled != 0);
  if (record.logEnabled != 0)
    EnableControls(window, {IDC_MAIN_LOG_FOLDER, IDC_MAIN_LOG_BROWSE, IDC_MAIN_LOG_VIEWER}, true);
  else
    EnableLogControls(window, false);
  SendDlgItemMessageW(window, IDC_MAIN_LOG_FOLDER, EM_SETREADONLY, TRUE, 0);
  SetDlgItemTextW(window, IDC_MAIN_LOG_FOLDER, std::u16string(StoredText(record.logFolder)).c_str());
  SetChecked(window, IDC_MAIN_LOG_PRN, record.logPrnFiles != 0);
  SetChecked(window, IDC_MAIN_LOG_BMP, record.logBmpFiles != 0);
  SetChecked(window, IDC_MAIN_LOG_JPEG, record.logJpegFiles != 0);
}

bool HandleLogCommand(const MainPage& page, int id, int code) {
  switch (id) {
    case IDC_MAIN_LOG:
      if (code == BN_CLICKED) ToggleLog(page);
      return true;
    case IDC_MAIN_LOG_BROWSE:
      if (code == BN_CLICKED) BrowseForFolder(page);
      return true;
    case IDC_MAIN_LOG_VIEWER:
      if (code == BN_CLICKED) StartViewer(page);
      return true;
    case IDC_MAIN_LOG_PRN:
    case IDC_MAIN_LOG_BMP:
    case IDC_MAIN_LOG_JPEG:
      if (code != BN_CLICKED) return true;
      MarkChanged(page.window);
      KindOfFiles(page, id) = IsChecked(page.window, id) ? 1 : 0;
      return true;
    default:
      return false;
  }
}

// Paper and language lists ------------------------------------------------------------------------------

constexpr DWORD kPaperNameCapacity = 32;

void SelectBeginningWith(HWND list, LPCWSTR text) {
  SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}

// The form values in order, so a list index is the option's value index; the stored paper name, else the
// host's selection, chosen.
void FillPaperList(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const std::vector<OPTITEM*> forms = FormItems(page.sheet);
  for (const OPTITEM* form : forms) {
    if (!form->pOptType || !form->pOptType->pOptParam) continue;
    for (WORD value = 0; value < form->pOptType->Count; ++value)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(form->pOptType->pOptParam[value].pData));
  }
  const std::u16string stored(StoredText(page.record.paperSizeName));
  if (!stored.empty()) {
    SelectBeginningWith(list, stored.c_str());
    return;
  }
  for (const OPTITEM* form : forms)
    if (LPCWSTR text = FormSelectionText(*form)) SelectBeginningWith(list, text);
}

// Selects, for each form item, the first paper that begins with the text of the item's selection.
void SelectHostPapers(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  for (const OPTITEM* form : FormItems(page.sheet))
    if (LPCWSTR text = FormSelectionText(*form)) SelectBeginningWith(list, text);
}

// The list's selection into each form item (the host is told) and into paperSizeName.
void StorePaperChoice(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (chosen >= 0) {
    const POEMCUIPPARAM host = page.sheet.cuiParam;
    for (OPTITEM* form : FormItems(page.sheet)) {
      form->Sel = static_cast<LONG>(chosen);
      form->Flags |= OPTIF_CHANGED;
      if (page.sheet.hostUi) page.sheet.hostUi->DrvUpdateUISetting(host->poemuiobj, form, 0, OEMCUIP_DOCPROP);
    }
  }
  static_assert(sizeof(page.record.paperSizeName) / sizeof(WCHAR) == kPaperNameCapacity);
  StoreText(page.record.paperSizeName, ComboEntryText(list, chosen));
}

// The languages of the list file, the follow-the-system entry last; the current language selected (by
// its follow-the-system name while the first-run flag says so).
void FillLanguageList(HWND combo) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const auto& entries = Languages();
  for (const LanguageEntry& entry : entries)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.displayName.c_str()));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Plugin().systemLanguageName.c_str()));
  const std::u16string_view current = Plugin().currentLanguageFile.view();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].fileName.view() != current) continue;
    if (FirstRunText().find(u"TRUE") != std::u16string::npos) {
      const LRESULT found = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entries[i].systemName.c_str()));
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    } else {
      SendMessageW(combo, CB_SETCURSEL, i, 0);
    }
    return;
  }
}

// A new choice in the paper list (stored at once) or the language list (applied with the sheet).
bool HandleListCommand(const MainPage& page, int id, int code) {
  if (id == IDC_MAIN_PAPER) {
    if (code != CBN_SELCHANGE) return true;
    StorePaperChoice(page);
    MarkChanged(page.window);
    return true;
  }
  if (id == IDC_MAIN_LANGUAGE) {
    if (code == CBN_SELCHANGE) MarkChanged(page.window);
    return true;
  }
  return false;
}

// The dialog ---------------------------------------------------------------------------------------------

void OpenPage(HWND window, const PROPSHEETPAGEW& description) {
  PrepareLanguageList();
  auto* sheet = reinterpret_cast<DocSheetContext*>(description.lParam);
  KeepPageState(window, sheet);
  if (sheet && sheet->cuiParam && sheet->cuiParam->pPrinterName)
    Plugin().printerNamePattern.assign(sheet->cuiParam->pPrinterName);
  SetMainControlTexts(window);
  FillLanguageList(GetDlgItem(window, IDC_MAIN_LANGUAGE));
  if (const auto page = MainPageOf(window)) {
    FillPaperList(*page);
    ShowLayoutSettings(*page);
    ShowLogSettings(*page);
    ShowZoomAndAsGraphics(*page);
  }
  AttachMainTooltips(window);
}

void Repaint(HWND window) {
  ReloadMainTexts();
  SetMainControlTexts(window);
  if (const auto page = MainPageOf(window)) RelabelDensity(page->sheet);
}

// Applying stores the rotation and the paper, reports the result to the host, writes the language choice
// and retitles the sheets.
void Apply(const MainPage& page) {
  if (IsChecked(page.window, IDC_MAIN_ROTATE_NORMAL)) page.record.rotate180 = 0;
  if (IsChecked(page.window, IDC_MAIN_ROTATE_180)) page.record.rotate180 = 1;
  StorePaperChoice(page);
  ReportPageApplied(page.sheet);
  MarkUnchanged(page.window);
  WriteLanguageChoice(SelectedEntry(page.window, IDC_MAIN_LANGUAGE));
  RetitleSheets(page.window);
  RedrawWindow(page.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Showing the page again: the print-as-graphics lock and the host's paper choice may have changed on other
// pages.
INT_PTR HandleNotification(const MainPage& page, const NMHDR& header) {
  switch (header.code) {
    case PSN_SETACTIVE:
      RefreshAsGraphicsLock(page);
      SelectHostPapers(page);
      return Answer(page.window, 0);
    case PSN_KILLACTIVE:
      return Answer(page.window, FALSE);
    case PSN_APPLY:
      Apply(page);
      return Answer(page.window, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

}  // namespace

TextSection& MainTexts() {
  static TextSection section(u"LAYOUT", kLayoutKeys);
  return section;
}

void LoadMainTexts() {
  MainTexts().Load();
  LoadCheckLogTip(kCheckLogTipAtStart);
}

LPCWSTR MainPageTitle() {
  return MainTexts()[kLayoutForm];
}

INT_PTR CALLBACK MainPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(window, *reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      Repaint(window);
      return FALSE;
    case WM_COMMAND: {
      const auto page = MainPageOf(window);
      if (!page) return FALSE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      const bool handled = HandleListCommand(*page, id, code) || HandleLayoutCommand(*page, id, code) ||
                           HandleLogCommand(*page, id, code);
      return handled ? TRUE : FALSE;
    }
    case WM_NOTIFY: {
      const auto page = MainPageOf(window);
      return page ? HandleNotification(*page, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    }
    default:
      return FALSE;
  }
}
