// A control with a tooltip keeps its previous window procedure and its text buffer in a process-wide
// table (the pages run on the sheets' user-interface thread). At each mouse move over the control the
// current text goes to the page's tooltip window: the first time as a new tool, afterwards as the same
// tool's new text, so the tooltip holds one tool per control however often the mouse moves.
#include "text/tooltips.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "winuser.h"

namespace {

constexpr const WCHAR* kTooltipProperty = u"Wvx3364UI.Tooltip";
constexpr UINT kTipDelay = 1000;
constexpr int kTipMaxWidth = 300;

struct TooltipControl {
  WNDPROC previous = nullptr;
  LPCWSTR text = nullptr;
  bool registered = false;
};

std::map<HWND, TooltipControl>& TooltipControls() {
  static std::map<HWND, TooltipControl> controls;
  return controls;
}

HWND TooltipOf(HWND control) {
  for (HWND window = GetParent(control); window; window = GetParent(window))
    if (HANDLE tip = GetPropW(window, kTooltipProperty)) return static_cast<HWND>(tip);
  return nullptr;
}

bool CursorOver(HWND control) {
  POINT cursor{};
  RECT area{};
  return GetCursorPos(&cursor) && GetWindowRect(control, &area) && PtInRect(&area, cursor);
}

void RegisterWithTooltip(HWND control, TooltipControl& record) {
  const HWND tip = TooltipOf(control);
  if (!tip) return;
  WCHAR text[kTooltipTextCapacity] = {};
  const std::u16string_view source(record.text ? record.text : u"");
  std::copy_n(source.begin(), std::min<std::size_t>(source.size(), kTooltipTextCapacity - 1), text);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = control;
  tool.hinst = PluginModule();
  tool.lpszText = text;
  GetClientRect(control, &tool.rect);
  if (!record.registered)
    record.registered = SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
  else
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(kTipDelay, 0));
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kTipMaxWidth);
}

LRESULT CALLBACK TooltipControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& controls = TooltipControls();
  const auto it = controls.find(control);
  if (it == controls.end()) return DefWindowProcW(control, message, wParam, lParam);
  if (message == WM_MOUSEMOVE && CursorOver(control)) RegisterWithTooltip(control, it->second);
  const WNDPROC previous = it->second.previous;
  if (message == WM_NCDESTROY) controls.erase(it);
  return CallWindowProcW(previous, control, message, wParam, lParam);
}

}  // namespace

HWND AttachTooltip(HWND page) {
  const HWND tip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page, nullptr, PluginModule(), nullptr);
  if (tip) SetPropW(page, kTooltipProperty, tip);
  return tip;
}

void SubclassForTooltip(HWND control, LPCWSTR textBuffer) {
  if (!IsWindow(control)) return;
  auto& controls = TooltipControls();
  if (const auto it = controls.find(control); it != controls.end()) {
    it->second.text = textBuffer;
    return;
  }
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TooltipControlProc)));
  controls[control] = TooltipControl{previous, textBuffer, false};
}
