// TextOut, ExtTextOut, GetTextExtentPoint32, GetTextMetrics and GetTextFace.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/realized_font.h"
#include "gdi/text_layout.h"
#include "gdi/text_painter.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// The device context and its font's realisation; nullptr (last error set) when either is missing.
std::shared_ptr<RealizedFont> font_of(const std::shared_ptr<DeviceContext>& dc) {
  // A missing context returns nullptr with no error set here; only a context whose font has no
  // realisation sets ERROR_GEN_FAILURE.
  if (!dc) return nullptr;
  auto font = dc->font()->realized();
  if (!font) SetLastError(ERROR_GEN_FAILURE);
  return font;
}

void fill_opaque_rect(DeviceContext& dc, const RECT& logical) {
  // The opaque rectangle is painted with a temporary solid brush in the background colour, after
  // conversion to device coordinates.
  const Brush background(LOGBRUSH{BS_SOLID, dc.attributes.bk_color, 0});
  pattern_blit(dc, dc.to_device(logical), background, PATCOPY);
}

BOOL ext_text_out(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text, const INT* dx) {
  const auto dc = get_object<DeviceContext>(hdc);
  const auto font = font_of(dc);
  if (!font) return FALSE;
  // The rectangle is filled before the empty-text check, so ETO_OPAQUE with no text still paints
  // it.
  if (rect && (options & ETO_OPAQUE)) fill_opaque_rect(*dc, *rect);
  if (text.empty()) return TRUE;
  const bool update_cp = (dc->attributes.text_align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored and drawing starts at the stored current
  // position.
  const POINT start = update_cp ? dc->attributes.current_position : POINT{x, y};
  TextPlacement placement;
  placement.reference = dc->to_device(start.x, start.y);
  placement.align = dc->attributes.text_align;
  placement.fill_background = dc->attributes.bk_mode == OPAQUE;
  if (rect && (options & ETO_CLIPPED)) placement.clip = dc->to_device(*rect);
  // The font engine lock is held across both layout and painting.
  auto lock = lock_font_engine();
  const TextRun run = layout_text(*font, text, dx);
  const POINT advance = paint_text(*dc, *font, run, placement);
  if (update_cp) {
    // TA_CENTER covers both horizontal bits, so the mask yields TA_LEFT, TA_RIGHT or TA_CENTER;
    // centred text leaves the current position unchanged.
    const UINT horizontal = dc->attributes.text_align & TA_CENTER;
    if (horizontal == TA_LEFT) {
      // A start of (7, 3) and an advance of (30, 0) leave the current position at (37, 3); right
      // alignment subtracts the advance instead.
      dc->attributes.current_position = POINT{start.x + advance.x, start.y + advance.y};
    } else if (horizontal == TA_RIGHT) {
      dc->attributes.current_position = POINT{start.x - advance.x, start.y - advance.y};
    }
  }
  return TRUE;
}

BOOL text_extent(HDC hdc, std::u16string_view text, LPSIZE size) {
  const auto font = font_of(get_object<DeviceContext>(hdc));
  if (!font) return FALSE;
  auto lock = lock_font_engine();
  // The width is the sum of the laid-out advances, and the height is always the font's cell
  // height, even for empty text.
  size->cx = layout_text(*font, text).width;
  size->cy = font->metrics().tmHeight;
  return TRUE;
}

BOOL invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

std::u16string_view counted(LPCWSTR text, int count) {
  // Callers have already checked that count is not negative and that text is non-null whenever
  // count is positive.
  return {text, static_cast<std::size_t>(count)};
}

std::u16string widened(LPCSTR text, int count) {
  return ansi_to_wide(std::string_view(text, static_cast<std::size_t>(count)));
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const INT* dx) {
  // A null pointer is accepted only together with a zero count.
  if (count > 0 && !text) return invalid_parameter();
  return ext_text_out(hdc, x, y, options, rect, counted(text, static_cast<int>(count)), dx);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  if (count > 0 && !text) return invalid_parameter();
  // Text is converted only when count is non-zero, so a null pointer with a zero count never
  // reaches the conversion.
  const std::u16string wide = count ? widened(text, static_cast<int>(count)) : std::u16string();
  // Spacing is given per byte; a double-byte character takes the sum of its two entries.
  const INT* spacing = wide.size() == count ? dx : nullptr;
  // dx is passed on only when the widened text has one unit per input byte; otherwise the run
  // falls back to the font's own advances.
  return ext_text_out(hdc, x, y, options, rect, wide, spacing);
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  if (count < 0 || (count > 0 && !text)) return invalid_parameter();
  return ext_text_out(hdc, x, y, 0, nullptr, counted(text, count), nullptr);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (count < 0 || (count > 0 && !text)) return invalid_parameter();
  return ext_text_out(hdc, x, y, 0, nullptr, count ? widened(text, count) : std::u16string(), nullptr);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  // Arguments are checked before the context is looked up, so bad arguments report
  // ERROR_INVALID_PARAMETER even with an invalid handle.
  if (count < 0 || !size || (count > 0 && !text)) return invalid_parameter();
  return text_extent(hdc, counted(text, count), size);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  if (count < 0 || !size || (count > 0 && !text)) return invalid_parameter();
  return text_extent(hdc, count ? widened(text, count) : std::u16string(), size);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
  const auto font = font_of(get_object<DeviceContext>(hdc));
  if (!font) return FALSE;
  // The context is checked before the output pointer, so a bad handle with a null pointer reports
  // the context failure, not an invalid parameter.
  if (!metrics) return invalid_parameter();
  *metrics = font->metrics();
  return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  TEXTMETRICW wide{};
  // A null output is passed on as null so the wide call rejects it; otherwise the wide metrics are
  // converted field by field.
  if (!GetTextMetricsW(hdc, metrics ? &wide : nullptr)) return FALSE;
  // Every field before tmFirstChar is a LONG in both structures, so they are copied as one block;
  // the character fields shrink from WCHAR to BYTE and are clamped to 0xFF.
  std::memcpy(metrics, &wide, offsetof(TEXTMETRICW, tmFirstChar));
  metrics->tmFirstChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmFirstChar, 0xFF));
  metrics->tmLastChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmLastChar, 0xFF));
  metrics->tmDefaultChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmDefaultChar, 0xFF));
  metrics->tmBreakChar = static_cast<BYTE>(std::min<WCHAR>(wide.tmBreakChar, 0xFF));
  metrics->tmItalic = wide.tmItalic;
  metrics->tmUnderlined = wide.tmUnderlined;
  metrics->tmStruckOut = wide.tmStruckOut;
  metrics->tmPitchAndFamily = wide.tmPitchAndFamily;
  metrics->tmCharSet = wide.tmCharSet;
  return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  const auto font = font_of(get_object<DeviceContext>(hdc));
  if (!font) return 0;
  const std::u16string& name = font->face_name();
  // With no buffer, the required size including the terminating zero is returned, for example 13
  // for "DejaVu Serif".
  if (!face) return static_cast<int>(name.size() + 1);
  if (count <= 0) return invalid_parameter();
  return static_cast<int>(vwin::copy_truncated(name, face, static_cast<std::size_t>(count)) + 1);
}

int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR face) {
  const auto font = font_of(get_object<DeviceContext>(hdc));
  if (!font) return 0;
  const std::string name = vwin::wide_to_ansi(font->face_name());
  if (!face) return static_cast<int>(name.size() + 1);
  if (count <= 0) return invalid_parameter();
  // At most count - 1 bytes are copied so the terminator fits; count 5 with a 12-byte name copies
  // 4 bytes and returns 5.
  const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(count - 1));
  std::memcpy(face, name.data(), copied);
  face[copied] = '\0';
  return static_cast<int>(copied + 1);
}

}  // extern "C"
