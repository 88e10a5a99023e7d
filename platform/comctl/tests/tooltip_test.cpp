// The tooltip: a person rests the mouse on a tool and the tip appears after the initial delay of the
// machine clock, then goes when the mouse leaves or the automatic pop delay passes.
#include "base/base.h"
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

// SetUp makes a Print button, a topmost tooltip owned by the parent, and one tool that is the
// button itself. TTF_IDISHWND makes uId hold the button's handle, and TTF_SUBCLASS lets the
// tooltip watch the button's mouse messages by itself. The delays are 300 ms before showing and
// 2000 ms before popping. It then settles and clears seen, so each test sees only what its own
// moves cause. wait_until pumps messages so the timers can fire, and tests compare the clock time
// it returns exactly with those delays.
class TooltipTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    button_ = child(u"Button", BS_PUSHBUTTON, 20, 20, 100, 30, 7, u"Print");
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent(),
                           nullptr, nullptr, nullptr);
    ASSERT_NE(tip_, nullptr);
    tool_.cbSize = sizeof(tool_);
    tool_.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool_.hwnd = parent();
    tool_.uId = reinterpret_cast<UINT_PTR>(button_);
    tool_.lpszText = const_cast<LPWSTR>(u"Prints a test page");
    ASSERT_TRUE(SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_)));
    SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
    SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
    Person::settle();
    seen.clear();
  }
  void TearDown() override {
    DestroyWindow(tip_);
    ComctlTest::TearDown();
  }
  // Lets the machine clock run (timers fire) until the tip's visibility is `visible`; the time it took.
  std::uint64_t wait_until(bool visible) {
    const std::uint64_t start = clock::now_ms();
    MSG msg{};
    // The 200-message cap bounds the loop; if the visibility is still wrong afterwards, the EXPECT
    // below reports it.
    for (int i = 0; i < 200 && (IsWindowVisible(tip_) != FALSE) != visible; ++i)
      if (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    EXPECT_EQ(IsWindowVisible(tip_) != FALSE, visible);
    return clock::now_ms() - start;
  }
  std::u16string tip_text() const {
    WCHAR text[64]{};
    // TTM_GETTEXTW finds the tool by the hwnd and uId copied from tool_ and writes into text, with
    // wParam 64 as the buffer length.
    TTTOOLINFOW info = tool_;
    info.lpszText = text;
    SendMessageW(tip_, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    return text;
  }
  HWND button_ = nullptr;
  HWND tip_ = nullptr;
  TTTOOLINFOW tool_{};
};

TEST_F(TooltipTest, RestingOnTheToolShowsTheTipAfterTheInitialDelay) {
  Person::move_to(button_, POINT{50, 15});
  Person::settle();
  EXPECT_FALSE(IsWindowVisible(tip_));
  EXPECT_EQ(wait_until(true), 300u) << "the clock moves only to the delay's timer";
  WCHAR shown[64]{};
  GetWindowTextW(tip_, shown, 64);
  EXPECT_EQ(std::u16string(shown), u"Prints a test page");
  EXPECT_EQ(seen, (std::vector<Seen>{{WM_NOTIFY, TTN_SHOW, 0}})) << describe(seen);
  EXPECT_EQ(wait_until(false), 2000u) << "the automatic pop delay";
  EXPECT_EQ(seen.back(), (Seen{WM_NOTIFY, TTN_POP, 0}));
}

TEST_F(TooltipTest, LeavingTheToolHidesTheTip) {
  Person::move_to(button_, POINT{50, 15});
  wait_until(true);
  Person::move_to(parent(), POINT{300, 200});
  EXPECT_LT(wait_until(false), 2000u);
}

TEST_F(TooltipTest, TextUpdatesAndDeactivation) {
  TTTOOLINFOW update = tool_;
  update.lpszText = const_cast<LPWSTR>(u"Feeds the paper");
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
  EXPECT_EQ(tip_text(), u"Feeds the paper");
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  // The previous maximum width is returned, and -1 is the default that allows any width.
  EXPECT_EQ(SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 150), -1);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETMAXTIPWIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 300);

  // While deactivated, the tip must stay hidden through mouse moves on the tool and a full second,
  // well past the 300 ms delay.
  SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
  Person::move_to(button_, POINT{50, 15});
  Person::move_to(button_, POINT{52, 16});
  Person::settle();
  SetTimer(parent(), 99, 1000, nullptr);  // lets the clock run a second
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
  KillTimer(parent(), 99);
  EXPECT_FALSE(IsWindowVisible(tip_));
}

}  // namespace
}  // namespace vwin::comctl::testing
