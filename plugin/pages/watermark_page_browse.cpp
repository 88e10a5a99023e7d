// Browse on the Water Mark page: the person picks a bitmap file, which is converted at once into the page's
// 24-bit bitmap file; the conversion's result chooses what follows.
#include <array>

#include "commdlg.h"
#include "imaging/watermark_bitmap.h"
#include "pages/watermark_page.h"
#include "pages/watermark_page_internal.h"
#include "winuser.h"

namespace {

constexpr DWORD kFileBufferLength = 510;
// The filter's description and pattern are both "*.bmp".
constexpr WCHAR kBitmapFilter[] = u"*.bmp\0*.bmp\0";

// The chosen file's full path; empty when the person cancels.
std::u16string AskForBitmap(HWND page) {
  std::array<WCHAR, kFileBufferLength> file{};
  std::array<WCHAR, kFileBufferLength> title{};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = page;
  dialog.lpstrFilter = kBitmapFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kFileBufferLength;
  dialog.lpstrFileTitle = title.data();
  dialog.nMaxFileTitle = kFileBufferLength;
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};
  return std::u16string(file.data());
}

void TakeConvertedBitmap(WatermarkPage& page, const std::u16string& source) {
  SetDlgItemTextW(page.window, IDC_WATERMARK_BITMAP_PATH, source.c_str());
  const std::u16string shown = DialogItemText(page.window, IDC_WATERMARK_BITMAP_PATH);
  if (shown.empty()) return ShowError(page.window, MessageText::watermarkError6);
  StoreText(page.record->watermarkBitmap, shown);
  WatermarkState().reloadImage = true;
  RedrawPreview(page);
  MarkChanged(page);
}

}  // namespace

void BrowseForBitmap(WatermarkPage& page) {
  const std::u16string source = AskForBitmap(page.window);
  if (source.empty()) return;
  const std::u16string target = PageBitmapFile(page);
  switch (ConvertWatermarkBitmap(source.c_str(), target.c_str())) {
    case kWatermarkBitmapConverted:
      return TakeConvertedBitmap(page, source);
    case kWatermarkBitmapTargetFailed:
      return ShowError(page.window, MessageText::watermarkError2);
    default:
      return ShowError(page.window, MessageText::watermarkError5);
  }
}
