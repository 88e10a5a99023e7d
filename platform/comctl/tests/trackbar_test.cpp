// The trackbar: range and position messages, and a person's drags, clicks and keys with the scroll
// messages the parent receives.
#include <algorithm>

#include "automation/automation.h"
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

// make() builds a trackbar with range 0 to 10 at position 5, so moves in either direction show.
// thumb_centre gives the point to press on, from TBM_GETTHUMBRECT. Tests drive the trackbar with
// messages or with a person's drag, clicks and keys, then compare the WM_HSCROLL or WM_VSCROLL
// codes in seen. The expected entries carry the position for the thumb codes and 0 for the others.
class TrackbarTest : public ComctlTest {
 protected:
  HWND make(DWORD style = TBS_AUTOTICKS) {
    HWND trackbar = child(TRACKBAR_CLASSW, style | WS_TABSTOP, 10, 10, 220, 30);
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(trackbar, TBM_SETPOS, TRUE, 5);
    return trackbar;
  }
  static POINT thumb_centre(HWND trackbar) {
    RECT thumb{};
    SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    return POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }
};

TEST_F(TrackbarTest, RangeAndPositionMessages) {
  HWND trackbar = child(TRACKBAR_CLASSW, 0, 10, 10, 220, 30);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    UINT read;  // the message that reads the result back
    LRESULT expected;
  };
  // Rows with message 0 send nothing and only read back. With no range set, the maximum is 100 and
  // the page is a fifth of it, 20. After the range becomes 10 to 50, the page follows as (50 − 10)
  // / 5 = 8, and the old position 0 is raised to the new minimum, 10.
  const Case cases[] = {
      {"default maximum", 0, 0, 0, TBM_GETRANGEMAX, 100},
      {"default page is a fifth of the range", 0, 0, 0, TBM_GETPAGESIZE, 20},
      {"position above the range is clamped", TBM_SETPOS, TRUE, 500, TBM_GETPOS, 100},
      {"position below the range is clamped", TBM_SETPOS, TRUE, -5, TBM_GETPOS, 0},
      {"set range", TBM_SETRANGE, TRUE, MAKELPARAM(10, 50), TBM_GETRANGEMIN, 10},
      {"position follows a raised minimum", 0, 0, 0, TBM_GETPOS, 10},
      {"page follows the range", 0, 0, 0, TBM_GETPAGESIZE, 8},
      {"set maximum", TBM_SETRANGEMAX, TRUE, 30, TBM_GETRANGEMAX, 30},
      {"position inside", TBM_SETPOS, TRUE, 25, TBM_GETPOS, 25},
      {"lowered maximum clamps the position", TBM_SETRANGEMAX, TRUE, 20, TBM_GETPOS, 20},
      {"set minimum", TBM_SETRANGEMIN, TRUE, 15, TBM_GETRANGEMIN, 15},
      {"page size", TBM_SETPAGESIZE, 0, 3, TBM_GETPAGESIZE, 3},
      {"line size", TBM_SETLINESIZE, 0, 2, TBM_GETLINESIZE, 2},
  };
  for (const Case& c : cases) {
    if (c.message) SendMessageW(trackbar, c.message, c.wparam, c.lparam);
    EXPECT_EQ(SendMessageW(trackbar, c.read, 0, 0), c.expected) << c.name;
  }
  EXPECT_EQ(SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 4), 3) << "returns the previous page size";
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenEnds) {
  HWND trackbar = make();
  RECT channel{};
  SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const POINT from = thumb_centre(trackbar);
  seen.clear();
  // The drag ends at the channel's right end, at or past the last position, so the position ends
  // at the maximum, 10.
  Person::drag(trackbar, from, POINT{channel.right, from.y});
  Person::settle();
  EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 10);
  ASSERT_GE(seen.size(), 3u) << describe(seen);
  // Every entry before the last two is a TB_THUMBTRACK. The last three are the final track at 10,
  // the release position at 10, and TB_ENDTRACK.
  for (std::size_t i = 0; i + 2 < seen.size(); ++i) EXPECT_EQ(seen[i].code, static_cast<UINT>(TB_THUMBTRACK));
  EXPECT_EQ(seen[seen.size() - 3], (Seen{WM_HSCROLL, TB_THUMBTRACK, 10}));
  EXPECT_EQ(seen[seen.size() - 2], (Seen{WM_HSCROLL, TB_THUMBPOSITION, 10}));
  EXPECT_EQ(seen.back(), (Seen{WM_HSCROLL, TB_ENDTRACK, 0}));
}

TEST_F(TrackbarTest, ThePersonDragsTheThumbUntilItShowsAPosition) {
  HWND trackbar = child(TRACKBAR_CLASSW, WS_TABSTOP, 10, 10, 220, 30);
  SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 360));
  SendMessageW(trackbar, TBM_SETPOS, TRUE, 45);
  seen.clear();
  // With 360 positions across a channel of under 220 pixels, one pixel of drag covers more than
  // one position. So the drag can only land near 200, within 3, before a key finishes the move.
  EXPECT_TRUE(vwin::user::sim::drag_trackbar(trackbar, 200));
  EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 200);
  ASSERT_GE(seen.size(), 3u) << describe(seen);
  const auto last_track =
      std::find_if(seen.rbegin(), seen.rend(), [](const Seen& each) { return each.code == TB_THUMBTRACK; });
  ASSERT_NE(last_track, seen.rend()) << describe(seen);
  EXPECT_NEAR(last_track->value, 200, 3) << "dragged near it";
  EXPECT_EQ(seen.back(), (Seen{WM_HSCROLL, TB_ENDTRACK, 0})) << "then a key nudges it the rest of the way";
  EXPECT_TRUE(vwin::user::sim::drag_trackbar(trackbar, 0)) << "back down to the minimum";
  // 361 is one past the maximum of 360, so drag_trackbar returns false.
  EXPECT_FALSE(vwin::user::sim::drag_trackbar(trackbar, 361)) << "outside the range";
}

TEST_F(TrackbarTest, ClicksBesideTheThumbMoveByAPage) {
  HWND trackbar = make();
  // With a page of 2 from position 5, a click 40 pixels right of the thumb pages down to 7. A
  // click at x = 5, left of the thumb, then pages back up to 5. On a horizontal trackbar, the
  // higher position is TB_PAGEDOWN.
  SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 2);
  const POINT thumb = thumb_centre(trackbar);
  seen.clear();
  Person::click(trackbar, POINT{thumb.x + 40, thumb.y});
  Person::settle();
  EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 7);
  Person::click(trackbar, POINT{5, thumb.y});
  Person::settle();
  EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 5);
  const std::vector<Seen> expected = {{WM_HSCROLL, TB_PAGEDOWN, 0},
                                      {WM_HSCROLL, TB_ENDTRACK, 0},
                                      {WM_HSCROLL, TB_PAGEUP, 0},
                                      {WM_HSCROLL, TB_ENDTRACK, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

TEST_F(TrackbarTest, ArrowKeysMoveByALine) {
  // Vertical, so the codes arrive as WM_VSCROLL. Focus is set so the keys reach the trackbar. From
  // 5, Down adds a line to give 6, and the two Ups take it to 4.
  HWND trackbar = make(TBS_VERT);
  SetFocus(trackbar);
  seen.clear();
  Person::key(VK_DOWN);
  Person::key(VK_UP);
  Person::key(VK_UP);
  Person::settle();
  EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 4);
  const std::vector<Seen> expected = {{WM_VSCROLL, TB_LINEDOWN, 0}, {WM_VSCROLL, TB_ENDTRACK, 0},
                                      {WM_VSCROLL, TB_LINEUP, 0},   {WM_VSCROLL, TB_ENDTRACK, 0},
                                      {WM_VSCROLL, TB_LINEUP, 0},   {WM_VSCROLL, TB_ENDTRACK, 0}};
  EXPECT_EQ(seen, expected) << describe(seen);
}

}  // namespace
}  // namespace vwin::comctl::testing
