// The feed and buzzer volume numbers: each spin follows what is typed into its edit up to its maximum, OK
// clamps the stored number (feed to 100 mm, volume to 255), and the volume is usable only while the
// buzzer is on.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "commctrl.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

// One row per case. The typed texts go into the edits, the shown texts are the edits after their
// spins have followed, and the stored numbers are both the expected spin positions and the
// record's values after OK.
struct NumberCase {
  const char* name;
  const WCHAR* feedTyped;
  const WCHAR* buzzer;
  const WCHAR* volumeTyped;
  const WCHAR* feedShown;  // what the edits show once their spins have followed
  const WCHAR* volumeShown;
  BYTE feedStored;
  BYTE volumeStored;
};

// For example, in the first case 150 is typed into the feed and shown as 100, and 300 is typed
// into the volume and shown as 255; both are stored at their maximum.
const NumberCase kNumbers[] = {
    {"AboveBothMaximums", u"150", u"Beep one", u"300", u"100", u"255", 100, 255},
    {"AtBothMaximums", u"100", u"Beep three", u"255", u"100", u"255", 100, 255},
    {"InRange", u"37", u"Beep twenty", u"128", u"37", u"128", 37, 128},
    {"VolumeZeroWithTheBuzzerOn", u"0", u"Beep one", u"0", u"0", u"0", 0, 0},
};

class EventNumbersTest : public OperationSheetTest {};

// UDM_GETPOS returns the position in its low word, so only that word is kept.
int SpinPosition(int spin) {
  return LOWORD(SendMessageW(OperationSheetTest::Item(spin), UDM_GETPOS, 0, 0));
}

TEST_F(EventNumbersTest, TypedNumbersAreClampedToTheirMaximums) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.name);
    RunOperationSheet({
        [] { OpenEvent(kStartOfPage); },
        [&c] {
          ReplaceText(IDC_EVENT_FEED, c.feedTyped);
          // The buzzer is chosen before the volume is typed, because the volume edit is disabled
          // while the buzzer is off.
          Choose(IDC_EVENT_BUZZER, c.buzzer);
          ReplaceText(IDC_EVENT_VOLUME, c.volumeTyped);
          EXPECT_EQ(ItemText(IDC_EVENT_FEED), c.feedShown);
          EXPECT_EQ(ItemText(IDC_EVENT_VOLUME), c.volumeShown);
          // Each spin must have followed its edit to the clamped number before OK.
          EXPECT_EQ(SpinPosition(IDC_EVENT_FEED_SPIN), c.feedStored);
          EXPECT_EQ(SpinPosition(IDC_EVENT_VOLUME_SPIN), c.volumeStored);
          Click(IDOK);
        },
        [] { PressButton(PSBTN_CANCEL); },
    });
    EXPECT_EQ(record_.startPageFeedMm, c.feedStored);
    EXPECT_EQ(record_.startPageBuzzerVolume, c.volumeStored);
  }
}

TEST_F(EventNumbersTest, TheEditsTakeThreeDigitsAndNothingElse) {
  RunOperationSheet({
      [] { OpenEvent(kEndOfPage); },
      [] {
        // Non-digits are dropped, so "9x-8" becomes "98".
        ReplaceText(IDC_EVENT_FEED, u"9x-8");
        EXPECT_EQ(ItemText(IDC_EVENT_FEED), u"98");
        Choose(IDC_EVENT_BUZZER, u"Beep one");
        // The edit holds three digits, so "2145" is cut to "214", which is within 255 and stored
        // unchanged.
        ReplaceText(IDC_EVENT_VOLUME, u"2145");
        EXPECT_EQ(ItemText(IDC_EVENT_VOLUME), u"214");
        Click(IDOK);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
  EXPECT_EQ(record_.endPageFeedMm, 98);
  EXPECT_EQ(record_.endPageBuzzerVolume, 214);
}

// The edits take only digits when typed into, but a pasted text passes: a negative feed counts as above 100.
TEST_F(EventNumbersTest, APastedNegativeFeedBecomes100) {
  namespace sim = vwin::user::sim;
  RunOperationSheet({
      [] { OpenEvent(kStartOfDocument); },
      [] {
        // The command edit accepts a minus sign and is enabled only while Send Command is checked.
        // Copying "-5" from it puts the text on the clipboard, and pasting it into the feed edit
        // bypasses that edit's digit filter.
        SetCheck(IDC_EVENT_SEND_COMMAND, true);
        ReplaceText(IDC_EVENT_COMMAND, u"-5");
        sim::press(VK_HOME);
        sim::press(VK_END, {VK_SHIFT});
        sim::press('C', {VK_CONTROL});
        // The command edit is emptied after the copy.
        ReplaceText(IDC_EVENT_COMMAND, u"");
        sim::click(Item(IDC_EVENT_FEED));
        sim::press(VK_HOME);
        sim::press(VK_END, {VK_SHIFT});
        sim::press('V', {VK_CONTROL});
        EXPECT_EQ(ItemText(IDC_EVENT_FEED), u"100");
        Click(IDOK);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
  EXPECT_EQ(record_.startDocFeedMm, 100);
}

TEST_F(EventNumbersTest, TheSpinArrowsStepTheFeed) {
  record_.endDocFeedMm = 99;
  RunOperationSheet({
      [] { OpenEvent(kEndOfDocument); },
      [] {
        EXPECT_EQ(ItemText(IDC_EVENT_FEED), u"99");
        const HWND spin = Item(IDC_EVENT_FEED_SPIN);
        RECT client{};
        GetClientRect(spin, &client);
        // A point two pixels below the spin's top edge lies in its upper arrow.
        POINT up{client.right / 2, 2};
        ClientToScreen(spin, &up);
        // Three clicks from 99 would reach 102, but the feed is expected to stop at 100.
        for (int i = 0; i < 3; ++i) vwin::user::sim::click_at(up);
        EXPECT_EQ(ItemText(IDC_EVENT_FEED), u"100") << "the spin stops at 100";
        Click(IDOK);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
  EXPECT_EQ(record_.endDocFeedMm, 100);
}

TEST_F(EventNumbersTest, TheVolumeIsUsableOnlyWhileTheBuzzerIsOn) {
  RunOperationSheet({
      [] { OpenEvent(kStartOfDocument); },
      [] {
        EXPECT_FALSE(Enabled(IDC_EVENT_VOLUME));
        // Any buzzer choice other than "Beep off" enables both the volume edit and its spin.
        Choose(IDC_EVENT_BUZZER, u"Beep ten");
        EXPECT_TRUE(Enabled(IDC_EVENT_VOLUME));
        EXPECT_TRUE(Enabled(IDC_EVENT_VOLUME_SPIN));
        Choose(IDC_EVENT_BUZZER, u"Beep off");
        EXPECT_FALSE(Enabled(IDC_EVENT_VOLUME));
        EXPECT_FALSE(Enabled(IDC_EVENT_VOLUME_SPIN));
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

}  // namespace
