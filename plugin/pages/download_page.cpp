// The Download page: its parts, in order: the texts of section "DOWNLOAD"; the logo list; the preview box;
// the opening; the type, halftone and trackbar controls; Add and Delete; the file download, Download all
// and Clear All Logos; and the dialog procedure with the sheet's notifications. The preview files beside
// the pictures last from a conversion to the next change of type, Delete, Apply or cancel.
#include "pages/download_page.h"

#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commctrl.h"
#include "commdlg.h"
#include "core/plugin_state.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "fileapi.h"
#include "handleapi.h"
#include "imaging/logo_picture.h"
#include "pages/dialog_support.h"
#include "pages/download_page_model.h"
#include "printing/download_jobs.h"
#include "prsht.h"
#include "text/message_texts.h"
#include "text/text_lookup.h"
#include "text/tooltips.h"
#include "wingdi.h"
#include "winuser.h"
#include "winuser_gdi.h"

namespace {

// One open Download page.
struct DownloadPage {
  // The dialog this state belongs to; it is also the key under which the state sits in DWLP_USER.
  HWND window = nullptr;
  // The context carried in the PROPSHEETPAGE's lParam; it stays nullptr when the page opens
  // without one, and every use checks for that.
  DeviceSheetContext* sheet = nullptr;
  HBITMAP shown = nullptr;  // the picture the preview box shows; nullptr shows the empty box
  bool quiet = true;        // set while the page fills its own controls

  // The page owns at most one loaded bitmap at a time, because ShowPicture deletes the old one
  // before loading the next; this frees whichever one is left.
  ~DownloadPage() {
    if (shown) DeleteObject(shown);
  }
};

// Texts --------------------------------------------------------------------------------------------------

enum DownloadKey : std::size_t {
  // The order must match kDownloadKeys, since each enumerator is used as an index into that table.
  kForm,
  kFileGroup,
  kFileInfo,
  kBrowse,
  kSendFile,
  kLogoGroup,
  kPreviewGroup,
  kHalftoneGroup,
  kAdjustGroup,
  kOriginal,
  kMono,
  kGray,
  kNone,
  kDitherM3,
  kDitherM4,
  kDiffuse,
  kContrast,
  kBrightness,
  kAdd,
  kDelete,
  kDownloadAll,
  kClearAll,
  kNotice,
  kColumnId,
  kColumnName,
  kColumnPath,
  kBrowseTitle,
  kTipFilePath,
  kTipBrowse,
  kTipSendFile,
  kTipList,
  kTipOriginal,
  kTipMono,
  kTipGray,
  kTipNone,
  kTipDitherM3,
  kTipDitherM4,
  kTipDiffuse,
  kTipContrast,
  kTipBrightness,
  kTipAdd,
  kTipDelete,
  kTipDownloadAll,
  kTipClearAll,
  kKeyCount
};

// Unit capacities given with each key when the section's texts are loaded; tooltips get the most
// room because their texts are the longest.
constexpr DWORD kLabelCapacity = 20;
constexpr DWORD kGroupCapacity = 50;
constexpr DWORD kNoticeCapacity = 256;
constexpr DWORD kTipCapacity = 1024;

constexpr TextKey kDownloadKeys[] = {
    {u"RC_DOWNLOADFORM", u"Download", kLabelCapacity},
    {u"RC_STATIC_FWDOWNLOAD", u"File Download", kLabelCapacity},
    {u"RC_STATIC_DOWN_INFO",
     u"You can select various files to download to the printer, such as firmware files,font files", kNoticeCapacity},
    {u"RC_BROWSE_FIREWARE", u"Browse", kLabelCapacity},
    {u"RC_DOWNLOAD_FIREWARE", u"Download", kLabelCapacity},
    {u"RC_STATIC_LOGODOWNLOAD", u"Logo Download", kLabelCapacity},
    {u"RC_STATIC_PREVIEW", u"Preview", kLabelCapacity},
    {u"RC_STATIC_HALFTONE", u"HalfTone", kLabelCapacity},
    {u"RC_STATIC_CONANDBRIGHT", u"Contrast and Brightness", kGroupCapacity},
    {u"RC_ORIGINAL", u"Original", kLabelCapacity},
    {u"RC_MONO", u"Transformation", kLabelCapacity},
    {u"RC_GRAY", u"Gray", kLabelCapacity},
    {u"RC_NONE", u"None", kLabelCapacity},
    {u"RC_DITHERM3", u"Dither M3", kLabelCapacity},
    {u"RC_DITHERM4", u"Dither M4", kLabelCapacity},
    {u"RC_DIFFUSE", u"Error Diffuse", kLabelCapacity},
    {u"RC_STATIC_CONTRA", u"Contrast:", kLabelCapacity},
    {u"RC_STATIC_BRIGHT", u"Brightness:", kLabelCapacity},
    {u"RC_LOGO_ADD", u"Add", kLabelCapacity},
    {u"RC_LOGO_DELETE", u"Delete", kLabelCapacity},
    {u"RC_LOGO_DOWNLOAD", u"Download all", kLabelCapacity},
    {u"RC_LOGO_CLEARALLLOGOS", u"Clear All Logos", kLabelCapacity},
    {u"RC_STATIC_DOWNOWNLOAD_NOTICE", u"Notice: Select the type of the logos before downloading.", kNoticeCapacity},
    {u"RC_LOGOID", u"ID", kLabelCapacity},
    {u"RC_LOGONAME", u"Name", kLabelCapacity},
    {u"RC_LOGOPATH", u"Path", kLabelCapacity},
    {u"RC_BROWSEBOX", u"Open", kLabelCapacity},
    {u"CTEXT_EDIT_FIREWARE", u"Select the path of file that needs to be downloaded to printer.", kTipCapacity},
    {u"CTEXT_BROWSE_FIREWARE", u"Select the path of file that needs to be downloaded to printer.", kTipCapacity},
    {u"CTEXT_DOWNLOAD_FIREWARE", u"Download the selected file to printer.", kTipCapacity},
    {u"CTEXT_LIST_LOGO",
     u"List displays the Logo that will be downloaded to printer. Select one of the Logo, and the function in image "
     u"edit area will be enabled, then you can edit the Logo according to different demands. Attention: the Logo "
     u"should be edit in the same format, if you edit one of the Logo, then the format of other Logos in the list "
     u"will also be edited.",
     kTipCapacity},
    {u"CTEXT_ORIGINAL",
     u"Provide preview of original logo image. Printer can receive Mono or gray scale logo, please select your "
     u"needed image format before downloading.",
     kTipCapacity},
    {u"CTEXT_MONO",
     u"Transform the Logo image type to be Mono image. If the original logo is chromatic, you can adjust the "
     u"half-tone, contrast and brightness.",
     kTipCapacity},
    {u"CTEXT_GRAY",
     u"Transform the Logo image type to be gray scale image. After selecting the gray scale image type, you can "
     u"adjust the contrast and brightness.",
     kTipCapacity},
    {u"CTEXT_NONE",
     u"Specify the dithering algorithm to be \u201Cno dithering\u201D. Image will display different dot matrix effect "
     u"according to different dithering algorithm selected.",
     kTipCapacity},
    {u"CTEXT_DITHERM3",
     u"Specify the dithering algorithm to be \u201Cdithering M3\u201D. Image will display different dot matrix effect "
     u"according to different dithering algorithm selected.",
     kTipCapacity},
    {u"CTEXT_DITHERM4",
     u"Specify the dithering algorithm to be \u201Cdithering M4\u201D. Image will display different dot matrix effect "
     u"according to different dithering algorithm selected.",
     kTipCapacity},
    {u"CTEXT_DIFFUSE",
     u"Specify the dithering algorithm to be \u201Cerror diffusion\u201D. Image will display different dot matrix "
     u"effect according to different dithering algorithm selected.",
     kTipCapacity},
    {u"CTEXT_SLIDER_CONTRAST",
     u"Set the image contrast. You can change the image contrast via dragging this slider, contrast is reduced if "
     u"drag this slider to left and contrast is increased if drag this slider to right.",
     kTipCapacity},
    {u"CTEXT_SLIDER_BRIGHTNESS",
     u"Set the image brightness. You can change the image brightness via dragging this slider, brightness is "
     u"dimming if drag this slider to left and brightness is brightened if drag this slider to right.",
     kTipCapacity},
    {u"CTEXT_LOGO_ADD", u"Add one Logo to the list.", kTipCapacity},
    {u"CTEXT_LOGO_DELETE", u"Delete one Logo from the list.", kTipCapacity},
    {u"CTEXT_LOGO_DOWNLOAD",
     u"Download the Logo in the list to printer. All Logos in the printer will be cleared before downloading this "
     u"Logo, and all the Logo in the list will be downloaded to the printer in sequence. These Logos will not be "
     u"cleared after printer is reset or powered off.",
     kTipCapacity},
    {u"CTEXT_LOGO_CLEARALLLOGOS", u"Clear all the Logos in printer.", kTipCapacity},
};
// This catches only a difference in count. Two entries swapped in either list would still compile
// and give the wrong text.
static_assert(std::size(kDownloadKeys) == kKeyCount);

// Control id to text index, applied at opening and again on every repaint, so a change of language
// file reaches the page.
constexpr ControlText kCaptions[] = {
    {IDC_DOWNLOAD_FILE_GROUP, kFileGroup},
    {IDC_DOWNLOAD_FILE_INFO, kFileInfo},
    {IDC_DOWNLOAD_FILE_BROWSE, kBrowse},
    {IDC_DOWNLOAD_FILE_SEND, kSendFile},
    {IDC_DOWNLOAD_LOGO_GROUP, kLogoGroup},
    {IDC_DOWNLOAD_MODE_GROUP, kPreviewGroup},
    {IDC_DOWNLOAD_HALFTONE_GROUP, kHalftoneGroup},
    {IDC_DOWNLOAD_ADJUST_GROUP, kAdjustGroup},
    {IDC_DOWNLOAD_ORIGINAL, kOriginal},
    {IDC_DOWNLOAD_MONO, kMono},
    {IDC_DOWNLOAD_GRAY, kGray},
    {IDC_DOWNLOAD_NONE, kNone},
    {IDC_DOWNLOAD_DITHER_M3, kDitherM3},
    {IDC_DOWNLOAD_DITHER_M4, kDitherM4},
    {IDC_DOWNLOAD_DIFFUSE, kDiffuse},
    {IDC_DOWNLOAD_CONTRAST_LABEL, kContrast},
    {IDC_DOWNLOAD_BRIGHTNESS_LABEL, kBrightness},
    {IDC_DOWNLOAD_ADD, kAdd},
    {IDC_DOWNLOAD_DELETE, kDelete},
    {IDC_DOWNLOAD_ALL, kDownloadAll},
    {IDC_DOWNLOAD_CLEAR, kClearAll},
    {IDC_DOWNLOAD_NOTICE, kNotice},
};

// Tooltips are attached once at opening. The path edit and the two trackbars get a tip but no
// caption.
constexpr ControlText kTooltips[] = {
    {IDC_DOWNLOAD_FILE_PATH, kTipFilePath},
    {IDC_DOWNLOAD_FILE_BROWSE, kTipBrowse},
    {IDC_DOWNLOAD_FILE_SEND, kTipSendFile},
    {IDC_DOWNLOAD_LOGO_LIST, kTipList},
    {IDC_DOWNLOAD_ORIGINAL, kTipOriginal},
    {IDC_DOWNLOAD_MONO, kTipMono},
    {IDC_DOWNLOAD_GRAY, kTipGray},
    {IDC_DOWNLOAD_NONE, kTipNone},
    {IDC_DOWNLOAD_DITHER_M3, kTipDitherM3},
    {IDC_DOWNLOAD_DITHER_M4, kTipDitherM4},
    {IDC_DOWNLOAD_DIFFUSE, kTipDiffuse},
    {IDC_DOWNLOAD_CONTRAST, kTipContrast},
    {IDC_DOWNLOAD_BRIGHTNESS, kTipBrightness},
    {IDC_DOWNLOAD_ADD, kTipAdd},
    {IDC_DOWNLOAD_DELETE, kTipDelete},
    {IDC_DOWNLOAD_ALL, kTipDownloadAll},
    {IDC_DOWNLOAD_CLEAR, kTipClearAll},
};

// A radio's position in kModeRadios equals its LogoMode value, and in kMethodRadios equals its
// halftone method; CheckMode and CheckMethod compare the position with the value.
constexpr int kModeRadios[] = {IDC_DOWNLOAD_ORIGINAL, IDC_DOWNLOAD_MONO, IDC_DOWNLOAD_GRAY};
constexpr int kMethodRadios[] = {IDC_DOWNLOAD_NONE, IDC_DOWNLOAD_DITHER_M3, IDC_DOWNLOAD_DITHER_M4,
                                 IDC_DOWNLOAD_DIFFUSE};
constexpr int kTrackbars[] = {IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS};

// A number as "%d" shows it.
std::u16string DecimalText(int value) {
  // The ASCII digits are widened one by one, so -5 gives u"-5".
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

void ShowError(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::error), MB_OK | MB_ICONERROR);
}

// The logo list --------------------------------------------------------------------------------------------

constexpr int kColumnWidths[] = {40, 150, 300};
// The path column holds the picture's full path; every row lookup of a picture reads it from
// there.
constexpr std::size_t kColumnTitles[] = {kColumnId, kColumnName, kColumnPath};
constexpr int kPathColumn = 2;
// Each cell read goes through a fixed buffer of 520 units.
constexpr int kCellCapacity = 520;

HWND ListOf(HWND page) {
  return GetDlgItem(page, IDC_DOWNLOAD_LOGO_LIST);
}

int RowCount(HWND page) {
  return static_cast<int>(SendMessageW(ListOf(page), LVM_GETITEMCOUNT, 0, 0));
}

// The selected row, or -1.
int SelectedRow(HWND page) {
  // A start of -1 makes the search begin before the first row, so the result is the lowest
  // selected row.
  return static_cast<int>(SendMessageW(ListOf(page), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::u16string CellText(HWND page, int row, int column) {
  std::array<WCHAR, kCellCapacity> text{};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = kCellCapacity;
  SendMessageW(ListOf(page), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // The buffer is zero-filled and the list view terminates what it copies, so the text ends at the
  // first zero.
  return std::u16string(text.data());
}

void SetCell(HWND page, int row, int column, const std::u16string& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<WCHAR*>(text.c_str());
  SendMessageW(ListOf(page), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The pictures of the rows, in list order.
std::vector<std::u16string> RowPaths(HWND page) {
  std::vector<std::u16string> paths;
  // The row count is read once, before the loop.
  for (int row = 0, rows = RowCount(page); row < rows; ++row) paths.push_back(CellText(page, row, kPathColumn));
  return paths;
}

void AppendRow(HWND page, const std::u16string& name, const std::u16string& path) {
  // The new row goes at the end. Its shown id is one more than the old count, so with 3 rows the
  // new one is shown as "4".
  const int row = RowCount(page);
  std::u16string id = DecimalText(row + 1);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = id.data();
  // LVM_INSERTITEM sets only the first column's text, so the name and path cells are set after the
  // row exists.
  SendMessageW(ListOf(page), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  SetCell(page, row, 1, name);
  SetCell(page, row, kPathColumn, path);
}

void RenumberRows(HWND page) {
  // After a delete the ids close up: deleting the second of four rows leaves ids 1, 2, 3.
  for (int row = 0, rows = RowCount(page); row < rows; ++row) SetCell(page, row, 0, DecimalText(row + 1));
}

// With `insert` the three columns are created with their widths; otherwise only their titles are
// replaced, so widths the person dragged are kept.
void SetColumnTitles(HWND page, bool insert) {
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.cx = kColumnWidths[column];
    info.iSubItem = column;
    info.pszText = const_cast<WCHAR*>(DownloadTexts()[kColumnTitles[column]]);
    if (insert) {
      SendMessageW(ListOf(page), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
    } else {
      // The mask is narrowed here so LVM_SETCOLUMN changes the title and nothing else.
      info.mask = LVCF_TEXT;
      SendMessageW(ListOf(page), LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
    }
  }
}

void DeleteAllPreviews(HWND page) {
  // Every row's preview file is removed, whatever the type chosen.
  for (const std::u16string& path : RowPaths(page)) DeletePreviewFile(path);
}

// The preview box ------------------------------------------------------------------------------------------

void ShowPicture(DownloadPage& page, const std::u16string& path) {
  // An empty path, or a file LoadImageW cannot read, leaves `shown` null, and the box is then
  // drawn empty.
  if (page.shown) DeleteObject(page.shown);
  page.shown = path.empty()
                   ? nullptr
                   : static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // Only the preview control is invalidated; its WM_DRAWITEM paints the whole rectangle, so the
  // background is not erased first.
  InvalidateRect(GetDlgItem(page.window, IDC_DOWNLOAD_PREVIEW), nullptr, FALSE);
}

// The picture stretched over the whole box, its proportions not kept; the empty box in the highlight-text
// colour.
void DrawPreview(const DownloadPage& page, const DRAWITEMSTRUCT& item) {
  if (!page.shown) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_HIGHLIGHTTEXT));
    return;
  }
  // The bitmap's own size is the source rectangle, so a 100x50 picture in a 200x200 box is
  // stretched twice as wide and four times as tall.
  BITMAP size{};
  GetObjectW(page.shown, sizeof size, &size);
  const HDC picture = CreateCompatibleDC(item.hDC);
  const HGDIOBJ previous = SelectObject(picture, page.shown);
  // COLORONCOLOR drops pixels when shrinking instead of blending them. The DC's earlier mode is
  // put back afterwards.
  const int mode = SetStretchBltMode(item.hDC, COLORONCOLOR);
  StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
             item.rcItem.bottom - item.rcItem.top, picture, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  SetStretchBltMode(item.hDC, mode);
  // The earlier bitmap is selected back before DeleteDC so `shown` is no longer held by the memory
  // DC and can be deleted later.
  SelectObject(picture, previous);
  DeleteDC(picture);
}

void ApplyRowControls(HWND page, RowPreview::Controls controls) {
  using Controls = RowPreview::Controls;
  // `unchanged` leaves the controls as they are. `all` enables methods and trackbars, `none`
  // disables both, and any other value enables only the trackbars.
  if (controls == Controls::unchanged) return;
  EnableControls(page, kMethodRadios, controls == Controls::all);
  EnableControls(page, kTrackbars, controls != Controls::none);
}

// The repaint: the texts read again, and the selected row's preview written and shown.
void Refresh(DownloadPage& page) {
  // Reloading the language path and the texts on every repaint is what brings a language change
  // onto an open page.
  RefreshLanguagePath();
  LoadDownloadTexts();
  SetControlTexts(page.window, DownloadTexts(), kCaptions);
  SetColumnTitles(page.window, false);
  const int row = SelectedRow(page.window);
  // With no selected row the box is emptied and the row controls are left as they are.
  if (row < 0) return ShowPicture(page, {});
  const auto& state = DownloadState();
  // The logo settings are kept in list order, so the selected row's index picks its settings
  // directly.
  const RowPreview preview =
      PreviewRow(CellText(page.window, row, kPathColumn), state.mode, state.logos[static_cast<std::size_t>(row)]);
  ApplyRowControls(page.window, preview.controls);
  ShowPicture(page, preview.shown);
}

void AskRepaint(const DownloadPage& page) {
  // RDW_UPDATENOW paints at once, so the WM_PAINT that leads to Refresh runs before this call
  // returns.
  RedrawWindow(page.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Opening --------------------------------------------------------------------------------------------------

constexpr int kAdjustMin = -100;
constexpr int kAdjustMax = 100;
constexpr int kAdjustPage = 20;

void ShowAdjustments(HWND page, int contrast, int brightness) {
  SetSliderPosition(page, IDC_DOWNLOAD_CONTRAST, contrast);
  SetSliderPosition(page, IDC_DOWNLOAD_BRIGHTNESS, brightness);
  SetDlgItemTextW(page, IDC_DOWNLOAD_CONTRAST_VALUE, DecimalText(contrast).c_str());
  // The number labels beside the sliders are always written together with the positions, so the
  // two never disagree.
  SetDlgItemTextW(page, IDC_DOWNLOAD_BRIGHTNESS_VALUE, DecimalText(brightness).c_str());
}

void CheckMethod(HWND page, int method) {
  // Exactly the radio whose position equals `method` is checked; a value outside 0 to 3 leaves all
  // four unchecked.
  for (int i = 0; i < static_cast<int>(std::size(kMethodRadios)); ++i) SetChecked(page, kMethodRadios[i], i == method);
}

void CheckMode(HWND page, LogoMode mode) {
  for (int i = 0; i < static_cast<int>(std::size(kModeRadios)); ++i) SetChecked(page, kModeRadios[i], i == mode);
}

void SetUpTrackbars(HWND page) {
  for (int id : kTrackbars) {
    SendDlgItemMessageW(page, id, TBM_SETRANGE, TRUE, MAKELPARAM(kAdjustMin, kAdjustMax));
    SendDlgItemMessageW(page, id, TBM_SETPAGESIZE, 0, kAdjustPage);
    SendDlgItemMessageW(page, id, TBM_SETLINESIZE, 0, 1);
  }
  // Both sliders start at 0, the middle of the range.
  ShowAdjustments(page, 0, 0);
}

void AttachDownloadTooltips(HWND page) {
  // The tooltip window is attached before the controls are subclassed to show their tips.
  AttachTooltip(page);
  for (const ControlText& tip : kTooltips)
    SubclassForTooltip(GetDlgItem(page, tip.controlId), DownloadTexts()[tip.text]);
}

void InitializeDownloadPage(DownloadPage& page) {
  const HWND window = page.window;
  SetControlTexts(window, DownloadTexts(), kCaptions);
  // Send stays disabled until a file is chosen; BrowseForFile enables it.
  EnableControls(window, {IDC_DOWNLOAD_FILE_BROWSE}, true);
  EnableControls(window, {IDC_DOWNLOAD_FILE_SEND}, false);
  // The list and the process's type are reset, so each opening starts with an empty list in
  // Original.
  SendMessageW(ListOf(window), LVM_DELETEALLITEMS, 0, 0);
  SetColumnTitles(window, true);
  SendMessageW(ListOf(window), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  CheckMode(window, kLogoOriginal);
  CheckMethod(window, kHalftoneNone);
  DownloadState().mode = kLogoOriginal;
  SetUpTrackbars(window);
  // Download all stays disabled until a converted type is chosen with rows present, because
  // Original cannot be downloaded.
  EnableControls(window, {IDC_DOWNLOAD_ALL}, false);
  AttachDownloadTooltips(window);
}

// The type, the halftone and the trackbars ------------------------------------------------------------------

// The type radios are usable while the list has a selected row.
void EnableModeRadios(HWND page) {
  EnableControls(page, kModeRadios, RowCount(page) > 0 && SelectedRow(page) >= 0);
}

void OnListClicked(DownloadPage& page) {
  // The repaint comes first, so the selected row's preview is written and shown before its
  // settings are copied into the controls.
  AskRepaint(page);
  const int row = SelectedRow(page.window);
  EnableModeRadios(page.window);
  // A click on empty space leaves the sliders and method radios as they were.
  if (RowCount(page.window) == 0 || row < 0) return;
  const LogoSettings& settings = DownloadState().logos[static_cast<std::size_t>(row)];
  ShowAdjustments(page.window, settings.contrast, settings.brightness);
  CheckMethod(page.window, settings.method);
}

void ChooseOriginal(DownloadPage& page) {
  // Original cannot be downloaded; DownloadAll also returns at once in this type.
  EnableControls(page.window, {IDC_DOWNLOAD_ALL}, false);
  auto& state = DownloadState();
  state.mode = kLogoOriginal;
  if (RowCount(page.window) > 0 && SelectedRow(page.window) >= 0) {
    // With a row selected, every row's settings go back to their defaults, not only the selected
    // one.
    state.logos.fill(LogoSettings{});
    ShowAdjustments(page.window, 0, 0);
    CheckMethod(page.window, kHalftoneNone);
  }
  AskRepaint(page);
}

// Transformation or Gray: the old previews go, and with a row selected every row gets its new preview.
void ChooseConverted(DownloadPage& page, LogoMode mode) {
  // The previews are removed before the type changes, while they still belong to the old type.
  DeleteAllPreviews(page.window);
  auto& state = DownloadState();
  state.mode = mode;
  // Download all becomes usable only when there is at least one row to send.
  if (RowCount(page.window) > 0) EnableControls(page.window, {IDC_DOWNLOAD_ALL}, true);
  if (SelectedRow(page.window) >= 0) {
    // ResetPreviews is given every row path, so all rows get previews of the new type, together
    // with the settings kept for each.
    ResetPreviews(RowPaths(page.window), mode, state.logos);
    ShowAdjustments(page.window, 0, 0);
    // The radio shows the default method of the new type, matching the settings just reset.
    CheckMethod(page.window, NewLogoSettings(mode).method);
  }
  AskRepaint(page);
}

void ChooseMethod(DownloadPage& page, int method) {
  const int row = SelectedRow(page.window);
  if (row < 0) return;
  // The halftone choice is stored for the selected row only; the repaint then builds that row's
  // preview with it.
  DownloadState().logos[static_cast<std::size_t>(row)].method = method;
  AskRepaint(page);
}

// A trackbar moved (or released, `released`): the selected row takes both positions.
void OnTrackbar(DownloadPage& page, bool released) {
  const int row = SelectedRow(page.window);
  if (row < 0) return;
  // Both positions are read whichever slider moved, so the row always holds the pair as shown.
  const int contrast = SliderPosition(page.window, IDC_DOWNLOAD_CONTRAST);
  const int brightness = SliderPosition(page.window, IDC_DOWNLOAD_BRIGHTNESS);
  SetDlgItemTextW(page.window, IDC_DOWNLOAD_CONTRAST_VALUE, DecimalText(contrast).c_str());
  SetDlgItemTextW(page.window, IDC_DOWNLOAD_BRIGHTNESS_VALUE, DecimalText(brightness).c_str());
  LogoSettings& settings = DownloadState().logos[static_cast<std::size_t>(row)];
  settings.contrast = contrast;
  settings.brightness = brightness;
  AskRepaint(page);
  // Only the end of a drag flags the page as changed; the moves before it just update the preview.
  if (released) MarkChanged(page.window);
}

// Add and Delete ----------------------------------------------------------------------------------------------

constexpr DWORD kFileBufferLength = 520;
// A file filter is a description and a pattern, each ended by a zero, and the whole list is ended
// by one more zero; the literal's own terminator supplies it.
constexpr WCHAR kBitmapFilter[] = u"*.bmp\0*.bmp\0";
// Exactly this many bytes must be read; a shorter file is refused before its header is looked at.
constexpr DWORD kHeaderBytes = 62;

struct ChosenFile {
  std::u16string path;
  std::u16string name;
};

// The file-open dialog titled RC_BROWSEBOX; an empty path when the person cancels.
ChosenFile AskForFile(HWND page, const WCHAR* filter) {
  std::array<WCHAR, kFileBufferLength> file{};
  std::array<WCHAR, kFileBufferLength> title{};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = page;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kFileBufferLength;
  dialog.lpstrFileTitle = title.data();
  dialog.nMaxFileTitle = kFileBufferLength;
  dialog.lpstrTitle = DownloadTexts()[kBrowseTitle];
  // OFN_NOCHANGEDIR keeps the process's current directory where it was after the dialog closes.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};
  // lpstrFileTitle receives the file name without its folder, which becomes the Name column.
  return {std::u16string(file.data()), std::u16string(title.data())};
}

// The first 62 bytes of a chosen picture; the message when they cannot be had.
std::optional<LogoHeader> ReadChosenHeader(HWND page, const std::u16string& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowError(page, MessageText::downloadError1);
    return std::nullopt;
  }
  std::array<BYTE, kHeaderBytes> bytes{};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes.data(), kHeaderBytes, &read, nullptr);
  // The handle is closed before the result is checked, so neither failure path leaves it open.
  CloseHandle(file);
  if (!ok || read != kHeaderBytes) {
    ShowError(page, MessageText::downloadError2);
    return std::nullopt;
  }
  return ReadLogoHeader(bytes);
}

void AddLogo(DownloadPage& page) {
  const HWND window = page.window;
  // The count check comes first, so no file dialog opens once the list is full.
  if (RowCount(window) >= static_cast<int>(kMaxLogos)) {
    ShowMessage(window, Message(MessageText::downloadError4), Message(MessageText::information),
                MB_OK | MB_ICONINFORMATION);
    return;
  }
  const ChosenFile chosen = AskForFile(window, kBitmapFilter);
  if (chosen.path.empty()) return;
  const auto header = ReadChosenHeader(window, chosen.path);
  if (!header) return;
  // Pictures wider or taller than the limits are refused on the header alone, before any preview
  // is written.
  if (header->width > kLogoMaxWidth || header->height > kLogoMaxHeight)
    return ShowError(window, MessageText::downloadError3);
  const LogoMode mode = DownloadState().mode;
  // The row is added only if its preview could be written, so each row has a preview of the
  // current type.
  if (!WritePreviewForNewRow(chosen.path, mode)) return;
  // The old count is the new row's index: with 2 rows the new settings go to logos[2], and the
  // first check keeps this below kMaxLogos.
  const std::size_t row = static_cast<std::size_t>(RowCount(window));
  AppendRow(window, chosen.name, chosen.path);
  DownloadState().logos[row] = NewLogoSettings(mode);
  SetFocus(ListOf(window));
  EnableModeRadios(window);
}

void DeleteLogo(DownloadPage& page) {
  const HWND window = page.window;
  const int row = SelectedRow(window);
  if (row < 0) return;
  // The count before deletion tells RemoveLogoSettings how many slots were in use, so later rows'
  // settings can move up one place.
  const int rowsBefore = RowCount(window);
  // The path is read while the row still exists, so its preview file can be removed.
  DeletePreviewFile(CellText(window, row, kPathColumn));
  SendMessageW(ListOf(window), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  RenumberRows(window);
  RemoveLogoSettings(DownloadState().logos, static_cast<std::size_t>(row), static_cast<std::size_t>(rowsBefore));
  EnableModeRadios(window);
  // When no row is selected after the delete, the box is cleared instead of keeping the deleted
  // row's picture.
  if (SelectedRow(window) < 0) ShowPicture(page, {});
}

// Downloads -------------------------------------------------------------------------------------------------

HANDLE PrinterOf(const DownloadPage& page) {
  // Without a sheet context or its parameters the printer handle is nullptr, and that null handle
  // is what the download functions receive.
  return page.sheet && page.sheet->cuiParam ? page.sheet->cuiParam->hPrinter : nullptr;
}

// The message of a download's refusal; a spooler failure shows none.
void ReportDownload(HWND page, DownloadResult result) {
  // Every refusal maps to its own message. A successful send, and a spooler failure, show nothing
  // here.
  switch (result) {
    case DownloadResult::fileNotOpened:
      return ShowError(page, MessageText::downloadError1);
    case DownloadResult::fileNotRead:
      return ShowError(page, MessageText::downloadError2);
    case DownloadResult::noLogos:
      return ShowError(page, MessageText::downloadError5);
    case DownloadResult::logoSizeUnknown:
      return ShowError(page, MessageText::downloadError6);
    case DownloadResult::logosTooLarge:
      return ShowError(page, MessageText::downloadError7);
    case DownloadResult::fileSizeUnknown:
      return ShowError(page, MessageText::downloadError8);
    case DownloadResult::noMemory:
      return ShowError(page, MessageText::downloadError9);
    case DownloadResult::seekFailed:
      return ShowError(page, MessageText::downloadError10);
    case DownloadResult::sent:
    case DownloadResult::spoolerFailed:
      return;
  }
}

void BrowseForFile(DownloadPage& page) {
  // The choice of files offered depends on the current language file.
  const std::u16string filter = FirmwareFilter(Plugin().currentLanguageFile.view());
  const ChosenFile chosen = AskForFile(page.window, filter.c_str());
  if (chosen.path.empty()) return;
  SetDlgItemTextW(page.window, IDC_DOWNLOAD_FILE_PATH, chosen.path.c_str());
  // The path goes into the edit control, and Send is enabled from then on.
  EnableControls(page.window, {IDC_DOWNLOAD_FILE_SEND}, true);
}

void SendFile(DownloadPage& page) {
  // The path is read from the edit when sending, so a typed path is sent the same way as a browsed
  // one; an empty edit sends nothing.
  const std::u16string path = DialogItemText(page.window, IDC_DOWNLOAD_FILE_PATH);
  if (path.empty()) return;
  ReportDownload(page.window, SendFileToPrinter(PrinterOf(page), path.c_str()));
}

void DownloadAll(DownloadPage& page) {
  const auto& state = DownloadState();
  if (state.mode == kLogoOriginal) return;
  const std::vector<std::u16string> paths = RowPaths(page.window);
  // Every row's preview is written with its own settings before sending, so the files sent match
  // the current type and sliders.
  WriteDownloadPreviews(paths, state.mode, state.logos);
  // Gray sends gray logos; Transformation sends monochrome ones.
  const LogoKind kind = state.mode == kLogoGray ? LogoKind::gray : LogoKind::monochrome;
  ReportDownload(page.window, DownloadLogos(PrinterOf(page), paths, kind));
}

// The dialog -------------------------------------------------------------------------------------------------

void OnCommand(DownloadPage& page, int id, int code) {
  // Only clicks are acted on; other notification codes are ignored.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_DOWNLOAD_ORIGINAL:
      return ChooseOriginal(page);
    case IDC_DOWNLOAD_MONO:
      return ChooseConverted(page, kLogoTransformation);
    case IDC_DOWNLOAD_GRAY:
      return ChooseConverted(page, kLogoGray);
    case IDC_DOWNLOAD_NONE:
    case IDC_DOWNLOAD_DITHER_M3:
    case IDC_DOWNLOAD_DITHER_M4:
    case IDC_DOWNLOAD_DIFFUSE:
      // The method is the radio's offset from IDC_DOWNLOAD_NONE, which gives 0 to 3 only while the
      // four ids are consecutive in kMethodRadios' order.
      return ChooseMethod(page, id - IDC_DOWNLOAD_NONE);
    case IDC_DOWNLOAD_ADD:
      return AddLogo(page);
    case IDC_DOWNLOAD_DELETE:
      return DeleteLogo(page);
    case IDC_DOWNLOAD_FILE_BROWSE:
      return BrowseForFile(page);
    case IDC_DOWNLOAD_FILE_SEND:
      return SendFile(page);
    case IDC_DOWNLOAD_ALL:
      return DownloadAll(page);
    case IDC_DOWNLOAD_CLEAR:
      // Clearing reports no outcome, whatever the printer answers.
      ClearPrinterLogos(PrinterOf(page));
      return;
    default:
      return;
  }
}

INT_PTR OnListNotify(DownloadPage& page, const NMHDR& header) {
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // Only state changes, such as selection, repaint the preview; a change of text alone does not.
    if (change.uChanged & LVIF_STATE) AskRepaint(page);
  } else if (header.code == NM_CLICK) {
    OnListClicked(page);
  }
  // FALSE leaves the list's default handling of the notification in place.
  return FALSE;
}

INT_PTR OnNotify(DownloadPage& page, const NMHDR& header) {
  // List notifications are dropped while the page fills its own controls, including during the
  // refresh that each repaint runs.
  if (header.idFrom == IDC_DOWNLOAD_LOGO_LIST) return page.quiet ? FALSE : OnListNotify(page, header);
  switch (header.code) {
    case PSN_APPLY:
      // On Apply the previews go, and the page is marked as having nothing left to apply.
      if (page.sheet) ReportPageApplied(*page.sheet);
      DeleteAllPreviews(page.window);
      MarkUnchanged(page.window);
      return Answer(page.window, PSNRET_NOERROR);
    case PSN_QUERYCANCEL:
      DeleteAllPreviews(page.window);
      // FALSE lets the cancel go ahead; the previews are removed first either way.
      return Answer(page.window, FALSE);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      // FALSE lets the page be activated or left without objection.
      return Answer(page.window, FALSE);
    default:
      return FALSE;
  }
}

bool IsTrackbar(HWND page, HWND control) {
  for (int id : kTrackbars)
    if (control && control == GetDlgItem(page, id)) return true;
  return false;
}

void Paint(DownloadPage& page) {
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint validate the region, so the system stops sending WM_PAINT; the page
  // draws nothing itself.
  BeginPaint(page.window, &paint);
  EndPaint(page.window, &paint);
  const bool quiet = page.quiet;
  // `quiet` is restored to its earlier value rather than cleared, so a paint during opening does
  // not end the quiet spell early.
  page.quiet = true;
  Refresh(page);
  page.quiet = quiet;
}

INT_PTR OnMessage(DownloadPage& page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(page);
      return TRUE;
    case WM_COMMAND:
      if (!page.quiet) OnCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HSCROLL:
      if (!page.quiet && IsTrackbar(page.window, reinterpret_cast<HWND>(lParam)))
        OnTrackbar(page, LOWORD(wParam) == TB_ENDTRACK);
      return TRUE;
    case WM_DRAWITEM:
      // For WM_DRAWITEM the wParam is the control id; only the preview box is drawn here.
      if (wParam != IDC_DOWNLOAD_PREVIEW) return FALSE;
      DrawPreview(page, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(page, *reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

void OpenPage(HWND window, const PROPSHEETPAGEW* sheetPage) {
  // The page is allocated here and freed by ClosePage at WM_DESTROY.
  auto* page = new DownloadPage;
  page->window = window;
  page->sheet = sheetPage ? reinterpret_cast<DeviceSheetContext*>(sheetPage->lParam) : nullptr;
  // The state is stored before the controls are filled, so messages sent during filling find it
  // while `quiet` is still set.
  KeepPageState(window, page);
  Plugin().openPages.download = window;
  InitializeDownloadPage(*page);
  // Commands, scrolls and list notifications are acted on only from here on.
  page->quiet = false;
}

// No preview file outlives the page.
void ClosePage(HWND window) {
  // The unique_ptr frees the page, and with it the shown bitmap, when ClosePage returns.
  const std::unique_ptr<DownloadPage> page(PageState<DownloadPage>(window));
  if (!page) return;
  // The slot is cleared first, so a message arriving after this gets FALSE instead of reaching
  // freed state.
  KeepPageState<DownloadPage>(window, nullptr);
  // The list still exists here, so its paths can be read to remove their preview files.
  DeleteAllPreviews(window);
  // The record is cleared only if it still names this window.
  if (Plugin().openPages.download == window) Plugin().openPages.download = nullptr;
}

}  // namespace

TextSection& DownloadTexts() {
  // The section is built on first use and kept for the life of the process.
  static TextSection section(u"DOWNLOAD", kDownloadKeys);
  return section;
}

void LoadDownloadTexts() {
  DownloadTexts().Load();
}

LPCWSTR DownloadPageTitle() {
  return DownloadTexts()[kForm];
}

INT_PTR CALLBACK DownloadPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OpenPage(window, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
    // TRUE lets the dialog manager give the focus to the first control.
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClosePage(window);
    return FALSE;
  }
  DownloadPage* page = PageState<DownloadPage>(window);
  // Messages that arrive before WM_INITDIALOG or after WM_DESTROY find no state and get FALSE.
  return page ? OnMessage(*page, message, wParam, lParam) : FALSE;
}
