// Creating and destroying windows: the messages on the way, in order.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

// Adds a helper that creates windows of the recording class, whose messages MessageRecorder
// collects.
class WindowLifeTest : public UserTest {
 protected:
  // The id travels in the menu argument, which becomes the control id for child windows. The 5,6
  // position and 120x80 size are what the WM_MOVE and WM_SIZE checks expect.
  HWND create_recorded(HWND parent, DWORD style, int id = 0) {
    return CreateWindowExW(0, recording_class(), u"Rec", style, 5, 6, 120, 80, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
};

TEST_F(WindowLifeTest, CreationSendsNcCreateCalcSizeCreateSizeMove) {
  HWND parent = create_top();
  // Made after the parent exists; matches is also limited to the child's messages.
  MessageRecorder recorder;
  HWND child = create_recorded(parent, WS_CHILD, 7);
  ASSERT_NE(child, nullptr);
  // WM_SIZE carries the 120x80 client size and WM_MOVE the 5,6 client origin, so a plain WS_CHILD
  // window has no frame taking space.
  EXPECT_TRUE(recorder.matches({{WM_NCCREATE},
                                {WM_NCCALCSIZE, kWparam, FALSE},
                                {WM_CREATE},
                                {WM_SIZE, kWparam | kLparam, SIZE_RESTORED, MAKELPARAM(120, 80)},
                                {WM_MOVE, kLparam, 0, MAKELPARAM(5, 6)}},
                               child));
}

// WM_DESTROY goes top-down and depth-first (parent, first, grandchild, second); WM_NCDESTROY goes
// bottom-up, each child before its parent.
TEST_F(WindowLifeTest, ChildrenGetDestroyBeforeTheirParentGetsNcDestroy) {
  MessageRecorder recorder;
  recorder.only({WM_DESTROY, WM_NCDESTROY});
  HWND parent = create_recorded(nullptr, WS_OVERLAPPEDWINDOW);
  HWND first = create_recorded(parent, WS_CHILD, 1);
  HWND second = create_recorded(parent, WS_CHILD, 2);
  HWND grandchild = create_recorded(first, WS_CHILD, 3);
  ASSERT_TRUE(DestroyWindow(parent));
  // No window filter is given, so the messages of all four windows are checked in one interleaved
  // order.
  EXPECT_TRUE(recorder.matches({{WM_DESTROY, 0, 0, 0, parent},
                                {WM_DESTROY, 0, 0, 0, first},
                                {WM_DESTROY, 0, 0, 0, grandchild},
                                {WM_DESTROY, 0, 0, 0, second},
                                {WM_NCDESTROY, 0, 0, 0, grandchild},
                                {WM_NCDESTROY, 0, 0, 0, first},
                                {WM_NCDESTROY, 0, 0, 0, second},
                                {WM_NCDESTROY, 0, 0, 0, parent}}));
  // Handles are never reused, so a false IsWindow here cannot come from a newer window taking the
  // handle.
  for (HWND hwnd : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowLifeTest, OwnedWindowsGoBeforeTheirOwner) {
  MessageRecorder recorder;
  recorder.only({WM_DESTROY});
  HWND owner = create_recorded(nullptr, WS_OVERLAPPEDWINDOW);
  // With WS_POPUP the parent argument becomes the owner, not a parent.
  HWND owned = create_recorded(owner, WS_POPUP);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  ASSERT_TRUE(DestroyWindow(owner));
  // The owned window gets its WM_DESTROY before its owner's.
  EXPECT_TRUE(recorder.matches({{WM_DESTROY, 0, 0, 0, owned}, {WM_DESTROY, 0, 0, 0, owner}}));
}

TEST_F(WindowLifeTest, ChildCreationAndDestructionNotifyTheParent) {
  // The parent is of the recording class so its WM_PARENTNOTIFY is recorded; it is made before the
  // recorder starts.
  HWND parent = CreateWindowExW(0, recording_class(), u"P", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
  MessageRecorder recorder;
  recorder.only({WM_PARENTNOTIFY});
  HWND child = create_recorded(parent, WS_CHILD, 42);
  DestroyWindow(child);
  // wparam packs the event in its low word and the child id 42 in its high word; lparam is the
  // child's handle.
  EXPECT_TRUE(recorder.matches(
      {{WM_PARENTNOTIFY, kWparam | kLparam, MAKEWPARAM(WM_CREATE, 42), reinterpret_cast<LPARAM>(child)},
       {WM_PARENTNOTIFY, kWparam | kLparam, MAKEWPARAM(WM_DESTROY, 42), reinterpret_cast<LPARAM>(child)}},
      parent));
}

TEST_F(WindowLifeTest, CreateRefusedByNcCreateOrCreateFails) {
  // Static, because the captureless lambda used as a WNDPROC can reach only statics.
  static UINT refuse = 0;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpszClassName = u"VwinTestRefusing";
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    // WM_CREATE refuses by returning -1 and WM_NCCREATE by returning FALSE; every other message
    // goes to the default procedure.
    if (message == refuse) return message == WM_CREATE ? -1 : FALSE;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  };
  ASSERT_NE(RegisterClassExW(&wc), 0);
  for (UINT message : {WM_NCCREATE, WM_CREATE}) {
    refuse = message;
    EXPECT_EQ(
        CreateWindowExW(0, u"VwinTestRefusing", u"x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr)
        << message_name(message);
  }
  // Succeeds only if neither refused creation left a window of the class behind.
  EXPECT_TRUE(UnregisterClassW(u"VwinTestRefusing", nullptr));
}

TEST_F(WindowLifeTest, ChildrenAreListedInCreationOrder) {
  HWND parent = create_top();
  HWND a = create_child(parent, 1);
  HWND b = create_child(parent, 2);
  HWND c = create_child(parent, 3);
  // The first child created is the one GW_CHILD returns, the first in the children list.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  std::vector<HWND> enumerated;
  // The vector is passed through lparam; returning TRUE keeps the enumeration going.
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&enumerated));
  EXPECT_EQ(enumerated, (std::vector<HWND>{a, b, c}));
  EXPECT_EQ(GetParent(b), parent);
  EXPECT_EQ(GetDlgCtrlID(b), 2);
  EXPECT_EQ(GetDlgItem(parent, 3), c);
  EXPECT_TRUE(IsChild(parent, c));
  // The parent is top-level, so it is the child's root.
  EXPECT_EQ(GetAncestor(c, GA_ROOT), parent);
}

}  // namespace
}  // namespace vwin::user::testing
