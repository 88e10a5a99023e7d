// Where a trackbar's channel and thumb lie for a position, the position under a point, and its look.
#pragma once

#include "winuser.h"

namespace vwin::comctl {

struct TrackRange {
  int min = 0;
  int max = 100;
  int pos = 0;
};

struct TrackLayout {
  RECT channel{};  // the groove the thumb runs along
  RECT thumb{};
};

TrackLayout track_layout(RECT client, bool vertical, const TrackRange& range);
// The position whose thumb centre is nearest to `point`.
int position_at(const TrackLayout& layout, bool vertical, const TrackRange& range, POINT point);
void paint_trackbar(HWND hwnd, HDC hdc, RECT client, const TrackLayout& layout, const TrackRange& range,
                    int tic_frequency);

}  // namespace vwin::comctl
