/*
 * Works out where a trackbar's channel and thumb lie for a given position, maps a point back to a
 * position, and paints the control. Each rectangle is computed along and across the direction of
 * travel and then turned into a RECT by oriented, so horizontal and vertical bars share one
 * computation. track_layout and position_at use the same travel, half a thumb plus 2 pixels in
 * from each end, so a click maps back to the position whose thumb lies under it. paint_trackbar
 * takes a layout that was already computed and calls track_layout once per tic, so each tic lines
 * up with a thumb centre.
 */
#include "comctl/trackbar_layout.h"

#include <algorithm>

#include "commctrl.h"
#include "user/user.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

constexpr int kThumbWidth = 11;  // across the direction of travel: the thumb's length is the window's depth
// The channel is this many pixels thick and centred on the thumb's middle.
constexpr int kChannelDepth = 4;
constexpr int kTicLength = 3;

// Coordinates along and across the direction of travel, so that one computation serves both directions.
RECT oriented(bool vertical, int along_start, int along_end, int across_start, int across_end) {
  return vertical ? RECT{across_start, along_start, across_end, along_end}
                  : RECT{along_start, across_start, along_end, across_end};
}

int span(const TrackRange& range) {
  // At least 1, so dividing by it stays defined when min equals max or max is below min.
  return std::max(1, range.max - range.min);
}

}  // namespace

TrackLayout track_layout(RECT client, bool vertical, const TrackRange& range) {
  const int length = vertical ? client.bottom : client.right;
  const int depth = vertical ? client.right : client.bottom;
  const int start = kThumbWidth / 2 + 2;
  // Kept at least one past start, so the travel end - start stays positive even in a very small
  // window.
  const int end = std::max(start + 1, length - kThumbWidth / 2 - 2);
  // Leaves room for the tics (2 × kTicLength) plus 4 pixels, within 8..20. A depth of 30 gives 20,
  // and a depth of 20 gives 10.
  const int thumb_depth = std::clamp(depth - 2 * kTicLength - 4, 8, 20);
  const int across = 2;
  const int centre = across + thumb_depth / 2;
  TrackLayout layout;
  layout.channel = oriented(vertical, start - 2, end + 2, centre - kChannelDepth / 2, centre + kChannelDepth / 2);
  // Widened to long long so (pos - min) × travel cannot overflow. Example: a width of 100 gives
  // start 7 and end 93. Position 50 in 0..100 then gives 50 × 86 / 100 = 43, so the thumb centre
  // is at 50.
  const int offset = static_cast<int>(static_cast<long long>(range.pos - range.min) * (end - start) / span(range));
  const int thumb_centre = start + offset;
  layout.thumb = oriented(vertical, thumb_centre - kThumbWidth / 2, thumb_centre + kThumbWidth / 2 + 1, across,
                          across + thumb_depth);
  return layout;
}

int position_at(const TrackLayout& layout, bool vertical, const TrackRange& range, POINT point) {
  // The channel reaches 2 pixels past the travel at each end, so this recovers the start and end
  // that track_layout used.
  const int start = (vertical ? layout.channel.top : layout.channel.left) + 2;
  const int end = (vertical ? layout.channel.bottom : layout.channel.right) - 2;
  const int along = std::clamp(static_cast<int>(vertical ? point.y : point.x), start, end);
  // Adding half the travel rounds to the nearest position instead of down. With travel 7..93 and
  // range 0..100, x = 50 gives (43 × 100 + 43) / 86 = 50.
  const long long scaled = static_cast<long long>(along - start) * span(range) + (end - start) / 2;
  return range.min + static_cast<int>(scaled / std::max(1, end - start));
}

void paint_trackbar(HWND hwnd, HDC hdc, RECT client, const TrackLayout& layout, const TrackRange& range,
                    int tic_frequency) {
  FillRect(hdc, &client, user::control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
  RECT channel = layout.channel;
  DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const bool vertical = style & TBS_VERT;
  if (!(style & TBS_NOTICKS)) {
    const int across = (vertical ? layout.thumb.right : layout.thumb.bottom) + 2;
    // With TBS_AUTOTICKS, tics are tic_frequency apart (at least 1). Otherwise the step is the
    // whole span, so tics fall only at min and max.
    const int step = (style & TBS_AUTOTICKS) ? std::max(1, tic_frequency) : span(range);
    for (int value = range.min; value <= range.max; value += step) {
      const TrackLayout at = track_layout(client, vertical, TrackRange{range.min, range.max, value});
      const int centre = vertical ? (at.thumb.top + at.thumb.bottom) / 2 : (at.thumb.left + at.thumb.right) / 2;
      if (vertical)
        user::hline(hdc, across, across + kTicLength, centre, GetSysColor(COLOR_BTNTEXT));
      else
        user::vline(hdc, centre, across, across + kTicLength, GetSysColor(COLOR_BTNTEXT));
    }
  }
  // The background, channel and tics are still painted when the thumb is hidden.
  if (style & TBS_NOTHUMB) return;
  RECT thumb = layout.thumb;
  user::fill_sys(hdc, thumb, COLOR_BTNFACE);
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace vwin::comctl
