// The event dialog on the record's defaults, and its Default button: what each event shows on a fresh
// record, and the event's defaults restored on screen and stored only by OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

// One row per event. `name` labels failures through SCOPED_TRACE, and `event` is passed to
// OpenEvent. `caption`, `drawer`, `feedToCut` and `cut` are the parts of the defaults that differ
// between events.
struct EventDefaults {
  const char* name;
  int event;
  const WCHAR* caption;
  const WCHAR* drawer;
  bool feedToCut;
  const WCHAR* cut;
  std::size_t blockStart;  // the block's bytes in the record: [start, end)
  std::size_t blockEnd;
};

// The blocks are not in event order: EndOfDocument holds bytes 308..452 and EndOfPage holds
// 452..596. Together the four blocks cover 16..596 with no overlap, so bytes before 16 and from
// 596 on belong to no event and must never change.
const EventDefaults kEvents[] = {
    {"StartOfDocument", kStartOfDocument, u"Start Document Operation", u"Cash Drawer #1+#2 Waiting 60ms", false,
     u"No Cut", 16, 161},
    {"StartOfPage", kStartOfPage, u"Start Page Operation", u"No Cash Drawer", false, u"No Cut", 161, 308},
    {"EndOfPage", kEndOfPage, u"End Page Operation", u"No Cash Drawer", false, u"No Cut", 452, 596},
    {"EndOfDocument", kEndOfDocument, u"End Document Operation", u"No Cash Drawer", true, u"Partial Cut", 308, 452},
};

class EventDefaultsTest : public OperationSheetTest {};

// What every event shows on its defaults, after opening or after Default.
void ExpectDefaultsShown(const EventDefaults& e) {
  // Labels each failure with the event's name, because this runs once per event.
  SCOPED_TRACE(e.name);
  using T = OperationSheetTest;
  EXPECT_EQ(T::TextOf(T::Dialog()), e.caption);
  // With Send Command unchecked, the command edit is expected to be empty and disabled.
  EXPECT_FALSE(T::Checked(IDC_EVENT_SEND_COMMAND));
  EXPECT_EQ(T::ItemText(IDC_EVENT_COMMAND), u"");
  EXPECT_FALSE(T::Enabled(IDC_EVENT_COMMAND));
  // The drawer radio is chosen, so the drawer list is usable while the herald list is disabled and
  // still shows "Disable".
  EXPECT_TRUE(T::Checked(IDC_EVENT_OPEN_DRAWER));
  EXPECT_FALSE(T::Checked(IDC_EVENT_USE_HERALD));
  EXPECT_EQ(T::SelectedText(IDC_EVENT_DRAWER), e.drawer);
  EXPECT_TRUE(T::Enabled(IDC_EVENT_DRAWER));
  EXPECT_EQ(T::SelectedText(IDC_EVENT_HERALD), u"Disable");
  EXPECT_FALSE(T::Enabled(IDC_EVENT_HERALD));
  // The buzzer is off, so both the volume edit and its spin are disabled at 0.
  EXPECT_EQ(T::SelectedText(IDC_EVENT_BUZZER), u"Beep off");
  EXPECT_EQ(T::ItemText(IDC_EVENT_VOLUME), u"0");
  EXPECT_FALSE(T::Enabled(IDC_EVENT_VOLUME));
  EXPECT_FALSE(T::Enabled(IDC_EVENT_VOLUME_SPIN));
  EXPECT_EQ(T::ItemText(IDC_EVENT_FEED), u"0");
  // Only EndOfDocument expects the feed box checked and a partial cut; the other three expect it
  // unchecked with No Cut.
  EXPECT_EQ(T::Checked(IDC_EVENT_FEED_TO_CUT), e.feedToCut);
  EXPECT_EQ(T::SelectedText(IDC_EVENT_CUT), e.cut);
  // No logo is printed, so all five placement radios are disabled, even though Left and Before Cut
  // stay checked.
  EXPECT_EQ(T::SelectedText(IDC_EVENT_LOGO), u"Not Print Logo");
  EXPECT_TRUE(T::Checked(IDC_EVENT_ALIGN_LEFT));
  EXPECT_FALSE(T::Checked(IDC_EVENT_ALIGN_CENTERED));
  EXPECT_FALSE(T::Checked(IDC_EVENT_ALIGN_RIGHT));
  EXPECT_TRUE(T::Checked(IDC_EVENT_BEFORE_CUT));
  EXPECT_FALSE(T::Checked(IDC_EVENT_AFTER_CUT));
  for (int placement : {IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_CENTERED, IDC_EVENT_ALIGN_RIGHT, IDC_EVENT_BEFORE_CUT,
                        IDC_EVENT_AFTER_CUT})
    EXPECT_FALSE(T::Enabled(placement)) << placement;
}

// All four events run in one sheet: each is opened, checked and cancelled in turn, and a single
// sheet Cancel ends the run.
TEST_F(EventDefaultsTest, AFreshRecordShowsEachEventsDefaults) {
  std::vector<Step> steps;
  for (const EventDefaults& e : kEvents) {
    // Captures a reference into kEvents, a static array that outlives the steps.
    steps.push_back([&e] { OpenEvent(e.event); });
    steps.push_back([&e] { ExpectDefaultsShown(e); });
    steps.push_back([] { Click(IDCANCEL); });
  }
  steps.push_back([] { PressButton(PSBTN_CANCEL); });
  RunOperationSheet(std::move(steps));
}

// Every member of every block away from its default, as a record from an earlier edit may hold them.
void MoveEveryMemberOffItsDefault(PrivateSettings& record) {
  const BYTE command[] = {0x1B, 0x40, 0x0A};
  // `feedToCut` is passed in because its default differs by event. The calls below pass 1, 1, 1,
  // 0, the opposite of each event's expected box.
  auto block = [&](BYTE& send, BYTE& feed, BYTE(&bytes)[kCommandCapacity], BYTE& length, BYTE& drawer, BYTE& cut,
                   BYTE& feedMm, BYTE& herald, DWORD& useHerald, BYTE& volume, BYTE& buzzer, BYTE& logo, BYTE& align,
                   BYTE& after, BYTE feedToCut) {
    send = 1;
    feed = feedToCut;
    std::memcpy(bytes, command, sizeof(command));
    length = sizeof(command);
    // Each value here is nonzero, so every list, radio and number reads differently from what
    // ExpectDefaultsShown expects.
    drawer = 7;
    cut = 2;
    feedMm = 42;
    herald = 1;
    useHerald = 1;
    volume = 99;
    buzzer = 4;
    logo = 6;
    align = 1;
    after = 1;
  };
  PrivateSettings& r = record;
  block(r.startDocSendCommand, r.startDocFeedToCut, r.startDocCommand, r.startDocCommandLength, r.startDocDrawer,
        r.startDocCutMode, r.startDocFeedMm, r.startDocHerald, r.startDocUseHerald, r.startDocBuzzerVolume,
        r.startDocBuzzer, r.startDocLogo, r.startDocLogoAlign, r.startDocLogoAfterCut, 1);
  block(r.startPageSendCommand, r.startPageFeedToCut, r.startPageCommand, r.startPageCommandLength, r.startPageDrawer,
        r.startPageCutMode, r.startPageFeedMm, r.startPageHerald, r.startPageUseHerald, r.startPageBuzzerVolume,
        r.startPageBuzzer, r.startPageLogo, r.startPageLogoAlign, r.startPageLogoAfterCut, 1);
  block(r.endPageSendCommand, r.endPageFeedToCut, r.endPageCommand, r.endPageCommandLength, r.endPageDrawer,
        r.endPageCutMode, r.endPageFeedMm, r.endPageHerald, r.endPageUseHerald, r.endPageBuzzerVolume, r.endPageBuzzer,
        r.endPageLogo, r.endPageLogoAlign, r.endPageLogoAfterCut, 1);
  block(r.endDocSendCommand, r.endDocFeedToCut, r.endDocCommand, r.endDocCommandLength, r.endDocDrawer, r.endDocCutMode,
        r.endDocFeedMm, r.endDocHerald, r.endDocUseHerald, r.endDocBuzzerVolume, r.endDocBuzzer, r.endDocLogo,
        r.endDocLogoAlign, r.endDocLogoAfterCut, 0);
}

TEST_F(EventDefaultsTest, DefaultShowsTheEventsDefaultsAndOkStoresThem) {
  MoveEveryMemberOffItsDefault(record_);
  // Value-initialised and then filled, so its bytes are the reference the stored block must match
  // byte for byte.
  PrivateSettings fresh{};
  FillDefaults(fresh);
  for (const EventDefaults& e : kEvents) {
    SCOPED_TRACE(e.name);
    // Taken again on every pass, because the previous pass's OK already wrote another event's
    // defaults into the record.
    const RecordBytes before = Bytes();
    RunOperationSheet({
        [&e] { OpenEvent(e.event); },
        [] {
          EXPECT_TRUE(Checked(IDC_EVENT_SEND_COMMAND)) << "the record's own values are shown first";
          // The three bytes set by MoveEveryMemberOffItsDefault are shown as hex pairs, each
          // followed by a space.
          EXPECT_EQ(ItemText(IDC_EVENT_COMMAND), u"1B 40 0A ");
          Click(IDC_EVENT_DEFAULT);
        },
        [&e] {
          ExpectDefaultsShown(e);
          EXPECT_EQ(GetActiveWindow(), Dialog()) << "the dialog stays open";
        },
        [] { Click(IDOK); },
        [] { PressButton(PSBTN_CANCEL); },
    });
    const RecordBytes after = Bytes();
    // Indexed by the same offsets as Bytes(), which assumes Bytes() covers the PrivateSettings
    // layout from its start.
    const auto* defaults = reinterpret_cast<const BYTE*>(&fresh);
    for (std::size_t offset = 0; offset < after.size(); ++offset) {
      // For EndOfPage, offset 452 is inside the block and 596 is outside it.
      const bool inBlock = offset >= e.blockStart && offset < e.blockEnd;
      // Offset 151 (in the StartOfDocument block) and offsets 297..299 (in the StartOfPage block)
      // are compared with `before` instead of the defaults.
      const bool gap = offset == 151 || (offset >= 297 && offset <= 299);
      if (inBlock && !gap)
        EXPECT_EQ(after[offset], defaults[offset]) << "the default at offset " << offset;
      else
        EXPECT_EQ(after[offset], before[offset]) << "untouched at offset " << offset;
    }
  }
}

TEST_F(EventDefaultsTest, DefaultStoresNothingBeforeOk) {
  MoveEveryMemberOffItsDefault(record_);
  const RecordBytes before = Bytes();
  RunOperationSheet({
      [] { OpenEvent(kStartOfPage); },
      [] { Click(IDC_EVENT_DEFAULT); },
      [] { Click(IDCANCEL); },
      [] {
        // Default followed by Cancel leaves the sheet with nothing to apply, and the record stays
        // byte-identical.
        EXPECT_FALSE(ApplyEnabled());
        PressButton(PSBTN_CANCEL);
      },
  });
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
