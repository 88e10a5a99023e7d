// The event dialog's controls as the dialog's steps use them: lists, radio groups, the spins beside the
// number edits, and the paper path picture.
#pragma once

#include "windef.h"

namespace event_controls {

inline constexpr UINT kFeedMaximum = 100;
inline constexpr UINT kVolumeMaximum = 255;

// The selection of a drop-down list (CB_ERR when none) and selecting an entry.
int SelectedEntry(HWND dialog, int list);
void SelectEntry(HWND dialog, int list, int index);
bool IsChecked(HWND dialog, int button);

// The number in a number edit, read as a signed number and taken unsigned, so that a negative entry counts
// as above every maximum.
UINT NumberIn(HWND dialog, int edit);
// Sets a spin's position; the spin writes it into its edit.
void SetSpinPosition(HWND dialog, int spin, UINT position);
// Lets a spin follow the number typed into its edit, at most `maximum`. The edit is rewritten only when it
// does not already show that number, so typing is not disturbed.
void FollowNumberWithSpin(HWND dialog, int edit, int spin, UINT maximum);

// "Open Drawer" checked with the drawer list usable, or "Herald" checked with the herald list usable.
void ChooseDrawerOrHerald(HWND dialog, bool herald);
// The logo's alignment and position radios, usable only while a logo is chosen.
void EnableLogoPlacement(HWND dialog, bool enable);
// The buzzer volume edit and its spin, usable only while the buzzer is on.
void EnableVolume(HWND dialog, bool enable);

// Draws the paper path picture of the edited event, the "Feed to cut position before cut" box and the cut
// selection stretched over the picture frame's client area; a missing picture leaves the frame as it is.
void DrawPaperPath(HWND dialog);

}  // namespace event_controls
