// The IP address control (SysIPAddress32): four number fields of at most three digits separated by dots.
// Typing a dot or a third digit moves to the next field; leaving a field clamps it to its range and
// tells the parent IPN_FIELDCHANGED.
#include <algorithm>
#include <array>
#include <string>

#include "comctl/common.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

using user::control_of;

constexpr int kFields = 4;
// Each field keeps its original edit procedure under this property for field_proc to forward to.
constexpr const WCHAR* kOldProcProperty = u"vwin.IpFieldProc";

// Per-field inclusive ranges, 0 to 255 until IPM_SETRANGE changes them.
struct IpAddressState : user::ControlState {
  std::array<HWND, kFields> fields{};
  std::array<BYTE, kFields> low{0, 0, 0, 0};
  std::array<BYTE, kFields> high{255, 255, 255, 255};
};

int field_value(HWND field) {
  WCHAR text[8]{};
  // An empty field gives -1; digits are read base 10, so "192" gives 192.
  if (!GetWindowTextW(field, text, 8)) return -1;
  int value = 0;
  for (const WCHAR* c = text; *c; ++c) value = value * 10 + (*c - u'0');
  return value;
}

void set_field(HWND field, int value) {
  std::u16string text;
  // A negative value empties the field.
  if (value >= 0)
    for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
  SetWindowTextW(field, text.c_str());
}

int index_of_field(const IpAddressState& state, HWND field) {
  for (int i = 0; i < kFields; ++i)
    if (state.fields[static_cast<std::size_t>(i)] == field) return i;
  return -1;
}

// Clamps a field left by the person and tells the parent.
void leave_field(HWND control, IpAddressState& state, int index) {
  const HWND field = state.fields[static_cast<std::size_t>(index)];
  const int value = field_value(field);
  NMIPADDRESS change{};
  change.iField = index;
  change.iValue = value;
  // The parent is told before any clamping, with the value as typed, and may replace
  // change.iValue; that value is what gets clamped.
  notify_parent(control, IPN_FIELDCHANGED, &change.hdr);
  // An empty field is reported but never clamped.
  if (value < 0) return;
  // With range 1 to 100, 250 becomes 100 and the field is rewritten; a value already in range is
  // left untouched.
  const int clamped = std::clamp(change.iValue, static_cast<int>(state.low[static_cast<std::size_t>(index)]),
                                 static_cast<int>(state.high[static_cast<std::size_t>(index)]));
  if (clamped != value) set_field(field, clamped);
}

void move_to_field(const IpAddressState& state, int index) {
  // An index past the last field is ignored, so filling the fourth field keeps focus there.
  if (index < 0 || index >= kFields) return;
  const HWND field = state.fields[static_cast<std::size_t>(index)];
  SetFocus(field);
  // The whole text is selected so that typing replaces it.
  SendMessageW(field, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK field_proc(HWND field, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(field, kOldProcProperty));
  const HWND control = GetParent(field);
  const auto ip = control_of<IpAddressState>(control);
  // The control is the field's parent; a window not among its fields gets index -1 and is just
  // forwarded.
  const int index = ip ? index_of_field(*ip, field) : -1;
  if (message == WM_CHAR && index >= 0) {
    // The dot itself is never inserted into a field.
    if (wparam == u'.') {
      // A dot in an empty field is the one typed after a field that filled up and moved on.
      if (GetWindowTextLengthW(field) > 0) move_to_field(*ip, index + 1);
      return 0;
    }
    if (wparam >= u'0' && wparam <= u'9') {
      // The edit takes the digit first, so the length checked below includes it.
      const LRESULT result = CallWindowProcW(old_proc, field, message, wparam, lparam);
      if (GetWindowTextLengthW(field) == 3) move_to_field(*ip, index + 1);
      return result;
    }
    // Every other character except backspace is dropped, so only digits and backspace reach the
    // edit.
    if (wparam != VK_BACK) return 0;
  }
  if (message == WM_KILLFOCUS && index >= 0) {
    // The edit handles losing focus first; then the field is clamped and the parent told.
    const LRESULT result = CallWindowProcW(old_proc, field, message, wparam, lparam);
    leave_field(control, *ip, index);
    return result;
  }
  return CallWindowProcW(old_proc, field, message, wparam, lparam);
}

void create_fields(HWND hwnd, IpAddressState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The client width is split into four equal fields: 120 wide gives 30 per field, each edit at
  // offset 2 and 24 wide, with the dots drawn at the boundaries.
  const int width = client.right / kFields;
  // The fields take the font of the control's parent.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0));
  for (int i = 0; i < kFields; ++i) {
    const HWND field = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_CENTER, i * width + 2, 2, width - 6,
                                       client.bottom - 4, hwnd, nullptr, nullptr, nullptr);
    SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(field, EM_LIMITTEXT, 3, 0);
    // The original procedure returned by SetWindowLongPtrW is what field_proc calls for everything
    // it does not handle itself.
    SetPropW(field, kOldProcProperty,
             reinterpret_cast<HANDLE>(SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(field_proc))));
    state.fields[static_cast<std::size_t>(i)] = field;
  }
}

LRESULT count_and_get(const IpAddressState& state, LPARAM target) {
  DWORD address = 0;
  LRESULT filled = 0;
  for (int i = 0; i < kFields; ++i) {
    const int value = field_value(state.fields[static_cast<std::size_t>(i)]);
    if (value >= 0) ++filled;
    // The first field becomes the top byte: 192, 168, 0, 1 give 0xC0A80001; an empty field counts
    // as 0 and is not counted as filled.
    address = (address << 8) | static_cast<DWORD>(std::max(value, 0) & 0xFF);
  }
  // A null target gets no address; the count of filled fields is returned either way.
  if (auto* out = reinterpret_cast<DWORD*>(target)) *out = address;
  return filled;
}

void set_address(const IpAddressState& state, DWORD address) {
  for (int i = 0; i < kFields; ++i)
    set_field(state.fields[static_cast<std::size_t>(i)], static_cast<int>((address >> (8 * (kFields - 1 - i))) & 0xFF));
}

bool is_blank(const IpAddressState& state) {
  for (HWND field : state.fields)
    if (GetWindowTextLengthW(field) > 0) return false;
  return true;
}

void paint(HWND hwnd) {
  user::paint_control(hwnd, [&](HDC hdc, RECT client) {
    user::fill_sys(hdc, client, IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE);
    const int width = client.right / kFields;
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, user::font_or_system(reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0))));
    for (int i = 1; i < kFields; ++i) {
      RECT dot{i * width - 4, client.top, i * width + 2, client.bottom};
      DrawTextW(hdc, u".", 1, &dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  });
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, IpAddressState& state) {
  switch (message) {
    case WM_CREATE:
      create_fields(hwnd, state);
      return 0;
    case IPM_CLEARADDRESS:
      for (HWND field : state.fields) SetWindowTextW(field, u"");
      return 0;
    case IPM_SETADDRESS:
      set_address(state, static_cast<DWORD>(lparam));
      return 0;
    case IPM_GETADDRESS:
      return count_and_get(state, lparam);
    case IPM_ISBLANK:
      return is_blank(state);
    case IPM_SETRANGE:
      if (wparam >= kFields) return FALSE;
      // wparam picks the field; the low byte of lparam is the minimum and the next byte the
      // maximum, enforced only when a field is left.
      state.low[wparam] = LOBYTE(LOWORD(lparam));
      state.high[wparam] = HIBYTE(LOWORD(lparam));
      return TRUE;
    case IPM_SETFOCUS:
      // An index past the last field falls back to the first.
      move_to_field(state, static_cast<int>(wparam) < kFields ? static_cast<int>(wparam) : 0);
      return 0;
    case WM_SETFOCUS:
      move_to_field(state, 0);
      return 0;
    case WM_COMMAND:
      // EN_CHANGE from any field is passed on through user::notify_parent.
      if (HIWORD(wparam) == EN_CHANGE) user::notify_parent(hwnd, EN_CHANGE);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK ip_address_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto ip = control_of<IpAddressState>(hwnd);
  // A window without state is left to DefWindowProcW.
  if (!ip) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handle(hwnd, message, wparam, lparam, *ip);
}

}  // namespace vwin::comctl
