// Message boxes without a person: logged with caption, text and style, answered by an answer queued for
// them, or shown to a UI script, or else answered with the default button.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

class MessageBoxTest : public UserTest {};

// With no MB_DEFBUTTON flag the first button answers. MB_DEFBUTTON2 picks the second, so
// MB_OKCANCEL answers IDCANCEL. A number past the box's buttons, such as MB_DEFBUTTON4 on
// Retry/Cancel, falls back to the first button.
TEST_F(MessageBoxTest, WithoutAScriptTheDefaultButtonAnswers) {
  struct Case {
    UINT style;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY},
  };
  for (const Case& test : cases)
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", test.style), test.answer) << test.style;
}

TEST_F(MessageBoxTest, BoxesAreLoggedWithCaptionTextAndStyle) {
  // A null caption is logged as "Error". The style is logged in hex, followed by a second event
  // for the answer.
  EXPECT_EQ(MessageBoxA(nullptr, "Can't load file License.txt!", nullptr, MB_OK | MB_ICONERROR), IDOK);
  const auto boxes = shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].text, u"Can't load file License.txt!");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(boxes[0].answer, IDOK);
  const auto events = logged_events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "messagebox: caption=\"Error\" text=\"Can't load file License.txt!\" style=0x00000010");
  EXPECT_EQ(events[1], "messagebox answered: IDOK");
}

// Queued answers are used one per box, in order. An answer that is not a button of the box, like
// IDRETRY for OK/Cancel, is used up anyway and the default button answers. The third box therefore
// finds the queue empty.
TEST_F(MessageBoxTest, QueuedAnswersAnswerTheNextBoxes) {
  queue_message_box_answer(IDNO);
  queue_message_box_answer(IDRETRY);
  EXPECT_EQ(MessageBoxW(nullptr, u"Discard?", u"Demo", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Not a button of this box", u"Demo", MB_OKCANCEL), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"Again", u"Demo", MB_OKCANCEL), IDOK);
}

TEST_F(MessageBoxTest, AScriptSeesTheBoxAndPressesItsButtons) {
  // With the script driving the thread, the box is really shown, so the steps can see it and press
  // its keys inside the box's modal loop.
  set_script_drives_thread(true);
  std::u16string shown_text;
  HWND box = nullptr;
  int answer = 0;
  run_modal(
      [&] {
        answer = MessageBoxW(nullptr, u"Discard the changes?", u"Demo", MB_YESNO | MB_ICONQUESTION);
        return 0;
      },
      [&] {
        box = GetActiveWindow();
        // The box's text is read from its child with id 0xFFFF.
        shown_text = text_of(GetDlgItem(box, 0xFFFF));
        // Alt+N presses the No button through its mnemonic. The box closes and is destroyed, so
        // the handle no longer names a window.
        sim::press('N', {VK_MENU});
      });
  set_script_drives_thread(false);
  EXPECT_EQ(shown_text, u"Discard the changes?");
  EXPECT_EQ(answer, IDNO);
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(MessageBoxTest, EscapeAnswersCancelOrOkAndIsIgnoredOtherwise) {
  set_script_drives_thread(true);
  struct Case {
    UINT style;
    int answer;
  };
  // Escape answers Cancel where the box has one and OK for an OK-only box. It does nothing on
  // Yes/No, so the Enter that follows presses the default No.
  const Case cases[] = {{MB_OKCANCEL, IDCANCEL}, {MB_OK, IDOK}, {MB_YESNO | MB_DEFBUTTON2, IDNO}};
  for (const Case& test : cases) {
    int answer = 0;
    run_modal(
        [&] {
          answer = MessageBoxW(nullptr, u"Text", u"Caption", test.style);
          return 0;
        },
        [&] {
          sim::press(VK_ESCAPE);
          // Enter is pressed only when Escape left the box open.
          if (IsWindowVisible(GetActiveWindow())) sim::press(VK_RETURN);
        });
    EXPECT_EQ(answer, test.answer) << test.style;
  }
  set_script_drives_thread(false);
}

}  // namespace
}  // namespace vwin::user::testing
