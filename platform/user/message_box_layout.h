// What a message box shows: its buttons (from MB_OK ... MB_CANCELTRYCONTINUE, plus Help), the default
// one, the icon; the dialog template it is made from, and the dialog procedure that lays it out (icon,
// text wrapped to a width, a centred row of buttons) and ends it with the button pressed.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user {

struct MessageBoxSpec {
  std::u16string caption;
  std::u16string text;
  UINT style = 0;
  std::vector<int> buttons;  // ids, left to right
  std::size_t default_button = 0;
  ULONG_PTR icon = 0;     // IDI_ id, 0 for none
  int escape_answer = 0;  // what Escape and the close box answer; 0 when they do nothing
};

MessageBoxSpec message_box_spec(std::u16string_view text, std::u16string_view caption, UINT style);
std::vector<BYTE> message_box_template(const MessageBoxSpec& spec);
INT_PTR CALLBACK message_box_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0x14;

}  // namespace vwin::user
