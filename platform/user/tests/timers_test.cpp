// Timers on the machine clock: with the instant clock an idle loop moves the clock to the next timer
// instead of waiting, so timers fire in the order of their times.
#include <gtest/gtest.h>

#include "base/base.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

class TimersTest : public UserTest {};

TEST_F(TimersTest, IdleLoopAdvancesTheClockToEachTimer) {
  HWND hwnd = create_top();
  SetTimer(hwnd, 1, 800, nullptr);
  SetTimer(hwnd, 2, 300, nullptr);
  const std::uint64_t start = vwin::clock::now_ms();
  std::vector<std::pair<UINT_PTR, std::uint64_t>> fired;
  MSG msg{};
  while (fired.size() < 4 && GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) fired.emplace_back(msg.wParam, vwin::clock::now_ms() - start);
    DispatchMessageW(&msg);
  }
  // The instant clock moves only to the timers, so each fires at exactly its time.
  const std::vector<std::pair<UINT_PTR, std::uint64_t>> expected{{2, 300}, {2, 600}, {1, 800}, {2, 900}};
  EXPECT_EQ(fired, expected);
}

TEST_F(TimersTest, KilledTimersStopAndTimerProcsAreCalled) {
  static int calls = 0;
  calls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  ASSERT_NE(id, 0u);
  MSG msg{};
  while (calls < 2 && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vwin::user::testing
