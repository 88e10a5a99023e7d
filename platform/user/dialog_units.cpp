/*
 * Builds the font that a dialog template asks for, measures the dialog base units with that font,
 * and converts dialog units to pixels. Horizontal values are scaled by units.x / 4 and vertical
 * values by units.y / 8, rounded to the nearest pixel. MapDialogRect takes its units from the
 * window's DialogInfo and replaces a zero field with 8 or 16, while GetDialogBaseUnits always
 * reports 8 x 16.
 */
#include "user/dialog_units.h"

#include "user/dialog.h"
#include "user/window_surface.h"

namespace vwin::user {
namespace {

// The product is taken in 64 bits and rounded half away from zero. Example: scale(2, 7, 4) is (14
// + 2) / 4 = 4, so 3.5 rounds to 4, and scale(3, 7, 4) is 23 / 4 = 5 for 5.25.
int scale(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

HFONT create_template_font(const DialogTemplate& dialog) {
  if (!(dialog.style & DS_SETFONT)) return nullptr;
  LOGFONTW font{};
  // A point size of 0x7FFF asks for the message box font; 8 points stand for it.
  const int points = dialog.point_size == 0x7FFF ? 8 : dialog.point_size;
  // A negative height asks for the character height. For 8 points, (8 * 96 + 36) / 72 = 11, so
  // lfHeight is -11.
  font.lfHeight = -scale(points, 96, 72);
  font.lfWeight = static_cast<LONG>(dialog.weight);
  font.lfItalic = dialog.italic;
  font.lfCharSet = dialog.charset;
  // The face name is cut to LF_FACESIZE - 1 units, and the zeroed LOGFONTW supplies the
  // terminator.
  const std::size_t length = std::min<std::size_t>(dialog.face.size(), LF_FACESIZE - 1);
  dialog.face.copy(font.lfFaceName, length);
  return CreateFontIndirectW(&font);
}

BaseUnits base_units_of(HFONT font) {
  if (!font) return BaseUnits{};
  static const char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC hdc = screen_dc();
  HGDIOBJ old = SelectObject(hdc, font);
  TEXTMETRICW metrics{};
  SIZE size{};
  BaseUnits units;
  if (GetTextMetricsW(hdc, &metrics) && GetTextExtentPoint32W(hdc, kAlphabet, 52, &size)) {
    // Rounds half the average width of the 52 letters. Example: size.cx of 364 gives 364 / 26 =
    // 14, then (14 + 1) / 2 = 7.
    units.x = (size.cx / 26 + 1) / 2;
    units.y = metrics.tmHeight;
  }
  // The previous font is put back before the DC is released.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return units;
}

RECT dialog_units_to_pixels(const BaseUnits& units, int x, int y, int cx, int cy) {
  const int left = scale(x, units.x, 4);
  const int top = scale(y, units.y, 8);
  return RECT{left, top, left + scale(cx, units.x, 4), top + scale(cy, units.y, 8)};
}

}  // namespace vwin::user

extern "C" {

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  using namespace vwin::user;
  if (!get_window(hDlg) || !lpRect) return FALSE;
  const DialogInfo* info = dialog_info(hDlg);
  // A zero base unit in the dialog info falls back to the system values, 8 wide and 16 high.
  const BaseUnits units{info->base_x ? info->base_x : 8, info->base_y ? info->base_y : 16};
  const RECT pixels = dialog_units_to_pixels(units, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                                             lpRect->bottom - lpRect->top);
  lpRect->left = pixels.left;
  lpRect->top = pixels.top;
  // Right and bottom are converted as absolute coordinates rather than as left plus width, so each
  // edge is rounded on its own.
  lpRect->right = dialog_units_to_pixels(units, lpRect->right, 0, 0, 0).left;
  lpRect->bottom = dialog_units_to_pixels(units, 0, lpRect->bottom, 0, 0).top;
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
  // The system base units, 8 and 16, packed into the low and high words.
  return MAKELONG(8, 16);
}

}  // extern "C"
