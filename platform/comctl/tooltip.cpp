// The tooltip (tooltips_class32): a small popup showing a tool's text when the mouse rests on the tool.
// With TTF_SUBCLASS the tooltip watches the tool window's mouse messages itself. Resting for the initial
// delay shows the tip below the cursor (TTN_SHOW); leaving the tool, a click or the automatic pop delay
// hides it (TTN_POP). The delays run on the machine clock through window timers.
#include <algorithm>
#include <string>
#include <vector>

#include "comctl/common.h"
#include "user/classic_draw.h"
#include "user/control.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

using user::control_of;

// Timer IDs on the tip window: kShowTimer waits out the initial delay, kPopTimer the automatic pop
// delay, and kWatchTimer checks every 100 ms whether the cursor is still on the shown tool.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kWatchTimer = 3;
constexpr UINT kWatchInterval = 100;
// Properties stored on a subclassed tool window: the owning tip and the procedure it replaced. The
// presence of the first one marks the window as already watched.
constexpr const WCHAR* kTooltipProperty = u"vwin.Tooltip";
constexpr const WCHAR* kOldProcProperty = u"vwin.TooltipToolProc";

// `hwnd` receives the notifications. With TTF_IDISHWND, `id` is the tool window's handle;
// otherwise `rect`, in `hwnd`'s client coordinates, is the tool's area.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::u16string text;
  LPARAM param = 0;
};

// The delays are in milliseconds. A max_width of 0 or less means single-line tips. `hovered` and
// `shown` index `tools`, with -1 meaning none.
struct TooltipState : user::ControlState {
  std::vector<Tool> tools;
  bool active = true;
  UINT initial = 500;
  UINT autopop = 5000;
  UINT reshow = 100;
  int max_width = -1;
  int hovered = -1;  // the tool under the mouse, waiting for the initial delay
  int shown = -1;    // the tool whose tip is shown
};

// The window a tool watches and whether a screen point is on the tool.
HWND tool_window(const Tool& tool) {
  // TTF_IDISHWND makes the tool the window named by the ID; otherwise it is the area of `hwnd`
  // given by `rect`.
  return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// Besides the geometry test, the point must be over the tool window itself as seen by
// WindowFromPoint, so another window covering the tool does not count.
bool on_tool(const Tool& tool, POINT screen) {
  const HWND window = tool_window(tool);
  if (!IsWindow(window)) return false;
  RECT area{};
  if (tool.flags & TTF_IDISHWND) {
    GetWindowRect(window, &area);
    return PtInRect(&area, screen) && WindowFromPoint(screen) == window;
  }
  POINT client = screen;
  ScreenToClient(window, &client);
  return PtInRect(&tool.rect, client) && WindowFromPoint(screen) == window;
}

// Tools are checked in the order they were added, so where tools overlap the earlier one wins.
int tool_at(const TooltipState& state, POINT screen) {
  for (std::size_t i = 0; i < state.tools.size(); ++i)
    if (on_tool(state.tools[i], screen)) return static_cast<int>(i);
  return -1;
}

// A tool is identified by its hwnd and uId pair. If the same pair was added twice, the first entry
// is found.
int find_tool(const TooltipState& state, const TTTOOLINFOW& info) {
  for (std::size_t i = 0; i < state.tools.size(); ++i)
    if (state.tools[i].hwnd == info.hwnd && state.tools[i].id == info.uId) return static_cast<int>(i);
  return -1;
}

std::u16string text_of(const TTTOOLINFOW& info) {
  // No text and LPSTR_TEXTCALLBACKW are both stored as empty text.
  if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKW) return {};
  // A resource ID is loaded as a string from `hinst`, at most 255 characters. A failed load
  // returns 0 or less and gives an empty string.
  if (IS_INTRESOURCE(info.lpszText)) {
    WCHAR buffer[256]{};
    const int length =
        LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), buffer, 256);
    return std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0)));
  }
  return info.lpszText;
}

void notify_tool(HWND tip, const Tool& tool, UINT code) {
  NMHDR header{tip, tool.id, code};
  // Notifications go to the tool's hwnd, or to the tip's parent when the tool has none; wParam and
  // idFrom carry the tool ID.
  const HWND target = tool.hwnd ? tool.hwnd : GetParent(tip);
  if (target) SendMessageW(target, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void hide(HWND tip, TooltipState& state) {
  // Every timer is killed and `hovered` cleared even when nothing is shown, so a pending initial
  // delay is cancelled as well.
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  KillTimer(tip, kWatchTimer);
  state.hovered = -1;
  if (state.shown < 0) return;
  // The tool is copied rather than referenced, and `shown` is cleared first, so a TTN_POP handler
  // that adds or deletes tools finds a consistent state.
  const Tool tool = state.tools[static_cast<std::size_t>(state.shown)];
  state.shown = -1;
  ShowWindow(tip, SW_HIDE);
  notify_tool(tip, tool, TTN_POP);
}

SIZE tip_size(HWND tip, const TooltipState& state, const std::u16string& text) {
  HDC hdc = GetDC(tip);
  const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(nullptr));
  // Without a maximum width, a 10000-pixel line keeps the text on one line; with one, the text
  // wraps at that width.
  RECT rect{0, 0, state.max_width > 0 ? state.max_width : 10000, 0};
  DrawTextW(hdc, text.c_str(), -1, &rect,
            DT_CALCRECT | DT_NOPREFIX | (state.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(hdc, previous);
  ReleaseDC(tip, hdc);
  // Adds 4 pixels horizontally and 2 vertically on each side, the insets `paint` uses: a 60×13
  // text gives a 68×17 tip.
  return SIZE{rect.right + 8, rect.bottom + 4};
}

void show(HWND tip, TooltipState& state, int index) {
  // The show timer is one-shot, so it is killed here. `show` also serves `update_text`, where
  // calling SetTimer again restarts both running delays.
  KillTimer(tip, kShowTimer);
  state.shown = index;
  const Tool& tool = state.tools[static_cast<std::size_t>(index)];
  SetWindowTextW(tip, tool.text.c_str());
  POINT cursor{};
  GetCursorPos(&cursor);
  const SIZE size = tip_size(tip, state, tool.text);
  // The tip opens 20 pixels below the cursor, topmost and without taking activation, sized for the
  // current text and maximum width.
  SetWindowPos(tip, HWND_TOPMOST, cursor.x, cursor.y + 20, size.cx, size.cy, SWP_NOACTIVATE);
  // TTN_SHOW is sent while the tip is still hidden, after it has been sized and placed.
  notify_tool(tip, tool, TTN_SHOW);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  SetTimer(tip, kPopTimer, state.autopop, nullptr);
  SetTimer(tip, kWatchTimer, kWatchInterval, nullptr);
}

// A mouse message seen in a tool window.
void relay(HWND tip, TooltipState& state, UINT message) {
  // Any left, right or middle button message, whether down, up or double-click, hides the tip at
  // once.
  if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
    hide(tip, state);
    return;
  }
  if (message != WM_MOUSEMOVE || !state.active) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const int index = tool_at(state, cursor);
  // Moving within the shown tool keeps the tip and its timers.
  if (index == state.shown && index >= 0) return;
  if (state.shown >= 0) hide(tip, state);
  // Moving within the hovered tool does not restart the delay, so it counts from the first entry.
  // Moving onto another tool (say 0 to 1) restarts it for that tool. Moving off every tool leaves
  // the timer to fire and hide.
  if (index < 0 || index == state.hovered) return;
  state.hovered = index;
  SetTimer(tip, kShowTimer, state.initial, nullptr);
}

void on_timer(HWND tip, TooltipState& state, UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  const int index = tool_at(state, cursor);
  if (id == kShowTimer) {
    // The tip is shown only if, when the delay ends, the cursor is still on the same tool and the
    // tooltip is active; any other outcome clears `hovered` through `hide`.
    if (index >= 0 && index == state.hovered && state.active)
      show(tip, state, index);
    else
      hide(tip, state);
  } else if (id == kPopTimer || (id == kWatchTimer && index != state.shown)) {
    hide(tip, state);
  }
}

LRESULT CALLBACK tool_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Both properties are read on every message, because one procedure serves every watched window.
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProcProperty));
  const auto tip = static_cast<HWND>(GetPropW(hwnd, kTooltipProperty));
  if (tip && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE))
    if (auto tooltip = control_of<TooltipState>(tip)) relay(tip, *tooltip, message);
  return CallWindowProcW(old_proc, hwnd, message, wparam, lparam);
}

void watch(HWND tip, HWND window) {
  // A window already watched, by this tip or another, is left alone, so its saved procedure is
  // never overwritten with tool_proc.
  if (!IsWindow(window) || GetPropW(window, kTooltipProperty)) return;
  SetPropW(window, kTooltipProperty, tip);
  SetPropW(window, kOldProcProperty,
           reinterpret_cast<HANDLE>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tool_proc))));
}

void unwatch(HWND tip, HWND window) {
  // Only the tip that subclassed the window undoes it, restoring the saved procedure before
  // removing the properties.
  if (!IsWindow(window) || GetPropW(window, kTooltipProperty) != tip) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(window, kOldProcProperty)));
  RemovePropW(window, kTooltipProperty);
  RemovePropW(window, kOldProcProperty);
}

LRESULT add_tool(HWND tip, TooltipState& state, const TTTOOLINFOW* info) {
  // The structure must reach at least up to lParam. lParam is copied only when cbSize also covers
  // it. Duplicate IDs are not rejected.
  if (!info || info->cbSize < offsetof(TTTOOLINFOW, lParam)) return FALSE;
  Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, text_of(*info), 0};
  if (info->cbSize >= offsetof(TTTOOLINFOW, lpReserved)) tool.param = info->lParam;
  // Several tools on one window share a single subclass, because `watch` skips a window that is
  // already watched.
  if (tool.flags & TTF_SUBCLASS) watch(tip, tool_window(tool));
  state.tools.push_back(std::move(tool));
  return TRUE;
}

LRESULT delete_tool(HWND tip, TooltipState& state, const TTTOOLINFOW* info) {
  const int index = info ? find_tool(state, *info) : -1;
  if (index < 0) return 0;
  // A deleted tool that is shown or pending is hidden first, which also kills its timers.
  if (index == state.shown || index == state.hovered) hide(tip, state);
  const HWND window = tool_window(state.tools[static_cast<std::size_t>(index)]);
  state.tools.erase(state.tools.begin() + index);
  // The subclass is removed only when no remaining tool uses the same window.
  const bool still_used = std::any_of(state.tools.begin(), state.tools.end(),
                                      [&](const Tool& tool) { return tool_window(tool) == window; });
  if (!still_used) unwatch(tip, window);
  return 0;
}

LRESULT update_text(HWND tip, TooltipState& state, const TTTOOLINFOW* info) {
  const int index = info ? find_tool(state, *info) : -1;
  if (index < 0) return 0;
  state.tools[static_cast<std::size_t>(index)].text = text_of(*info);
  // Showing again resizes the tip for the new text, sends TTN_SHOW again and restarts the pop
  // delay.
  if (index == state.shown) show(tip, state, index);
  return 0;
}

LRESULT get_text(const TooltipState& state, WPARAM capacity, TTTOOLINFOW* info) {
  const int index = info ? find_tool(state, *info) : -1;
  if (index >= 0)
    copy_text(state.tools[static_cast<std::size_t>(index)].text, info->lpszText,
              capacity ? static_cast<int>(capacity) : 80);
  return 0;
}

void set_delay(TooltipState& state, WPARAM which, LPARAM value) {
  // Only the signed low word counts; a negative value asks for the default.
  const int given = static_cast<short>(LOWORD(value));
  const UINT initial = given < 0 ? 500u : static_cast<UINT>(given);
  switch (which) {
    case TTDT_INITIAL:
      state.initial = initial;
      break;
    case TTDT_AUTOPOP:
      // A default autopop or reshow is derived from the current initial delay: 500 gives 5000 and
      // 100.
      state.autopop = given < 0 ? 10 * state.initial : static_cast<UINT>(given);
      break;
    case TTDT_RESHOW:
      state.reshow = given < 0 ? state.initial / 5 : static_cast<UINT>(given);
      break;
    // Any other selector, such as TTDT_AUTOMATIC, sets all three from one value: 400 gives 400,
    // 4000 and 80.
    default:
      state.initial = initial;
      state.autopop = 10 * initial;
      state.reshow = initial / 5;
  }
}

LRESULT get_delay(const TooltipState& state, WPARAM which) {
  switch (which) {
    case TTDT_INITIAL:
      return state.initial;
    case TTDT_AUTOPOP:
      return state.autopop;
    case TTDT_RESHOW:
      return state.reshow;
    // An unknown selector reads 0.
    default:
      return 0;
  }
}

void paint(HWND tip, const TooltipState& state) {
  user::paint_control(tip, [&](HDC hdc, RECT client) {
    user::fill_sys(hdc, client, COLOR_INFOBK);
    RECT frame = client;
    // A 1-pixel frame in the text colour over the info background; the text is inset by the same
    // 4/2 margins that `tip_size` adds.
    FrameRect(hdc, &frame, GetSysColorBrush(COLOR_INFOTEXT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    const HGDIOBJ previous = SelectObject(hdc, user::font_or_system(nullptr));
    RECT text = RECT{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
    // A paint arriving with no tip shown draws an empty box.
    const std::u16string shown = state.shown >= 0 ? state.tools[static_cast<std::size_t>(state.shown)].text : u"";
    DrawTextW(hdc, shown.c_str(), -1, &text, DT_NOPREFIX | (state.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, previous);
  });
}

LRESULT handle(HWND tip, UINT message, WPARAM wparam, LPARAM lparam, TooltipState& state) {
  switch (message) {
    case TTM_ADDTOOLW:
      return add_tool(tip, state, reinterpret_cast<const TTTOOLINFOW*>(lparam));
    case TTM_DELTOOLW:
      return delete_tool(tip, state, reinterpret_cast<const TTTOOLINFOW*>(lparam));
    case TTM_UPDATETIPTEXTW:
      return update_text(tip, state, reinterpret_cast<const TTTOOLINFOW*>(lparam));
    case TTM_GETTEXTW:
      return get_text(state, wparam, reinterpret_cast<TTTOOLINFOW*>(lparam));
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(state.tools.size());
    case TTM_RELAYEVENT: {
      const auto* msg = reinterpret_cast<const MSG*>(lparam);
      // A relayed MSG passes the same mouse-message filter that tool_proc applies, so both ways of
      // feeding the tooltip behave alike.
      if (msg && ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) || msg->message == WM_NCMOUSEMOVE))
        relay(tip, state, msg->message);
      return 0;
    }
    case TTM_ACTIVATE:
      // Deactivating hides any tip, and `relay` then ignores mouse moves until the tooltip is
      // activated again.
      state.active = wparam != FALSE;
      if (!state.active) hide(tip, state);
      return 0;
    case TTM_SETDELAYTIME:
      set_delay(state, wparam, lparam);
      return 0;
    case TTM_GETDELAYTIME:
      return get_delay(state, wparam);
    case TTM_SETMAXTIPWIDTH: {
      const int previous = state.max_width;
      // Returns the previous width. The new width applies at the next show or text update, since
      // the tip is not resized here.
      state.max_width = static_cast<int>(lparam);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH:
      return state.max_width;
    case TTM_POP:
      hide(tip, state);
      return 0;
    case WM_TIMER:
      on_timer(tip, state, wparam);
      return 0;
    case WM_MOUSEACTIVATE:
      // MA_NOACTIVATE and HTTRANSPARENT keep the tip from taking activation or mouse input; the
      // mouse reaches whatever lies beneath it.
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_PAINT:
      paint(tip, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      // Restores every tool window this tip subclassed, so none of them keeps relaying to a
      // destroyed tip.
      for (const Tool& tool : state.tools) unwatch(tip, tool_window(tool));
      return 0;
    default:
      return DefWindowProcW(tip, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK tooltip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto tooltip = control_of<TooltipState>(hwnd);
  // A window with no state attached gets default handling only.
  if (!tooltip) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, *tooltip);
}

}  // namespace vwin::comctl
