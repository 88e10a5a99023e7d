// DrawTextA/W: measuring, alignment, word wrapping and "&" prefixes.
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

// Each test draws on a 200 x 100 canvas with 14-pixel DejaVu Sans selected and a transparent
// background. line_ is the font's tmHeight, the height expected for each line.
class DrawTextTest : public GdiTest {
 protected:
  DrawTextTest() : canvas_(200, 100) {
    font_ = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
    previous_ = SelectObject(canvas_.dc(), font_);
    SetBkMode(canvas_.dc(), TRANSPARENT);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas_.dc(), &tm);
    line_ = tm.tmHeight;
  }
  // Puts the old font back before deleting the one it created, so the DC never holds a deleted
  // font.
  ~DrawTextTest() override {
    SelectObject(canvas_.dc(), previous_);
    DeleteObject(font_);
  }

  LONG width_of(const char16_t* text) const {
    SIZE size{};
    GetTextExtentPoint32W(canvas_.dc(), text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    return size.cx;
  }

  Canvas canvas_;
  HFONT font_;
  HGDIOBJ previous_;
  LONG line_ = 0;
};

struct CalcCase {
  const char* name;
  const char16_t* text;
  UINT format;
  int lines;
  const char16_t* widest;  // the line whose width the rectangle takes
};

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  const CalcCase cases[] = {
      {"single line", u"Paper width", DT_SINGLELINE, 1, u"Paper width"},
      {"two paragraphs", u"First\r\nSecond line", 0, 2, u"Second line"},
      {"line feed alone", u"a\nbb\ncc", 0, 3, u"bb"},
      {"line breaks kept on one line", u"ab\r\ncd", DT_SINGLELINE, 1, u"abcd"},
      {"prefix removed", u"&Open", DT_SINGLELINE, 1, u"Open"},
      {"double ampersand", u"A&&B", DT_SINGLELINE, 1, u"A&B"},
      {"no prefix", u"&Open", DT_SINGLELINE | DT_NOPREFIX, 1, u"&Open"},
      {"word wrap", u"one two three", DT_WORDBREAK, 3, u"three"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_.fill(kWhite);
    // The rectangle is just wider than "three", the widest word, so word wrap puts each of the
    // three words on its own line.
    RECT rect{10, 20, 10 + width_of(u"three") + 2, 90};
    // With DT_CALCRECT only the rectangle changes: the right edge moves to the widest line, the
    // bottom to top plus lines times line_, and no ink is expected.
    const int height = DrawTextW(canvas_.dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * line_);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 10 + width_of(c.widest));
    EXPECT_EQ(rect.bottom, 20 + c.lines * line_);
    EXPECT_EQ(canvas_.ink().right, 0);
  }
}

struct AlignCase {
  const char* name;
  UINT format;
  int left;  // of the text, relative to the rectangle, in units of (rect width - text width) / 2
  int top;   // likewise for the height
};

TEST_F(DrawTextTest, SingleLinesAlignInTheRectangle) {
  const AlignCase cases[] = {{"left top", DT_LEFT | DT_TOP, 0, 0},
                             {"centre", DT_CENTER | DT_VCENTER, 1, 1},
                             {"right bottom", DT_RIGHT | DT_BOTTOM, 2, 2}};
  const LONG text_width = width_of(u"Cut");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_.fill(kWhite);
    // An opaque blue background fills the whole text cell, so the inked height is exactly one line
    // and the ink's edges are the cell's.
    SetBkMode(canvas_.dc(), OPAQUE);
    SetBkColor(canvas_.dc(), RGB(0, 0, 255));
    RECT rect{20, 10, 120, 70};
    const int result = DrawTextW(canvas_.dc(), u"Cut", 3, &rect, c.format | DT_SINGLELINE);
    const RECT ink = canvas_.ink();
    const int free_x = (100 - text_width) / 2, free_y = (60 - line_) / 2;
    // Flush right or bottom uses the full free space rather than 2 * free_x, because halving an
    // odd space loses a pixel: 73 free gives free_x 36, and 72 would miss by one.
    EXPECT_EQ(ink.left, 20 + (c.left == 2 ? 100 - text_width : c.left * free_x));
    EXPECT_EQ(ink.top, 10 + (c.top == 2 ? 60 - line_ : c.top * free_y));
    EXPECT_EQ(ink.bottom - ink.top, line_);
    // The return is line_ for top alignment, and otherwise the text's bottom measured from the
    // rectangle's top, 10.
    EXPECT_EQ(result, c.top == 0 ? line_ : ink.bottom - 10);
    // Goes back to the fixture's transparent mode so later cases start alike.
    SetBkMode(canvas_.dc(), TRANSPARENT);
  }
}

TEST_F(DrawTextTest, WrappedLinesStackDownwards) {
  // The rectangle is one pixel wider than "alpha beta", so "gamma" alone wraps to a second line.
  RECT rect{0, 0, width_of(u"alpha beta") + 1, 100};
  EXPECT_EQ(DrawTextW(canvas_.dc(), u"alpha beta gamma", -1, &rect, DT_WORDBREAK), 2 * line_);
  const RECT ink = canvas_.ink();
  EXPECT_GT(ink.bottom, line_);
  EXPECT_LE(ink.bottom, 2 * line_);
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  RECT rect{0, 0, 10, 10};
  DrawTextW(canvas_.dc(), u"Wide text", -1, &rect, DT_SINGLELINE);
  EXPECT_LE(canvas_.ink().right, 10);
  canvas_.fill(kWhite);
  DrawTextW(canvas_.dc(), u"Wide text", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  // DT_NOCLIP lets the same text ink past the 10-pixel rectangle.
  EXPECT_GT(canvas_.ink().right, 10);
}

TEST_F(DrawTextTest, PrefixedCharacterIsUnderlined) {
  // Four canvases use the same font: prefix shown literally, prefix underlining F, prefix hidden,
  // and plain "File". The underline must add more than three black pixels, and the hidden prefix
  // must add none.
  Canvas plain(100, 30), prefixed(100, 30);
  for (Canvas* c : {&plain, &prefixed}) SelectObject(c->dc(), font_);
  RECT rect{0, 0, 100, 30};
  DrawTextW(plain.dc(), u"&File", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
  DrawTextW(prefixed.dc(), u"&File", -1, &rect, DT_SINGLELINE);
  Canvas hidden(100, 30);
  SelectObject(hidden.dc(), font_);
  DrawTextW(hidden.dc(), u"&File", -1, &rect, DT_SINGLELINE | DT_HIDEPREFIX);
  Canvas bare(100, 30);
  SelectObject(bare.dc(), font_);
  DrawTextW(bare.dc(), u"File", -1, &rect, DT_SINGLELINE);
  EXPECT_GT(prefixed.count(kBlack), bare.count(kBlack) + 3);
  EXPECT_EQ(hidden.count(kBlack), bare.count(kBlack));
  EXPECT_GT(plain.ink().right, bare.ink().right);
  for (Canvas* c : {&plain, &prefixed, &hidden, &bare}) SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(DrawTextTest, EndEllipsisShortensLinesThatDoNotFit) {
  // DT_END_ELLIPSIS with DT_CALCRECT must keep the measured line within the width of "Long na...".
  RECT rect{0, 0, width_of(u"Long na..."), 20};
  RECT measured = rect;
  DrawTextW(canvas_.dc(), u"Long name of a printer", -1, &measured, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(measured.right, rect.right);
  EXPECT_GT(measured.right, 0);
}

TEST_F(DrawTextTest, AnsiTextAndArgumentErrors) {
  RECT a{0, 0, 100, 50}, w{0, 0, 100, 50};
  EXPECT_EQ(DrawTextA(canvas_.dc(), "Ansi text", -1, &a, DT_CALCRECT), line_);
  DrawTextW(canvas_.dc(), u"Ansi text", -1, &w, DT_CALCRECT);
  EXPECT_EQ(a.right, w.right);
  RECT part{0, 0, 100, 50};
  // A count of 4 measures only "Ansi".
  DrawTextA(canvas_.dc(), "Ansi text", 4, &part, DT_CALCRECT);
  EXPECT_EQ(part.right, width_of(u"Ansi"));
  SetLastError(kSentinel);
  // A null rectangle and a bogus DC both return 0, with ERROR_INVALID_PARAMETER and
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(DrawTextW(canvas_.dc(), u"x", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  EXPECT_EQ(DrawTextW(reinterpret_cast<HDC>(0x4444), u"x", 1, &a, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace vwin::gdi::testing
