// The command of an event: typed as hexadecimal text, stored as bytes with its length when it fits the
// block's 128 bytes, refused with "Command length error!" (the dialog kept open, the text kept) when it
// does not, shown again as text when the dialog reopens; Enter and Escape inside the edit do not end the
// dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// n digit pairs "00 01 02 ...", each followed by a blank.
std::u16string Pairs(int n) {
  // Produces two uppercase hex digits per index, high nibble first; for example, i = 26 gives "1A
  // ". Only the low 8 bits of i are used.
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (int i = 0; i < n; ++i) {
    text += kDigits[(i >> 4) & 0xF];
    text += kDigits[i & 0xF];
    text += u' ';
  }
  return text;
}

std::vector<BYTE> PairBytes(int n) {
  std::vector<BYTE> bytes;
  // Byte i matches the i-th pair of Pairs(n), so the two functions describe the same command as
  // typed text and as stored bytes.
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>(i));
  return bytes;
}

class EventCommandTest : public OperationSheetTest {
 protected:
  std::vector<BYTE> StoredEndPageCommand() const {
    // Copies all kCommandCapacity bytes and not just the stored length, so the comparison also
    // checks that the bytes after the command are zero.
    return std::vector<BYTE>(record_.endPageCommand, record_.endPageCommand + kCommandCapacity);
  }
};

struct CommandCase {
  const char* name;
  std::u16string typed;
  BYTE length;
  std::vector<BYTE> bytes;  // the first bytes of the stored command; the rest of the 128 are zero
};

TEST_F(EventCommandTest, ACommandThatFitsIsStoredWithItsLength) {
  const CommandCase cases[] = {
      {"the example", u"1D 56 42 00", 4, {0x1D, 0x56, 0x42, 0x00}},
      {"lower-case digits run together", u"1d5642", 3, {0x1D, 0x56, 0x42}},
      {"128 pairs", Pairs(128), 128, PairBytes(128)},
      {"nothing", u"", 0, {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling the block with 0xEE first means a leftover byte shows up in the comparison unless
    // the dialog zeroes the whole block before writing the command.
    std::fill(std::begin(record_.endPageCommand), std::end(record_.endPageCommand), BYTE{0xEE});
    RunOperationSheet({
        [] { OpenEvent(kEndOfPage); },
        [&c] {
          SetCheck(IDC_EVENT_SEND_COMMAND, true);
          ReplaceText(IDC_EVENT_COMMAND, c.typed);
          Click(IDOK);
        },
        [] {
          EXPECT_EQ(Dialog(), nullptr) << "OK ends the dialog";
          EXPECT_TRUE(ApplyEnabled());
          PressButton(PSBTN_CANCEL);
        },
    });
    // These checks run after the sheet was cancelled, so they rely on the dialog's OK writing into
    // record_ by itself.
    EXPECT_EQ(record_.endPageCommandLength, c.length);
    EXPECT_EQ(record_.endPageSendCommand, 1);
    std::vector<BYTE> expected = c.bytes;
    expected.resize(kCommandCapacity, 0);
    EXPECT_EQ(StoredEndPageCommand(), expected) << "the 128 bytes are zeroed, then filled";
    EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  }
}

TEST_F(EventCommandTest, ACommandLongerThan128BytesIsRefusedAndTheDialogStaysOpen) {
  // Snapshot of the whole record; since the refused dialog is then cancelled, no byte of it may
  // change.
  const RecordBytes before = Bytes();
  // 129 pairs make 129 bytes, one more than the block holds.
  const std::u16string tooLong = Pairs(129);
  RunOperationSheet({
      [] { OpenEvent(kEndOfPage); },
      [&] {
        SetCheck(IDC_EVENT_SEND_COMMAND, true);
        ReplaceText(IDC_EVENT_COMMAND, tooLong);
        Click(IDOK);
      },
      [&] {
        const auto boxes = vwin::user::shown_message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, u"Error");
        EXPECT_EQ(boxes[0].text, u"Command length error!");
        EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
        ASSERT_NE(Dialog(), nullptr) << "the dialog stays open";
        EXPECT_EQ(ItemText(IDC_EVENT_COMMAND), tooLong) << "the text is kept for correction";
        Click(IDCANCEL);
      },
      [] {
        // Neither the refused OK nor the dialog's Cancel counts as a change to the sheet.
        EXPECT_FALSE(ApplyEnabled());
        PressButton(PSBTN_CANCEL);
      },
  });
  EXPECT_EQ(Bytes(), before);
}

TEST_F(EventCommandTest, ReopeningShowsTheStoredBytesAsText) {
  RunOperationSheet({
      [] { OpenEvent(kStartOfDocument); },
      [] {
        SetCheck(IDC_EVENT_SEND_COMMAND, true);
        ReplaceText(IDC_EVENT_COMMAND, u"1D 56 42 00");
        Click(IDOK);
      },
      [] { OpenEvent(kStartOfDocument); },
      [] {
        // Each stored byte comes back as two digits followed by a blank, so the shown text ends
        // with a blank even though none followed the last byte as typed.
        EXPECT_EQ(ItemText(IDC_EVENT_COMMAND), u"1D 56 42 00 ");
        EXPECT_TRUE(Checked(IDC_EVENT_SEND_COMMAND));
        EXPECT_TRUE(Enabled(IDC_EVENT_COMMAND));
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
  // Four bytes were typed, and the dialog's OK stored them even though the sheet itself was
  // cancelled.
  EXPECT_EQ(record_.startDocCommandLength, 4);
}

TEST_F(EventCommandTest, EnterAndEscapeInTheCommandEditDoNotEndTheDialog) {
  const RecordBytes before = Bytes();
  // The same steps run once per key, each in a fresh sheet; the trace names the virtual-key code
  // of the failing run.
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    RunOperationSheet({
        [] { OpenEvent(kStartOfPage); },
        [key] {
          SetCheck(IDC_EVENT_SEND_COMMAND, true);
          ReplaceText(IDC_EVENT_COMMAND, u"1B 40");
          sim::press(key);
        },
        [] {
          ASSERT_NE(Dialog(), nullptr) << "the key does not end the dialog";
          // Focus must stay in the edit as well as the dialog staying open.
          EXPECT_EQ(GetFocus(), Item(IDC_EVENT_COMMAND));
          EXPECT_EQ(ItemText(IDC_EVENT_COMMAND), u"1B 40") << "nor does it change the text";
          Click(IDCANCEL);
        },
        [] { PressButton(PSBTN_CANCEL); },
    });
  }
  // Each run ends with the dialog's Cancel, so the record must still match the snapshot after both
  // keys.
  EXPECT_EQ(Bytes(), before);
}

TEST_F(EventCommandTest, TheSendCommandBoxEnablesTheEdit) {
  RunOperationSheet({
      [] { OpenEvent(kEndOfDocument); },
      [] {
        // The edit starts disabled when the box is unchecked, and it follows the check in both
        // directions.
        EXPECT_FALSE(Enabled(IDC_EVENT_COMMAND));
        SetCheck(IDC_EVENT_SEND_COMMAND, true);
        EXPECT_TRUE(Enabled(IDC_EVENT_COMMAND));
        SetCheck(IDC_EVENT_SEND_COMMAND, false);
        EXPECT_FALSE(Enabled(IDC_EVENT_COMMAND));
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

}  // namespace
