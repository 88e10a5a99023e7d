// The simulator's input as the windows receive it: key messages in order with the keyboard state they
// see, characters that need Shift or have no key, and double clicks for classes that ask for them.

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

class SimulatorTest : public UserTest {};

// Set by shift_watch on each WM_CHAR, so the test can read the Shift state that a window sees
// while a character is delivered.
SHORT g_shift_seen_in_char = 0;

LRESULT CALLBACK shift_watch(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR) g_shift_seen_in_char = GetKeyState(VK_SHIFT);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST_F(SimulatorTest, TypingMakesKeyDownCharAndKeyUpWithTheShiftState) {
  HWND top = create_top();
  HWND target =
      CreateWindowExW(0, recording_class(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
  SetFocus(target);
  MessageRecorder recorder;
  recorder.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  // 'a' needs only its own key. 'B' is wrapped in a Shift press. The CJK character has no key, so
  // it is sent as VK_PACKET with the character in WM_CHAR.
  sim::type(u"aB\u4E2D");
  EXPECT_TRUE(recorder.matches({{WM_KEYDOWN, kWparam, 'A'},
                                {WM_CHAR, kWparam, u'a'},
                                {WM_KEYUP, kWparam, 'A'},
                                {WM_KEYDOWN, kWparam, VK_SHIFT},
                                {WM_KEYDOWN, kWparam, 'B'},
                                {WM_CHAR, kWparam, u'B'},
                                {WM_KEYUP, kWparam, 'B'},
                                {WM_KEYUP, kWparam, VK_SHIFT},
                                {WM_KEYDOWN, kWparam, VK_PACKET},
                                {WM_CHAR, kWparam, u'\u4E2D'},
                                {WM_KEYUP, kWparam, VK_PACKET}},
                               target));
  // '!' needs Shift. Shift must be down while WM_CHAR is handled and released again after the
  // typing ends.
  SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(shift_watch));
  sim::type(u"!");
  EXPECT_TRUE(g_shift_seen_in_char & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(SimulatorTest, HeldKeysShowInBothKeyboardStates) {
  HWND top = create_top();
  SetFocus(top);
  sim::key_down(VK_CONTROL);
  // GetAsyncKeyState and GetKeyState are both checked, because the test requires the held key to
  // show in the async state and in the thread's state alike.
  EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  sim::key_up(VK_CONTROL);
  EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(SimulatorTest, DoubleClicksReachClassesWithDoubleClicks) {
  HWND top = create_top();
  HWND plain =
      CreateWindowExW(0, recording_class(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
  HWND with_double_clicks = create_child(top, 5);
  MessageRecorder recorder;
  recorder.watch(with_double_clicks);
  recorder.only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  sim::double_click(plain);
  sim::double_click(with_double_clicks);
  // The window of the recording class gets a second WM_LBUTTONDOWN. The child made by create_child
  // uses plain_class, registered with CS_DBLCLKS, so its second click arrives as WM_LBUTTONDBLCLK.
  EXPECT_TRUE(recorder.matches({{WM_LBUTTONDOWN}, {WM_LBUTTONDOWN}}, plain));
  EXPECT_TRUE(recorder.matches({{WM_LBUTTONDOWN}, {WM_LBUTTONDBLCLK}}, with_double_clicks));
}

}  // namespace
}  // namespace vwin::user::testing
