// Buttons and statics driven by the simulator: the messages a click makes, automatic check boxes,
// three-state boxes and radio groups, group boxes and plain statics letting clicks through, SS_NOTIFY.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

class ButtonStaticTest : public UserTest {
 protected:
  // The parent uses the recording class and is settled, so its creation and showing messages are
  // handled before any test starts recording.
  ButtonStaticTest() {
    parent_ = CreateWindowExW(0, recording_class(), u"Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
    sim::settle();
  }
  // Every control is 120 x 20; the id travels through the HMENU argument as for any child window.
  HWND control(const WCHAR* class_name, DWORD style, int id, int x, int y, const WCHAR* text = u"Item") {
    return CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, 120, 20, parent_,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  HWND parent_ = nullptr;
};

TEST_F(ButtonStaticTest, ClickingACheckBoxSendsTheMessagesOfAClick) {
  MessageRecorder recorder;
  HWND box = control(u"Button", BS_AUTOCHECKBOX, 10, 10, 10);
  recorder.watch(box);
  // Only these messages are recorded. The expected list shows the pushed state set on the down and
  // cleared on the up, the automatic check applied, capture released, and BN_CLICKED sent to the
  // parent last.
  recorder.only({WM_LBUTTONDOWN, WM_SETFOCUS, BM_SETSTATE, WM_LBUTTONUP, BM_SETCHECK, WM_CAPTURECHANGED, WM_COMMAND});
  sim::click(box);
  EXPECT_TRUE(recorder.matches(
      {{WM_LBUTTONDOWN, kWparam, MK_LBUTTON, 0, box},
       {WM_SETFOCUS, 0, 0, 0, box},
       {BM_SETSTATE, kWparam, TRUE, 0, box},
       {WM_LBUTTONUP, 0, 0, 0, box},
       {BM_SETSTATE, kWparam, FALSE, 0, box},
       {BM_SETCHECK, kWparam, BST_CHECKED, 0, box},
       {WM_CAPTURECHANGED, 0, 0, 0, box},
       {WM_COMMAND, kWparam | kLparam, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(box), parent_}}));
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonStaticTest, MouseMovesAndSetCursorComeBeforeTheButtonGoesDown) {
  MessageRecorder recorder;
  HWND button = control(u"Button", BS_PUSHBUTTON, 11, 10, 40);
  recorder.watch(button);
  recorder.only({WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN});
  sim::click(button);
  // Each WM_SETCURSOR carries HTCLIENT and, in its high word, the mouse message that follows: one
  // for the move and one for the button press.
  EXPECT_TRUE(recorder.matches({{WM_SETCURSOR, kLparam, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
                                {WM_MOUSEMOVE},
                                {WM_SETCURSOR, kLparam, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
                                {WM_LBUTTONDOWN}},
                               button));
}

// Each style is clicked three times. The automatic check box toggles, the automatic three-state
// box goes checked, indeterminate, unchecked, and the plain check box never changes on its own. Id
// 12 can be reused because each box is destroyed before the next.
TEST_F(ButtonStaticTest, CheckStatesCycleAsEachKindOfButtonAllows) {
  struct Case {
    DWORD style;
    UINT after_clicks[3];
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
  };
  for (const Case& test : cases) {
    HWND box = control(u"Button", test.style, 12, 10, 70);
    for (UINT expected : test.after_clicks) {
      sim::click(box);
      EXPECT_EQ(static_cast<UINT>(SendMessageW(box, BM_GETCHECK, 0, 0)), expected) << test.style;
    }
    DestroyWindow(box);
  }
}

TEST_F(ButtonStaticTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroup) {
  HWND first = control(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 20, 10, 10);
  HWND second = control(u"Button", BS_AUTORADIOBUTTON, 21, 10, 35);
  HWND third = control(u"Button", BS_AUTORADIOBUTTON, 22, 10, 60);
  // WS_GROUP starts a new group, so the fourth button is outside the first three's group and keeps
  // the check it was given while they change.
  HWND other_group = control(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 23, 10, 85);
  SendMessageW(other_group, BM_SETCHECK, BST_CHECKED, 0);
  sim::click(first);
  sim::click(third);
  EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(second, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(third, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(other_group, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonStaticTest, ClicksGoThroughGroupBoxesAndPlainStaticsToWhatLiesUnder) {
  MessageRecorder recorder;
  recorder.only({WM_LBUTTONDOWN, WM_COMMAND});
  HWND label = control(u"Static", SS_LEFT, 30, 10, 10, u"Label");
  HWND notifying = control(u"Static", SS_LEFT | SS_NOTIFY, 31, 10, 40, u"Link");
  // Created directly because the group box needs a size larger than the helper's 120 x 20.
  HWND group = CreateWindowExW(0, u"Button", u"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 200, 10, 150, 120, parent_,
                               reinterpret_cast<HMENU>(32), nullptr, nullptr);
  HWND inside = control(u"Button", BS_PUSHBUTTON, 33, 220, 50);
  sim::click(label);
  sim::click(notifying);
  sim::click(inside);
  // A point inside the group box, in its client coordinates, clear of the push button. The second
  // recorded WM_LBUTTONDOWN shows the click falling through to the parent.
  POINT group_corner{5, 60};
  ClientToScreen(group, &group_corner);
  sim::click_at(group_corner);
  EXPECT_TRUE(recorder.matches({{WM_LBUTTONDOWN},
                                {WM_COMMAND, kWparam, MAKEWPARAM(31, STN_CLICKED)},
                                {WM_COMMAND, kWparam, MAKEWPARAM(33, BN_CLICKED)},
                                {WM_LBUTTONDOWN}},
                               parent_));
}

TEST_F(ButtonStaticTest, ASunkenStaticHasAStaticEdgeAroundItsText) {
  HWND label = control(u"Static", SS_LEFT | SS_SUNKEN, 12, 10, 10, u"Sunken");
  EXPECT_TRUE(GetWindowLongW(label, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT client{};
  GetClientRect(label, &client);
  // A one-pixel static edge on each side of 120 x 20 leaves 118 x 18. The sampled window pixels
  // find shadow on the left and top and highlight at x = 119 and y = 19.
  EXPECT_EQ(client.right, 118);
  EXPECT_EQ(client.bottom, 18);
  std::string error;
  const auto picture = render_window(label, error);
  ASSERT_TRUE(picture) << error;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(picture->color_of(picture->pixel(0, 10)), shadow) << "left edge";
  EXPECT_EQ(picture->color_of(picture->pixel(60, 0)), shadow) << "top edge";
  EXPECT_EQ(picture->color_of(picture->pixel(119, 10)), highlight) << "right edge";
  EXPECT_EQ(picture->color_of(picture->pixel(60, 19)), highlight) << "bottom edge";
}

TEST_F(ButtonStaticTest, ButtonMessages) {
  HWND button = control(u"Button", BS_PUSHBUTTON, 40, 10, 10);
  // The dialog code follows BM_SETSTYLE: an ordinary push button reports DLGC_UNDEFPUSHBUTTON, and
  // the default style reports DLGC_DEFPUSHBUTTON.
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_PUSHED);
  SendMessageW(button, BM_SETSTATE, FALSE, 0);
  HWND radio = control(u"Button", BS_RADIOBUTTON, 41, 10, 40);
  EXPECT_EQ(SendMessageW(radio, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
  SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
  // Checking the radio button gives it WS_TABSTOP. Clicking a non-automatic radio button leaves it
  // checked.
  EXPECT_TRUE(GetWindowLongW(radio, GWL_STYLE) & WS_TABSTOP);
  sim::click(radio);
  EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  HWND picture = control(u"Static", SS_BITMAP, 42, 10, 70, u"");
  HBITMAP first = CreateBitmap(8, 8, 1, 32, nullptr);
  HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
  // The first STM_SETIMAGE returns 0 because there was no image. The second returns the first
  // bitmap and resizes the control to the 4-pixel width of the new one.
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  RECT rect{};
  GetClientRect(picture, &rect);
  EXPECT_EQ(rect.right, 4);
  DestroyWindow(picture);
  // The bitmaps are deleted by the test after the window is destroyed, since the static does not
  // delete them.
  DeleteObject(first);
  DeleteObject(second);
}

}  // namespace
}  // namespace vwin::user::testing
