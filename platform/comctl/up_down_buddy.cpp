/*
 * Links an up-down control to its buddy window. The position is written as decimal or hexadecimal
 * text and parsed back, and the two windows are laid side by side. Hooking turns arrow keys in the
 * buddy into step messages. It stores the up-down handle and the buddy's previous window procedure
 * as window properties, which the replacement procedure reads on every message. Unhooking restores
 * that procedure and removes both properties.
 */
#include "comctl/up_down_buddy.h"

#include <cstdlib>
#include <string>

namespace vwin::comctl {
namespace {

constexpr const WCHAR* kUpDownProperty = u"vwin.UpDown";
constexpr const WCHAR* kOldProcProperty = u"vwin.UpDownBuddyProc";
constexpr int kDefaultWidth = 16;

std::u16string digits(unsigned long long value, int base) {
  std::u16string text;
  // The do-while gives "0" for zero, and digits above 9 are uppercase letters, so 255 in base 16
  // is "FF".
  do {
    const auto digit = static_cast<int>(value % static_cast<unsigned>(base));
    text.insert(text.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
    value /= static_cast<unsigned>(base);
  } while (value);
  return text;
}

std::u16string group_thousands(std::u16string text) {
  // Inserts a comma every three digits from the right: "1234567" gets commas at 4 then at 1,
  // giving "1,234,567".
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), u",");
  return text;
}

LRESULT CALLBACK buddy_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProcProperty));
  const auto up_down = static_cast<HWND>(GetPropW(hwnd, kUpDownProperty));
  // Only up and down key presses and releases of a hooked buddy are taken; every other message
  // reaches the saved procedure.
  if (up_down && (wparam == VK_UP || wparam == VK_DOWN)) {
    if (message == WM_KEYDOWN) {
      SendMessageW(up_down, UDM_STEP_FROM_BUDDY, static_cast<WPARAM>(wparam == VK_UP ? 1 : -1), 0);
      return 0;
    }
    if (message == WM_KEYUP) {
      SendMessageW(up_down, UDM_END_STEPS_FROM_BUDDY, 0, 0);
      return 0;
    }
  }
  return old_proc ? CallWindowProcW(old_proc, hwnd, message, wparam, lparam)
                  : DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

void write_buddy_int(HWND buddy, int value, int base, bool thousands) {
  std::u16string text;
  if (base == 16) {
    // Hex shows the value's bits as unsigned, padded to four digits: 255 becomes "0x00FF".
    text = u"0x" + digits(static_cast<unsigned>(value), 16);
    while (text.size() < 6) text.insert(2, u"0");
  } else {
    // Negates in 64 bits so the most negative int keeps its magnitude.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<long long>(value) : value;
    text = thousands ? group_thousands(digits(magnitude, 10)) : digits(magnitude, 10);
    if (value < 0) text.insert(text.begin(), u'-');
  }
  // A buddy that already shows the value is left alone, so its EN_CHANGE handler may set the position
  // without starting an endless exchange and the caret stays where the person typed.
  std::u16string shown(static_cast<std::size_t>(GetWindowTextLengthW(buddy)) + 1, u'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(buddy, shown.data(), static_cast<int>(shown.size()))));
  if (shown != text) SetWindowTextW(buddy, text.c_str());
}

bool read_buddy_int(HWND buddy, int base, int& value) {
  WCHAR buffer[64]{};
  GetWindowTextW(buddy, buffer, 64);
  std::string text;
  for (const WCHAR* c = buffer; *c; ++c)
    if (*c != u',') text.push_back(static_cast<char>(*c < 0x80 ? *c : '?'));
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, base == 16 ? 16 : 10);
  // Any character left after the number fails the read; strtol with base 16 also accepts the 0x
  // prefix that write_buddy_int adds.
  if (!end || *end) return false;
  value = static_cast<int>(parsed);
  return true;
}

void align_to_buddy(HWND up_down, HWND buddy, bool right) {
  RECT own{};
  GetWindowRect(up_down, &own);
  const int width = own.right > own.left ? own.right - own.left : kDefaultWidth;
  RECT rect{};
  GetWindowRect(buddy, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  const HWND parent = GetParent(buddy);
  ScreenToClient(parent, &corners[0]);
  ScreenToClient(parent, &corners[1]);
  const int height = corners[1].y - corners[0].y;
  // The buddy keeps its height and loses the up-down width: a buddy 100 wide at x 10 with a
  // 16-wide control on the right becomes 84 wide, and the control goes to x 94.
  const int buddy_width = corners[1].x - corners[0].x - width;
  if (right) {
    MoveWindow(buddy, corners[0].x, corners[0].y, buddy_width, height, TRUE);
    MoveWindow(up_down, corners[0].x + buddy_width, corners[0].y, width, height, TRUE);
  } else {
    MoveWindow(buddy, corners[0].x + width, corners[0].y, buddy_width, height, TRUE);
    MoveWindow(up_down, corners[0].x, corners[0].y, width, height, TRUE);
  }
}

void hook_buddy_keys(HWND buddy, HWND up_down) {
  // A buddy already hooked is left as it is, so its saved procedure is never overwritten with
  // buddy_proc.
  if (GetPropW(buddy, kUpDownProperty)) return;
  SetPropW(buddy, kUpDownProperty, up_down);
  const LONG_PTR old_proc = SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddy_proc));
  SetPropW(buddy, kOldProcProperty, reinterpret_cast<HANDLE>(old_proc));
}

void unhook_buddy_keys(HWND buddy) {
  if (!IsWindow(buddy) || !GetPropW(buddy, kUpDownProperty)) return;
  SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, kOldProcProperty)));
  RemovePropW(buddy, kUpDownProperty);
  RemovePropW(buddy, kOldProcProperty);
}

}  // namespace vwin::comctl
