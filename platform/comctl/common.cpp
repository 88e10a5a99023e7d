/*
 * Helpers for the common controls: notify_parent fills an NMHDR with the control, its dialog id
 * and the code and sends WM_NOTIFY to the parent, and copy_text copies into a caller's fixed
 * buffer.
 */
#include "comctl/common.h"

#include <algorithm>

namespace vwin::comctl {

LRESULT notify_parent(HWND control, UINT code, NMHDR* header) {
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  const HWND parent = GetParent(control);
  // With no parent the header is still filled and 0 is returned.
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT notify_parent(HWND control, UINT code) {
  NMHDR header{};
  return notify_parent(control, code, &header);
}

void copy_text(std::u16string_view text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  // One place is kept for the terminator: "hello" into 3 chars gives "he", and capacity 1 gives an
  // empty string.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
}

}  // namespace vwin::comctl
