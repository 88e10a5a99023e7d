// The Water Mark page's controls used by the person: the text, font, style and position lists, "Tiled"
// raising the size to 20, the font size clamped while typing and on leaving the edit, and the three
// sliders with their value texts. Each change reaches the record at once and enables Apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "pages/tests/watermark_sheet_fixture.h"
#include "pages/watermark_page.h"
#include "prsht.h"

namespace {

// Reads a fixed 16-unit field up to its first zero, or all 16 units when it has none, because the
// record keeps a full box without a terminator.
std::u16string RecordText(const WCHAR (&field)[16]) {
  return std::u16string(field, std::find(field, field + 16, WCHAR{0}));
}

class WatermarkControlsTest : public WatermarkSheetTest {
 protected:
  void SetUp() override {
    WatermarkSheetTest::SetUp();
    // Each test starts from a text watermark (mode 2) printed as graphics.
    record_.watermarkMode = 2;
    record_.printAsGraphics = 1;
  }
};

TEST_F(WatermarkControlsTest, TiledRaisesASmallSizeTo20) {
  struct Case {
    const char* name;
    BYTE size;
    int expected;
  };
  // Sizes below 20 become 20 once Tiled is chosen, and 20 and above are kept; for example, 10
  // becomes 20 and 35 stays 35.
  const Case cases[] = {{"10 becomes 20", 10, 20}, {"0 becomes 20", 0, 20}, {"20 stays", 20, 20}, {"35 stays", 35, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_.watermarkSize = c.size;
    // Starting at position 4 makes choosing Tiled a change, to the 9 checked below.
    record_.watermarkPosition = 4;
    RunSheet({[&] {
                Choose(IDC_WATERMARK_POSITION, u"Tiled");
                EXPECT_EQ(record_.watermarkPosition, 9);
                EXPECT_EQ(record_.watermarkSize, c.expected);
                EXPECT_EQ(SliderPos(IDC_WATERMARK_SIZE), c.expected);
                // The value text shows the same number in decimal.
                EXPECT_EQ(ItemText(IDC_WATERMARK_SIZE_VALUE), Decimal(c.expected));
                EXPECT_TRUE(ApplyEnabled());
              },
              [] { PressButton(PSBTN_CANCEL); }});
  }
}

TEST_F(WatermarkControlsTest, WhileTiledTheSizeSliderStopsAt20) {
  record_.watermarkPosition = 9;
  record_.watermarkSize = 60;
  RunSheet({[this] {
              // Dragging to x 0 pushes the thumb to the low end, which stops at 20 while Tiled;
              // after Left-Top, the same drag reaches 0.
              DragThumb(IDC_WATERMARK_SIZE, POINT{0, 5});
              EXPECT_EQ(record_.watermarkSize, 20);
              EXPECT_EQ(SliderPos(IDC_WATERMARK_SIZE), 20);
              EXPECT_EQ(ItemText(IDC_WATERMARK_SIZE_VALUE), u"20");
              Choose(IDC_WATERMARK_POSITION, u"Left-Top");
              DragThumb(IDC_WATERMARK_SIZE, POINT{0, 5});
              EXPECT_EQ(record_.watermarkSize, 0);
              EXPECT_EQ(ItemText(IDC_WATERMARK_SIZE_VALUE), u"0");
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

struct FontSizeCase {
  const char* name;
  std::u16string typed;
  bool leave;
  BYTE stored;
  const WCHAR* shown;
};

// The edit starts at 50; the person empties it with two backspaces, types, and maybe leaves with Tab.
TEST_F(WatermarkControlsTest, TheFontSizeIsClampedAt72WhileTypingAndWithin8To72OnLeaving) {
  // Each case gives what is typed after 50 is cleared, whether Tab leaves the edit, and the byte
  // stored and text shown. Values above 72 are clamped while typing; values below 8, including an
  // empty edit, are kept until leaving raises them to 8.
  const FontSizeCase cases[] = {
      {"99 is 72 at once", u"99", false, 72, u"72"},
      {"73 is 72 at once", u"73", false, 72, u"72"},
      {"5 is kept while typing", u"5", false, 5, u"5"},
      {"5 becomes 8 on leaving", u"5", true, 8, u"8"},
      {"7 becomes 8 on leaving", u"7", true, 8, u"8"},
      {"nothing becomes 8 on leaving", u"", true, 8, u"8"},
      {"36 stays", u"36", true, 36, u"36"},
  };
  for (const FontSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    record_.watermarkFontSize = 50;
    RunSheet({[&] {
                // The two backspaces erase the starting 50 before the case's characters are typed.
                TypeInto(IDC_WATERMARK_FONTSIZE, u"\b\b" + c.typed);
                if (c.leave) Press(VK_TAB);
                EXPECT_EQ(record_.watermarkFontSize, c.stored);
                EXPECT_EQ(ItemText(IDC_WATERMARK_FONTSIZE), c.shown);
                EXPECT_TRUE(ApplyEnabled());
              },
              [] { PressButton(PSBTN_CANCEL); }});
  }
}

TEST_F(WatermarkControlsTest, TheArrowsStepTheFontSizeWithin8To72) {
  struct Case {
    const char* name;
    BYTE start;
    UINT key;
    BYTE expected;
  };
  // The arrows step by one and stop at the limits of 8 and 72.
  const Case cases[] = {
      {"up", 50, VK_UP, 51}, {"down", 50, VK_DOWN, 49}, {"up at 72", 72, VK_UP, 72}, {"down at 8", 8, VK_DOWN, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_.watermarkFontSize = c.start;
    RunSheet({[&] {
                // Typing nothing only gives the edit the focus for the arrow key.
                TypeInto(IDC_WATERMARK_FONTSIZE, u"");
                Press(c.key);
                EXPECT_EQ(record_.watermarkFontSize, c.expected);
                EXPECT_EQ(ItemText(IDC_WATERMARK_FONTSIZE), Decimal(c.expected));
              },
              [] { PressButton(PSBTN_CANCEL); }});
  }
}

TEST_F(WatermarkControlsTest, TheTextComesFromTheListOrAsTyped) {
  RunSheet({[this] {
              Choose(IDC_WATERMARK_TEXT, u"TOP SECRET");
              EXPECT_EQ(RecordText(record_.watermarkText), u"TOP SECRET");
              EXPECT_TRUE(ApplyEnabled());
              Press(VK_END);  // the chosen entry is selected in the edit field
              // Typing into the combo's own edit field appends to the chosen text rather than
              // picking a list entry.
              TypeInto(ComboEdit(IDC_WATERMARK_TEXT), u"!");
              EXPECT_EQ(RecordText(record_.watermarkText), u"TOP SECRET!");
              // The box takes 16 characters, all of which the record keeps without a terminator.
              TypeInto(ComboEdit(IDC_WATERMARK_TEXT), u"ABCDEFGH");
              // Only five of the eight characters fit after the 11 already there, filling the
              // 16-character box.
              EXPECT_EQ(ItemText(IDC_WATERMARK_TEXT), u"TOP SECRET!ABCDE");
              EXPECT_EQ(RecordText(record_.watermarkText), u"TOP SECRET!ABCDE");
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(WatermarkControlsTest, FontAndStyleAreTakenWhenChosen) {
  RunSheet({[this] {
              const auto faces = Entries(IDC_WATERMARK_FONT);
              ASSERT_GE(faces.size(), 2u);
              Choose(IDC_WATERMARK_FONT, faces[1]);
              // The face is compared as a zero-terminated string.
              EXPECT_EQ(std::u16string(record_.watermarkFont), faces[1]);
              Choose(IDC_WATERMARK_STYLE, u"Bold Italic");
              // Bold Italic is stored as style 3.
              EXPECT_EQ(record_.watermarkFontStyle, 3);
              Choose(IDC_WATERMARK_POSITION, u"Right-Bottom");
              // Right-Bottom is stored as position 8.
              EXPECT_EQ(record_.watermarkPosition, 8);
              EXPECT_TRUE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

// Sliders moved by the mouse (dragging the thumb, clicking the channel) and the keyboard.
TEST_F(WatermarkControlsTest, TheSlidersStoreTheirValuesAndShowThem) {
  RunSheet({[this] {
              RECT channel{};
              // The channel rectangle gives the track's ends in slider coordinates, which the
              // drags aim at.
              SendMessageW(Item(IDC_WATERMARK_ANGLE), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
              // A drag 20 pixels past the right end clamps at the maximum of 360.
              DragThumb(IDC_WATERMARK_ANGLE, POINT{channel.right + 20, 5});
              EXPECT_EQ(record_.watermarkAngle, 360u);
              EXPECT_EQ(ItemText(IDC_WATERMARK_ANGLE_VALUE), u"360");
              // The middle position is checked only within 150 to 210 because pixels map to values
              // with rounding, but the record and the text must equal the exact position.
              DragThumb(IDC_WATERMARK_ANGLE, POINT{(channel.left + channel.right) / 2, 5});
              const int middle = SliderPos(IDC_WATERMARK_ANGLE);
              EXPECT_GT(middle, 150);
              EXPECT_LT(middle, 210);
              EXPECT_EQ(record_.watermarkAngle, static_cast<DWORD>(middle));
              EXPECT_EQ(ItemText(IDC_WATERMARK_ANGLE_VALUE), Decimal(middle));
              Click(IDC_WATERMARK_BRIGHTNESS);  // the focus, and maybe a page step
              // End jumps to the maximum brightness of 255.
              Press(VK_END);
              EXPECT_EQ(record_.watermarkBrightness, 255);
              Press(VK_LEFT);
              EXPECT_EQ(record_.watermarkBrightness, 254);
              EXPECT_EQ(ItemText(IDC_WATERMARK_BRIGHTNESS_VALUE), u"254");
              Click(IDC_WATERMARK_SIZE);
              Press(VK_HOME);
              // One page step from 0 gives 20.
              Press(VK_NEXT);
              EXPECT_EQ(record_.watermarkSize, 20);
              EXPECT_EQ(ItemText(IDC_WATERMARK_SIZE_VALUE), u"20");
              EXPECT_TRUE(ApplyEnabled());
            },
            [] { PressButton(PSBTN_CANCEL); }});
}

}  // namespace
