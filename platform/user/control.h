// What the built-in controls share: their private state kept in the window, notifications to the
// parent, the colours and brush the parent chooses (WM_CTLCOLOR*), the font, and text drawn normal or
// disabled. A control's procedure holds its window (and so its state) alive while it runs, even if a
// notification destroys the window meanwhile.
#pragma once

#include <memory>
#include <string>

#include "user/user_lock.h"
#include "user/window.h"
#include "winuser.h"

namespace vwin::user {

template <typename State>
struct Control {
  WindowPtr window;
  State* state = nullptr;
  explicit operator bool() const { return state != nullptr; }
  State* operator->() const { return state; }
  State& operator*() const { return *state; }
};

// The control's state, made on first use.
template <typename State>
Control<State> control_of(HWND hwnd) {
  UserLock lock(user_mutex());
  Control<State> control{find_window(hwnd), nullptr};
  if (!control.window) return control;
  if (!control.window->control) control.window->control = std::make_unique<State>();
  control.state = dynamic_cast<State*>(control.window->control.get());
  return control;
}

DWORD control_style(HWND hwnd);
void set_control_style(HWND hwnd, DWORD style);
HWND control_parent(HWND hwnd);
int control_id(HWND hwnd);
bool control_enabled(HWND hwnd);

// WM_COMMAND (id, code) from the control to its parent.
void notify_parent(HWND control, WORD code);
// Asks the parent for the colours and brush (WM_CTLCOLORSTATIC, ...), the default ones without a parent.
HBRUSH control_brush(HWND control, HDC hdc, UINT message);

// The font a control draws with: the one WM_SETFONT gave, else the system font.
HFONT font_or_system(HFONT font);
SIZE text_size(HDC hdc, std::u16string_view text);
int font_height(HFONT font);
// DrawText with the disabled look (embossed grey) when `enabled` is false.
void draw_control_text(HDC hdc, std::u16string_view text, RECT rect, UINT format, bool enabled);

// Paints a control through BeginPaint / EndPaint with `paint(hdc, client)`.
template <typename Paint>
void paint_control(HWND hwnd, Paint paint) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    paint(hdc, client);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace vwin::user
