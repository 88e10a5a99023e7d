// Small services of the Water Mark page: reading its controls, telling the sheet about changes, the page's
// bitmap file, its message boxes, and the state it keeps for the process.
#include <vector>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "imaging/watermark_file_name.h"
#include "pages/watermark_page_internal.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "winuser.h"

WatermarkProcessState& WatermarkState() {
  static WatermarkProcessState state;
  return state;
}

std::u16string DialogItemText(HWND page, int id) {
  const HWND control = GetDlgItem(page, id);
  // One unit more than the reported length leaves room for the terminator; the string takes the
  // count GetWindowTextW copied, clamped at zero.
  std::vector<WCHAR> text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, 0);
  const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

std::u16string SelectedEntry(HWND page, int id) {
  const int index = SelectedIndex(page, id);
  if (index < 0) return {};
  // CB_GETLBTEXTLEN returns CB_ERR, a negative value, for an invalid index.
  const LRESULT length = SendDlgItemMessageW(page, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::vector<WCHAR> text(static_cast<std::size_t>(length) + 1, 0);
  SendDlgItemMessageW(page, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // The string ends at the first zero, so its length is that of the copied entry.
  return std::u16string(text.data());
}

int SelectedIndex(HWND page, int id) {
  // CB_ERR (-1) when no entry is selected, which SelectedEntry tests.
  return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
}

int SliderPosition(HWND page, int id) {
  return static_cast<int>(SendDlgItemMessageW(page, id, TBM_GETPOS, 0, 0));
}

void SetSliderPosition(HWND page, int id, int position) {
  // TRUE makes the slider redraw at the new position.
  SendDlgItemMessageW(page, id, TBM_SETPOS, TRUE, position);
}

void MarkChanged(const WatermarkPage& page) {
  // The page's parent window is the property sheet.
  PropSheet_Changed(GetParent(page.window), page.window);
}

void MarkUnchanged(const WatermarkPage& page) {
  PropSheet_UnChanged(GetParent(page.window), page.window);
}

// The printer of the page's own sheet; the name the Main page copied when the sheet gave none.
std::u16string PageBitmapFile(const WatermarkPage& page) {
  const OEMUIPSPARAM* param = page.sheet ? page.sheet->uiParam : nullptr;
  // Without a sheet, its parameters or a printer name, the plugin's printerNamePattern names the
  // file.
  const WCHAR* printer = param && param->pPrinterName ? param->pPrinterName : Plugin().printerNamePattern.c_str();
  return WatermarkBitmapPath(printer);
}

void ShowInformation(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::information), MB_OK | MB_ICONINFORMATION);
}

void ShowError(HWND page, MessageText text) {
  ShowMessage(page, Message(text), Message(MessageText::error), MB_OK | MB_ICONERROR);
}

void ReportBitmapFailure(HWND page, MessageText text) {
  auto& state = WatermarkState();
  if (!state.reportsAllowed) return;
  // The flag is cleared before the box is shown, so a nested report while the box is open already
  // finds it false.
  state.reportsAllowed = false;
  ShowError(page, text);
}
