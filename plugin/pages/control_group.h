// Groups of a page's controls that lie over one another and are shown one at a time (the barcode pages'
// symbology groups): a group is the group box and every control the template places inside it.
#pragma once

#include <vector>

#include "windef.h"

// The group box `groupId` and the dialog's controls whose top-left corner lies inside it, as placed now.
std::vector<HWND> ControlsInGroup(HWND dialog, int groupId);
// Moves the controls so that the group box `groupId` (among them) comes to the top-left corner of the
// group box `targetId`.
void MoveGroupOnto(HWND dialog, const std::vector<HWND>& controls, int groupId, int targetId);
void ShowControls(const std::vector<HWND>& controls, bool show);
