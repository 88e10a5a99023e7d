// The progress bar's range, position and steps.
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

// Sends the progress bar one message per case and checks both what that message returns and the
// position it leaves behind, then reads the final range back through a PBRANGE.
class ProgressTest : public ComctlTest {};

TEST_F(ProgressTest, RangePositionAndSteps) {
  HWND progress = child(PROGRESS_CLASSW, 0, 10, 10, 200, 18);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT result;
    LRESULT position;
  };
  // The cases share one bar and run in order, each starting from the state the last one left. The
  // range starts at 0 to 100 and becomes 0 to 50. With a step of 15 the position goes 30, 45 and
  // then 60, which lies past 50 and wraps to 10.
  const Case cases[] = {
      {"set position returns the previous one", PBM_SETPOS, 40, 0, 0, 40},
      {"above the range is clamped", PBM_SETPOS, 400, 0, 40, 100},
      {"16-bit range returns the previous one", PBM_SETRANGE, 0, MAKELPARAM(0, 50), MAKELONG(0, 100), 50},
      {"delta", PBM_DELTAPOS, static_cast<WPARAM>(-20), 0, 50, 30},
      {"step size returns the previous one", PBM_SETSTEP, 15, 0, 10, 30},
      {"step", PBM_STEPIT, 0, 0, 30, 45},
      {"step past the end wraps", PBM_STEPIT, 0, 0, 45, 10},
      {"32-bit range", PBM_SETRANGE32, 5, 70000, MAKELONG(0, 50), 10},
      {"high end", PBM_GETRANGE, FALSE, 0, 70000, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(progress, c.message, c.wparam, c.lparam), c.result) << c.name;
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), c.position) << c.name;
  }
  PBRANGE range{};
  EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 5);
  EXPECT_EQ(range.iLow, 5);
  EXPECT_EQ(range.iHigh, 70000);
}

}  // namespace
}  // namespace vwin::comctl::testing
