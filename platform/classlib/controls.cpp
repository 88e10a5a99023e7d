// Standard control wrappers: the members that read text back.
#include <cstring>

#include "classlib/internal.h"

namespace {

// An item's text by its length and text messages; the error code when there is no such item.
int item_text(const CWnd& control, UINT length_message, UINT text_message, int index, std::string& text) {
  text.clear();
  const auto length = static_cast<int>(control.SendMessage(length_message, static_cast<WPARAM>(index)));
  if (length < 0) return length;
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied = static_cast<int>(
      control.SendMessage(text_message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())));
  if (copied < 0) return copied;
  text.assign(buffer.c_str());
  return copied;
}

}  // namespace

void CEdit::SetSel(int start, int end, BOOL no_scroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  if (!no_scroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD first = 0, last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}

int CComboBox::GetLBText(int index, std::string& text) const {
  return item_text(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

int CListBox::GetText(int index, std::string& text) const {
  return item_text(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}
