/*
 * Writes a window and all its descendants as text, one line each, by depth-first recursion from
 * dump_window_tree. Each line gives indentation, the class name, the id of child windows, the text
 * and the rectangle relative to the parent, then state flags. Buttons, list boxes and combo boxes
 * add their check or list state through helpers chosen by class name.
 */
#include "automation/window_dump.h"

#include <sstream>
#include <vector>

#include "base/base.h"
#include "user/user.h"

namespace vwin::user {
namespace {

// Class names longer than the 64-unit buffer come back cut short; the buffer starts zeroed, so the
// result is terminated.
std::string class_of(HWND hwnd) {
  WCHAR name[64]{};
  GetClassNameW(hwnd, name, 64);
  return to_utf8(name);
}

void list_state(std::ostringstream& out, HWND hwnd, bool combo) {
  const auto count = SendMessageW(hwnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  const auto selected = SendMessageW(hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  out << " items=" << count;
  // A negative selection (none) leaves only the item count on the line.
  if (selected < 0) return;
  const auto length = SendMessageW(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
  // One unit beyond the reported length holds the terminator; a negative length is treated as
  // zero.
  std::vector<WCHAR> text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, 0);
  SendMessageW(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(selected),
               reinterpret_cast<LPARAM>(text.data()));
  out << " selected=\"" << to_utf8(text.data()) << "\"";
}

void button_state(std::ostringstream& out, HWND hwnd) {
  const auto type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  // These button kinds have no check state, so nothing is added for them.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX || type == BS_OWNERDRAW) return;
  const auto check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
  out << (check == BST_CHECKED ? " checked" : check == BST_INDETERMINATE ? " indeterminate" : " unchecked");
}

void dump(std::ostringstream& out, HWND hwnd, int depth) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const HWND parent = GetAncestor(hwnd, GA_PARENT);
  // Window rectangles are in screen coordinates. They are turned into the parent's client
  // coordinates unless the parent is the desktop, so top-level windows keep screen positions.
  // Example line: two spaces per depth, then Button #1 "OK" (10,20 75x23).
  if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  const std::string name = class_of(hwnd);
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << name;
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) out << " #" << GetDlgCtrlID(hwnd);
  out << " \"" << to_utf8(window_text(hwnd)) << "\" (" << rect.left << "," << rect.top << " " << rect.right - rect.left
      << "x" << rect.bottom - rect.top << ")";
  // hidden follows the window's own WS_VISIBLE style, not whether its ancestors are shown.
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE)) out << " hidden";
  if (!IsWindowEnabled(hwnd)) out << " disabled";
  if (GetFocus() == hwnd) out << " focus";
  if (name == "Button") button_state(out, hwnd);
  if (name == "ListBox" || name == "ComboBox") list_state(out, hwnd, name == "ComboBox");
  out << "\n";
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    dump(out, child, depth + 1);
}

}  // namespace

std::string dump_window_tree(HWND root) {
  std::ostringstream out;
  dump(out, root, 0);
  return out.str();
}

}  // namespace vwin::user
