// The working copy goes back into the record only through OK: exactly the edited event's block changes,
// at the record's documented offsets, and the sheet's Apply button comes on. Cancel leaves every byte and
// the Apply button as they were. Apply reports the page's result to the host and turns the button off.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compstui.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

// The offsets of an event's members in the record.
struct BlockOffsets {
  const char* name;
  int event;
  std::size_t sendCommand, feedToCut, command, commandLength, drawer, cutMode, feedMm, herald, useHerald, buzzerVolume,
      buzzer, logo, logoAlign, logoAfterCut;
};

// One row per event, giving the record offset of each member of that event's block. The rows are
// not in record order: EndOfPage's offsets lie above EndOfDocument's. Within a block, the herald,
// useHerald and buzzerVolume members do not always come in the same order.
const BlockOffsets kBlocks[] = {
    {"StartOfDocument", kStartOfDocument, 16, 17, 18, 146, 147, 148, 149, 150, 152, 156, 157, 158, 159, 160},
    {"StartOfPage", kStartOfPage, 161, 162, 163, 291, 292, 293, 294, 296, 300, 295, 304, 305, 306, 307},
    {"EndOfPage", kEndOfPage, 452, 453, 454, 582, 583, 584, 585, 587, 588, 586, 592, 593, 594, 595},
    {"EndOfDocument", kEndOfDocument, 308, 309, 310, 438, 439, 440, 441, 443, 444, 442, 448, 449, 450, 451},
};

// Every control of the dialog away from the defaults.
void ChangeEveryControl() {
  using T = OperationSheetTest;
  // Each call moves one control of the open event dialog, so that OK has a value to write for
  // every member that ChangedBlock names.
  T::SetCheck(IDC_EVENT_SEND_COMMAND, true);
  T::ReplaceText(IDC_EVENT_COMMAND, u"1D 56 42 00");
  T::SetCheck(IDC_EVENT_FEED_TO_CUT, true);
  T::Choose(IDC_EVENT_DRAWER, u"Cash Drawer #2 Waiting 10ms");
  T::Click(IDC_EVENT_USE_HERALD);
  T::Choose(IDC_EVENT_HERALD, u"Enable");
  T::Choose(IDC_EVENT_BUZZER, u"Beep five");
  T::ReplaceText(IDC_EVENT_VOLUME, u"200");
  T::ReplaceText(IDC_EVENT_FEED, u"37");
  T::Choose(IDC_EVENT_CUT, u"Full Cut");
  T::Choose(IDC_EVENT_LOGO, u"Print Logo4");
  T::Click(IDC_EVENT_ALIGN_RIGHT);
  T::Click(IDC_EVENT_AFTER_CUT);
}

// The bytes ChangeEveryControl and OK leave in the event's block.
std::map<std::size_t, BYTE> ChangedBlock(const BlockOffsets& b) {
  // useHerald spans four bytes (152 to 155 in the StartOfDocument row, just below buzzerVolume),
  // expected as 1 in its first byte and 0 in the next three. The command's four bytes follow the
  // typed text 1D 56 42 00, and its length byte holds 4.
  std::map<std::size_t, BYTE> bytes = {
      {b.sendCommand, 1},    {b.feedToCut, 1},     {b.command, 0x1D},    {b.command + 1, 0x56}, {b.command + 2, 0x42},
      {b.command + 3, 0x00}, {b.commandLength, 4}, {b.drawer, 5},        {b.cutMode, 2},        {b.feedMm, 37},
      {b.herald, 1},         {b.useHerald, 1},     {b.useHerald + 1, 0}, {b.useHerald + 2, 0},  {b.useHerald + 3, 0},
      {b.buzzerVolume, 200}, {b.buzzer, 3},        {b.logo, 4},          {b.logoAlign, 2},      {b.logoAfterCut, 1},
  };
  // Every byte after the four command bytes, up to kCommandCapacity, must read 0, so a longer
  // command left in the buffer would show up as a mismatch.
  for (std::size_t offset = b.command + 4; offset < b.command + kCommandCapacity; ++offset) bytes[offset] = 0;
  return bytes;
}

class EventWriteBackTest : public OperationSheetTest {};

TEST_F(EventWriteBackTest, OkWritesBackExactlyTheEventsBlock) {
  for (const BlockOffsets& b : kBlocks) {
    SCOPED_TRACE(b.name);
    // The record is reset each round, so a block written by the previous event's OK does not slip
    // into this round's before snapshot.
    FillDefaults(record_);
    const RecordBytes before = Bytes();
    RunOperationSheet({
        [&b] { OpenEvent(b.event); },
        [] {
          ChangeEveryControl();
          Click(IDOK);
        },
        [] {
          EXPECT_TRUE(ApplyEnabled()) << "the sheet is told of the change";
          // The sheet is cancelled, yet the bytes read afterwards must carry the change, so the
          // dialog's OK writes into the record itself.
          PressButton(PSBTN_CANCEL);
        },
    });
    const RecordBytes after = Bytes();
    const std::map<std::size_t, BYTE> changed = ChangedBlock(b);
    // Every byte of the record is compared. Offsets named by ChangedBlock must hold their new
    // value and all others their value from before the sheet ran, so a stray write outside the
    // block fails here.
    for (std::size_t offset = 0; offset < after.size(); ++offset) {
      const auto it = changed.find(offset);
      EXPECT_EQ(after[offset], it != changed.end() ? it->second : before[offset]) << "offset " << offset;
    }
  }
}

TEST_F(EventWriteBackTest, CancelLeavesTheRecordAndTheApplyButtonAlone) {
  for (const BlockOffsets& b : kBlocks) {
    SCOPED_TRACE(b.name);
    const RecordBytes before = Bytes();
    RunOperationSheet({
        [&b] { OpenEvent(b.event); },
        [] {
          ChangeEveryControl();
          Click(IDCANCEL);
        },
        [] {
          // The event dialog has closed after its Cancel.
          EXPECT_EQ(Dialog(), nullptr);
          EXPECT_FALSE(ApplyEnabled());
          PressButton(PSBTN_CANCEL);
        },
    });
    EXPECT_EQ(Bytes(), before);
  }
  // Four rounds of editing and cancelling made no call to the host at all.
  EXPECT_TRUE(HostCalls().empty());
}

TEST_F(EventWriteBackTest, ApplyReportsThePageToTheHostAndTurnsTheButtonOff) {
  RunOperationSheet({
      [] { OpenEvent(kEndOfPage); },
      [] {
        Choose(IDC_EVENT_BUZZER, u"Beep one");
        Click(IDOK);
      },
      [] {
        ASSERT_TRUE(ApplyEnabled());
        PressButton(PSBTN_APPLYNOW);
      },
      [] {
        EXPECT_FALSE(ApplyEnabled());
        ASSERT_EQ(HostCalls().size(), 1u);
        const HostCall& call = HostCalls()[0];
        EXPECT_EQ(call.sheet, HostSheetHandle());
        EXPECT_EQ(call.function, static_cast<UINT>(CPSFUNC_SET_RESULT));
        EXPECT_EQ(call.lParam1, -1) << "the document pages' handle keeps all bits set";
        EXPECT_EQ(call.lParam2, CPSUI_OK);
        PressButton(PSBTN_CANCEL);
      },
  });
  // The EndOfPage block's buzzer member keeps the "Beep one" choice after Apply and the closing
  // Cancel.
  EXPECT_EQ(record_.endPageBuzzer, 1);
}

}  // namespace
