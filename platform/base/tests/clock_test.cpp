// The instant machine clock: it moves by exactly what is waited and by nothing else, so a measurement on
// it is exact however slow the machine is; switching modes never sets it back.
#include "base/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace vwin::clock {
namespace {

class InstantClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = mode();
    set_mode(Mode::instant);
  }
  void TearDown() override { set_mode(before_); }

 private:
  Mode before_ = Mode::real;
};

TEST_F(InstantClockTest, WaitsMoveItByExactlyWhatIsWaited) {
  const std::uint64_t start = now_ms();
  for (const std::uint64_t wait : {0u, 1u, 300u, 60000u}) sleep_ms(wait);
  EXPECT_EQ(now_ms() - start, 60301u);
}

TEST_F(InstantClockTest, WorkAndOtherThreadsDoNotMoveIt) {
  const std::uint64_t start = now_ms();
  std::thread other([] { std::this_thread::yield(); });
  other.join();
  volatile std::uint64_t sum = 0;
  for (int i = 0; i < 1000000; ++i) sum = sum + static_cast<std::uint64_t>(i);
  EXPECT_EQ(now_ms(), start);
}

TEST_F(InstantClockTest, SwitchingModesKeepsTheClockWhereItIs) {
  sleep_ms(3600000);  // an hour ahead of real time
  const std::uint64_t instant = now_ms();
  set_mode(Mode::real);
  EXPECT_GE(now_ms(), instant);
  set_mode(Mode::instant);
  const std::uint64_t back = now_ms();
  EXPECT_GE(back, instant);
  EXPECT_EQ(now_ms(), back);
}

TEST_F(InstantClockTest, TheCalendarFollowsTheClock) {
  const auto calendar = calendar_now();
  sleep_ms(86400000);
  EXPECT_EQ(calendar_now() - calendar, std::chrono::milliseconds(86400000));
}

}  // namespace
}  // namespace vwin::clock
