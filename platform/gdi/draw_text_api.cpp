// DrawTextA/W: text formatted in a rectangle.
#include <algorithm>

#include "base/base.h"
#include "errhandlingapi.h"
#include "gdi/device_context.h"
#include "gdi/realized_font.h"
#include "gdi/text_layout.h"
#include "gdi/text_lines.h"
#include "gdi/text_painter.h"
#include "winerror.h"
#include "winuser_gdi.h"

namespace vwin::gdi {
namespace {

LineOptions line_options(UINT format, const RECT& rect) {
  LineOptions options;
  // Any of the three ellipsis flags only sets `ellipsis`; they are not told apart here.
  options.prefixes = !(format & DT_NOPREFIX);
  options.show_underline = !(format & (DT_HIDEPREFIX | DT_PREFIXONLY));
  options.single_line = (format & DT_SINGLELINE) != 0;
  options.word_break = (format & DT_WORDBREAK) != 0;
  options.ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  options.max_width = rect.right - rect.left;
  return options;
}

int line_x(const RECT& rect, int width, UINT format) {
  // Left 10, right 110 and width 40 centre the line at 40. A line wider than the rectangle starts
  // left of it in centred and right-aligned modes.
  if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

// The top of the first line: vertical centring and bottom alignment apply to single lines only.
int first_line_y(const RECT& rect, int height, UINT format) {
  if (!(format & DT_SINGLELINE)) return rect.top;
  // Top 0, bottom 100 and height 20 give 40.
  if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - height) / 2;
  if (format & DT_BOTTOM) return rect.bottom - height;
  return rect.top;
}

void draw_lines(DeviceContext& dc, RealizedFont& font, const std::vector<TextLine>& lines, const RECT& rect, int top,
                int line_height, UINT format) {
  TextPlacement placement;
  placement.align = TA_LEFT | TA_TOP;
  // Background is filled only in OPAQUE mode.
  placement.fill_background = dc.attributes.bk_mode == OPAQUE;
  // With DT_NOCLIP the placement keeps its default clip.
  if (!(format & DT_NOCLIP)) placement.clip = dc.to_device(rect);
  int y = top;
  for (const auto& line : lines) {
    // Each line is placed in logical coordinates and then mapped to the device.
    placement.reference = dc.to_device(line_x(rect, line.width, format), y);
    const TextRun run = layout_text(font, line.text);
    paint_text(dc, font, run, placement);
    // A negative index means no prefix underline; otherwise one character is underlined.
    if (line.underline >= 0) {
      const auto first = static_cast<std::size_t>(line.underline);
      paint_underline(dc, font, run, placement, first, first + 1);
    }
    y += line_height;
  }
}

int draw_text(HDC hdc, std::u16string_view text, LPRECT rect, UINT format) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return 0;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Returns 0 when the selected font cannot be realized.
  const auto font = dc->font()->realized();
  if (!font) return 0;
  // The font engine lock is held through line building, layout and painting.
  auto lock = lock_font_engine();
  const auto lines = build_lines(*font, text, line_options(format, *rect));
  const TEXTMETRICW& tm = font->metrics();
  const int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int total = line_height * static_cast<int>(lines.size());
  // DT_CALCRECT draws nothing; it widens the rectangle to the widest line, sets its height to all
  // lines, and returns that height.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  const int top = first_line_y(*rect, total, format);
  draw_lines(*dc, *font, lines, *rect, top, line_height, format);
  // For a centred or bottom-aligned single line, the result is the distance from the rectangle's
  // top to the text's bottom. With top 0, bottom 100 and total 20 centred, top is 40 and the
  // result is 60.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top + total - rect->top;
  return total;
}

}  // namespace
}  // namespace vwin::gdi

extern "C" {

int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  // A count of -1 means the text is zero-terminated; anything below that is rejected.
  if (!text || count < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string_view view =
      count == -1 ? vwin::wview(text) : std::u16string_view(text, static_cast<std::size_t>(count));
  return vwin::gdi::draw_text(hdc, view, rect, format);
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (!text || count < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string_view view =
      count == -1 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
  // The count measures ANSI bytes, before conversion to UTF-16.
  return vwin::gdi::draw_text(hdc, vwin::ansi_to_wide(view), rect, format);
}

}  // extern "C"
