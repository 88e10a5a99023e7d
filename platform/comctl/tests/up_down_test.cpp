// The up-down control: range, position and buddy messages, and a person's clicks on the arrows and
// arrow keys in the buddy with the notifications the parent receives.
#include "comctl_test.h"

namespace vwin::comctl::testing {
namespace {

class UpDownTest : public ComctlTest {
 protected:
  // An edit box followed by an up-down control that takes it as its buddy.
  HWND make(DWORD style) {
    // The edit box is created first so that UDS_AUTOBUDDY, which takes the preceding sibling,
    // picks it up; the IDs are 101 and 102.
    buddy_ = child(u"Edit", WS_BORDER, 10, 10, 80, 20, 101);
    // UDS_SETBUDDYINT makes every position change write the number into the edit box. The origin
    // at 0,0 does not matter, because UDS_ALIGNRIGHT moves the arrows.
    return child(UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_SETBUDDYINT | style, 0, 0, 16, 20, 102);
  }
  std::u16string buddy_text() const {
    WCHAR text[32]{};
    GetWindowTextW(buddy_, text, 32);
    return text;
  }
  // y = 2 lies in the upper arrow and bottom − 3 in the lower one, both at the horizontal centre.
  static void click_arrow(HWND up_down, bool up) {
    RECT rect{};
    GetClientRect(up_down, &rect);
    Person::click(up_down, POINT{rect.right / 2, up ? 2 : rect.bottom - 3});
    Person::settle();
  }
  HWND buddy_ = nullptr;
};

TEST_F(UpDownTest, RangeAndPositionMessages) {
  HWND up_down = child(UPDOWN_CLASSW, 0, 10, 10, 16, 20);
  int low = 0;
  int high = 0;
  // UDM_GETRANGE32 writes the minimum through wParam and the maximum through lParam; with no range
  // set they read 100 and 0.
  SendMessageW(up_down, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 0);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT result;
    LRESULT position;  // UDM_GETPOS32 afterwards
  };
  // UDM_SETRANGE packs the maximum in the low word and the minimum in the high word, so
  // MAKELPARAM(50, -10) sets -10..50. Each SETPOS returns the previous position: 0, then 20, then
  // 50. 90 clamps to 50 and -70 to -10. Setting the range 0..100000 leaves -10 in place rather
  // than clamping it. The 16-bit read of 70000 keeps only its low word, with a high word of 0.
  const Case cases[] = {
      {"16-bit range", UDM_SETRANGE, 0, MAKELPARAM(50, -10), 0, 0},
      {"read back as maximum, minimum", UDM_GETRANGE, 0, 0, MAKELONG(50, static_cast<WORD>(-10)), 0},
      {"position returns the previous one", UDM_SETPOS, 0, MAKELPARAM(20, 0), 0, 20},
      {"above the range is clamped", UDM_SETPOS, 0, MAKELPARAM(90, 0), 20, 50},
      {"below the range is clamped", UDM_SETPOS32, 0, -70, 50, -10},
      {"32-bit range", UDM_SETRANGE32, 0, 100000, 0, -10},
      {"32-bit position", UDM_SETPOS32, 0, 70000, -10, 70000},
      {"16-bit read of a position", UDM_GETPOS, 0, 0, MAKELONG(static_cast<WORD>(70000), 0), 70000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(up_down, c.message, c.wparam, c.lparam), c.result) << c.name;
    // After every message, the position is read with the 32-bit message.
    EXPECT_EQ(SendMessageW(up_down, UDM_GETPOS32, 0, 0), c.position) << c.name;
  }
}

TEST_F(UpDownTest, BuddyTextFollowsEveryPositionChange) {
  struct Case {
    DWORD style;
    int position;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 7, u"7"},
      {0, 12345, u"12,345"},
      {UDS_NOTHOUSANDS, 12345, u"12345"},
      {0, -4321, u"-4,321"},
  };
  // Each case builds a new pair and destroys both windows, so `make` can reset `buddy_`.
  for (const Case& c : cases) {
    HWND up_down = make(c.style);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(up_down, UDM_GETBUDDY, 0, 0)), buddy_);
    // The cast carries the negative minimum through the unsigned wParam. A range of ±100000 holds
    // every case's position.
    SendMessageW(up_down, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
    SendMessageW(up_down, UDM_SETPOS32, 0, c.position);
    EXPECT_EQ(buddy_text(), c.text);
    DestroyWindow(up_down);
    DestroyWindow(buddy_);
  }
}

// A window procedure cannot capture variables, so the count and the replaced procedure live in
// globals.
int g_buddy_changes = 0;
WNDPROC g_parent_proc = nullptr;

LRESULT CALLBACK counting_parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Counts EN_CHANGE from the edit box, then forwards every message, so the fixture's own handling
  // continues.
  if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE) ++g_buddy_changes;
  return CallWindowProcW(g_parent_proc, hwnd, message, wparam, lparam);
}

TEST_F(UpDownTest, ABuddyThatAlreadyShowsThePositionIsNotRewritten) {
  HWND up_down = make(0);
  SendMessageW(up_down, UDM_SETRANGE32, 0, 100);
  g_buddy_changes = 0;
  // The parent is subclassed only after the range is set, so the text written by that call is not
  // counted.
  g_parent_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(GetParent(buddy_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_parent_proc)));
  SendMessageW(up_down, UDM_SETPOS32, 0, 42);
  EXPECT_EQ(g_buddy_changes, 1) << "a new position rewrites the text";
  SendMessageW(up_down, UDM_SETPOS32, 0, 42);
  EXPECT_EQ(g_buddy_changes, 1) << "the same text is not written again";
  // SetWindowTextW itself raises EN_CHANGE (2). Rewriting "042" as "42" raises the third.
  SetWindowTextW(buddy_, u"042");
  SendMessageW(up_down, UDM_SETPOS32, 0, 42);
  EXPECT_EQ(buddy_text(), u"42") << "another spelling of the value is rewritten";
  EXPECT_EQ(g_buddy_changes, 3);
  // Restoring the original procedure keeps the counter out of later tests.
  SetWindowLongPtrW(GetParent(buddy_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parent_proc));
}

TEST_F(UpDownTest, TypedBuddyTextIsReadBack) {
  HWND up_down = make(0);
  SendMessageW(up_down, UDM_SETRANGE32, 0, 50);
  SetWindowTextW(buddy_, u"42");
  // `error` starts as TRUE, so reading FALSE proves the control wrote it.
  BOOL error = TRUE;
  EXPECT_EQ(SendMessageW(up_down, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 42);
  EXPECT_FALSE(error);
  SetWindowTextW(buddy_, u"forty");
  // Text that does not parse leaves the last good position, 42, and sets the error flag.
  EXPECT_EQ(SendMessageW(up_down, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 42);
  EXPECT_TRUE(error);
  // The 16-bit message reports the same error as a nonzero high word.
  EXPECT_NE(HIWORD(SendMessageW(up_down, UDM_GETPOS, 0, 0)), 0);
}

TEST_F(UpDownTest, AlignRightPlacesTheArrowsInsideTheBuddy) {
  HWND up_down = make(UDS_ALIGNRIGHT);
  RECT buddy{};
  RECT arrows{};
  GetWindowRect(buddy_, &buddy);
  GetWindowRect(up_down, &arrows);
  // The edit box gives up the arrows' 16-pixel width, 80 − 16 = 64; the arrows sit just right of
  // it at the same height.
  EXPECT_EQ(buddy.right - buddy.left, 80 - 16);
  EXPECT_EQ(arrows.left, buddy.right);
  EXPECT_EQ(arrows.top, buddy.top);
  EXPECT_EQ(arrows.bottom, buddy.bottom);
}

TEST_F(UpDownTest, ClickingTheArrowsStepsAndNotifies) {
  HWND up_down = make(UDS_ALIGNRIGHT);
  // Range 0..2 starting at 1: up to 2, up again is clamped at 2, down to 1.
  SendMessageW(up_down, UDM_SETRANGE32, 0, 2);
  SendMessageW(up_down, UDM_SETPOS32, 0, 1);
  seen.clear();
  click_arrow(up_down, true);
  click_arrow(up_down, true);  // at the maximum: clamped
  click_arrow(up_down, false);
  EXPECT_EQ(buddy_text(), u"1");
  // Even the clamped click sends the full triple. On UDN_DELTAPOS the third value reads 1, 2, 2,
  // the position before each click; on SB_THUMBPOSITION it reads 2, 2, 1, the position after.
  const std::vector<Seen> expected = {
      {WM_NOTIFY, UDN_DELTAPOS, 1}, {WM_VSCROLL, SB_THUMBPOSITION, 2}, {WM_VSCROLL, SB_ENDSCROLL, 0},
      {WM_NOTIFY, UDN_DELTAPOS, 2}, {WM_VSCROLL, SB_THUMBPOSITION, 2}, {WM_VSCROLL, SB_ENDSCROLL, 0},
      {WM_NOTIFY, UDN_DELTAPOS, 2}, {WM_VSCROLL, SB_THUMBPOSITION, 1}, {WM_VSCROLL, SB_ENDSCROLL, 0},
  };
  EXPECT_EQ(seen, expected) << describe(seen);
  EXPECT_EQ(GetFocus(), buddy_) << "a click on the arrows puts the focus in the edit buddy";
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStep) {
  HWND up_down = make(UDS_ARROWKEYS);
  SendMessageW(up_down, UDM_SETRANGE32, 0, 10);
  SendMessageW(up_down, UDM_SETPOS32, 0, 5);
  SetFocus(buddy_);
  // With UDS_ARROWKEYS the keys typed in the edit box step the control: 5 → 6 → 7 → 6.
  Person::key(VK_UP);
  Person::key(VK_UP);
  Person::key(VK_DOWN);
  Person::settle();
  EXPECT_EQ(SendMessageW(up_down, UDM_GETPOS32, 0, 0), 6);
  EXPECT_EQ(buddy_text(), u"6");
}

}  // namespace
}  // namespace vwin::comctl::testing
