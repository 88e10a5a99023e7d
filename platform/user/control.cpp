/*
 * Small helpers shared by the controls. Window record reads and writes take the user lock, and
 * return 0 or null for an unknown handle. notify_parent and control_brush send WM_COMMAND or a
 * WM_CTLCOLOR* message to the control's parent. The rest handle fonts, text extents and enabled or
 * disabled text drawing.
 */
#include "user/control.h"

#include "user/def_window_proc.h"
#include "user/messages.h"

namespace vwin::user {

DWORD control_style(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? window->style : 0;
}

void set_control_style(HWND hwnd, DWORD style) {
  UserLock lock(user_mutex());
  if (WindowPtr window = find_window(hwnd)) window->style = style;
}

HWND control_parent(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  // Child windows report their parent; other windows report their owner.
  return window && (window->style & WS_CHILD) ? window->parent : (window ? window->owner : nullptr);
}

int control_id(HWND hwnd) {
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  return window ? static_cast<int>(window->id) : 0;
}

bool control_enabled(HWND hwnd) {
  return !(control_style(hwnd) & WS_DISABLED);
}

void notify_parent(HWND control, WORD code) {
  const HWND parent = control_parent(control);
  if (parent)
    send_message(parent, WM_COMMAND, MAKEWPARAM(control_id(control), code), reinterpret_cast<LPARAM>(control));
}

HBRUSH control_brush(HWND control, HDC hdc, UINT message) {
  const HWND parent = control_parent(control);
  HBRUSH brush = nullptr;
  if (parent)
    brush = reinterpret_cast<HBRUSH>(
        send_message(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
  // A null brush from the parent, or no parent, falls back to the default procedure's brush.
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(
        default_window_proc(control, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
  return brush;
}

HFONT font_or_system(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

SIZE text_size(HDC hdc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

int font_height(HFONT font) {
  // The height is measured on a screen DC, so it needs no window; a null font is measured as the
  // system font.
  HDC hdc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font_or_system(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(hdc, &metrics);
  SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  return metrics.tmHeight;
}

void draw_control_text(HDC hdc, std::u16string_view text, RECT rect, UINT format, bool enabled) {
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const int length = static_cast<int>(text.size());
  if (enabled) {
    DrawTextW(hdc, text.data(), length, &rect, format);
  } else {
    // Disabled text is drawn twice: a highlight copy one pixel down and right, then the shadow
    // colour on top, giving an etched look.
    const COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    RECT shadow = rect;
    OffsetRect(&shadow, 1, 1);
    DrawTextW(hdc, text.data(), length, &shadow, format);
    SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
    DrawTextW(hdc, text.data(), length, &rect, format);
    SetTextColor(hdc, old);
  }
  // The caller's background mode is restored, and for disabled text the text colour too.
  SetBkMode(hdc, mode);
}

}  // namespace vwin::user
