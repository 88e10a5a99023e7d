/*
 * Finds the controls inside a group box, moves them as one block and shows or hides them.
 * ControlsInGroup collects the box and every child of the dialog whose top-left corner lies inside
 * it. MoveGroupOnto shifts such a list by the offset between two boxes' top-left corners, and
 * ShowControls switches the whole list at once.
 */
#include "pages/control_group.h"

#include "winuser.h"

namespace {

// A control's rectangle in its dialog's client coordinates.
RECT PlaceInDialog(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // nullptr as the source maps from screen coordinates; the two POINTs are the rectangle's
  // corners.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool Contains(const RECT& area, const RECT& control) {
  // Only the top-left corner is tested, so a control that reaches past the box's right or bottom
  // edge still counts.
  return control.left >= area.left && control.left < area.right && control.top >= area.top && control.top < area.bottom;
}

}  // namespace

std::vector<HWND> ControlsInGroup(HWND dialog, int groupId) {
  const HWND box = GetDlgItem(dialog, groupId);
  if (!box) return {};
  const RECT area = PlaceInDialog(dialog, box);
  std::vector<HWND> controls{box};
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (child != box && Contains(area, PlaceInDialog(dialog, child))) controls.push_back(child);
  return controls;
}

void MoveGroupOnto(HWND dialog, const std::vector<HWND>& controls, int groupId, int targetId) {
  const HWND box = GetDlgItem(dialog, groupId);
  const HWND target = GetDlgItem(dialog, targetId);
  if (!box || !target) return;
  const RECT from = PlaceInDialog(dialog, box);
  const RECT to = PlaceInDialog(dialog, target);
  for (HWND control : controls) {
    const RECT place = PlaceInDialog(dialog, control);
    // With the box at (10,20) and the target at (10,120), each control moves down 100, keeping its
    // size and z-order.
    SetWindowPos(control, nullptr, place.left + to.left - from.left, place.top + to.top - from.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ShowControls(const std::vector<HWND>& controls, bool show) {
  for (HWND control : controls) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}
