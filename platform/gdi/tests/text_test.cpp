// Fonts and text: CreateFont, GetTextExtentPoint32, GetTextMetrics, TextOut, SetTextAlign and rotation.
#include <cstring>

#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

// Helpers wrap font creation, extent and metric queries so each test states only what it varies;
// the checks inside the helpers fail the test if those calls fail.
class TextTest : public GdiTest {
 protected:
  // The escapement is passed as both escapement and orientation, in tenths of a degree, so 900
  // turns the text ninety degrees.
  static HFONT font(int height, int weight = FW_NORMAL, int escapement = 0, const char16_t* face = u"DejaVu Sans",
                    BYTE charset = DEFAULT_CHARSET) {
    return CreateFontW(height, 0, escapement, escapement, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  }

  static SIZE extent(HDC dc, const char16_t* text) {
    SIZE size{};
    // The length excludes the terminating zero, so the extent covers only the visible characters.
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size));
    return size;
  }

  static TEXTMETRICW metrics(HDC dc) {
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    return tm;
  }
};

// Selects a font for the scope and deletes it afterwards.
class UseFont {
 public:
  // previous_ is declared after dc_ and font_, so it is initialised last, from the SelectObject
  // call that makes the font current.
  UseFont(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font)) {}
  // The earlier object is put back before the font is deleted, so the font is no longer selected
  // into the context when DeleteObject runs.
  ~UseFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  // Copying is deleted because two copies would each restore the context and delete the same font.
  UseFont(const UseFont&) = delete;
  UseFont& operator=(const UseFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

TEST_F(TextTest, ExtentGrowsWithLengthAndSize) {
  Canvas canvas(10, 10);
  LONG previous_width = 0;
  // Negative heights ask for a character height; each size checks that extents add up over
  // repeated text and grow with the size.
  for (int height : {10, 16, 24, 40}) {
    SCOPED_TRACE(height);
    UseFont use(canvas.dc(), font(-height));
    const SIZE one = extent(canvas.dc(), u"Print");
    const SIZE two = extent(canvas.dc(), u"PrintPrint");
    // Layout adds whole-pixel advances, so a doubled word measures exactly twice the single one.
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(two.cy, one.cy);
    EXPECT_GT(one.cx, previous_width);
    // The cell height is at least the requested character height because internal leading is added
    // on top of it.
    EXPECT_GE(one.cy, height);
    previous_width = one.cx;
  }
}

TEST_F(TextTest, BoldIsWiderThanNormal) {
  Canvas canvas(10, 10);
  LONG normal = 0, bold = 0;
  {
    UseFont use(canvas.dc(), font(-20, FW_NORMAL));
    normal = extent(canvas.dc(), u"Watermark").cx;
    EXPECT_EQ(metrics(canvas.dc()).tmWeight, FW_NORMAL);
  }
  {
    UseFont use(canvas.dc(), font(-20, FW_BOLD));
    bold = extent(canvas.dc(), u"Watermark").cx;
    EXPECT_EQ(metrics(canvas.dc()).tmWeight, FW_BOLD);
  }
  EXPECT_GT(bold, normal);
}

struct HeightCase {
  const char* name;
  int height;
  bool cell;  // positive height: the cell height is the height asked for
};

TEST_F(TextTest, NegativeHeightIsCharacterHeightPositiveIsCellHeight) {
  const HeightCase cases[] = {
      {"character 12", -12, false}, {"character 30", -30, false}, {"cell 12", 12, true}, {"cell 30", 30, true}};
  Canvas canvas(10, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseFont use(canvas.dc(), font(c.height));
    const TEXTMETRICW tm = metrics(canvas.dc());
    // For -12 the cell height minus its internal leading must be 12; for 12 the cell height itself
    // must be 12.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.cell) {
      EXPECT_EQ(tm.tmHeight, c.height);
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    }
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  }
}

// Text drawn at (10, 5) with the default top-left alignment must leave ink only within [10, 10 +
// cx) by [5, 5 + cy).
TEST_F(TextTest, TextOutDrawsInTheTextColourInsideTheExtentOnly) {
  Canvas canvas(120, 40);
  UseFont use(canvas.dc(), font(-20));
  SetTextColor(canvas.dc(), RGB(200, 0, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const SIZE size = extent(canvas.dc(), u"HELLO");
  ASSERT_TRUE(TextOutW(canvas.dc(), 10, 5, u"HELLO", 5));
  const RECT ink = canvas.ink();
  // More than 20 red pixels show the glyphs were drawn in the text colour, not merely that nothing
  // spilled outside the extent.
  EXPECT_GT(canvas.count(RGB(200, 0, 0)), 20);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_LE(ink.bottom, 5 + size.cy);
}

// The background mode is left at its default, which this test expects to be opaque, so the ink box
// must match the text cell exactly.
TEST_F(TextTest, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  Canvas canvas(100, 40);
  UseFont use(canvas.dc(), font(-16));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  const SIZE size = extent(canvas.dc(), u"ab");
  ASSERT_TRUE(TextOutW(canvas.dc(), 3, 4, u"ab", 2));
  const RECT ink = canvas.ink();
  EXPECT_EQ(ink.left, 3);
  EXPECT_EQ(ink.top, 4);
  EXPECT_EQ(ink.right, 3 + size.cx);
  EXPECT_EQ(ink.bottom, 4 + size.cy);
  // The cell's top-left corner carries the background colour, showing the cell was filled, not
  // just the glyphs.
  EXPECT_EQ(canvas.at(3, 4), RGB(0, 0, 255));
}

TEST_F(TextTest, BaselineAlignmentRaisesTheTextByTheAscent) {
  Canvas top_canvas(100, 80), baseline_canvas(100, 80);
  LONG ascent = 0;
  for (Canvas* canvas : {&top_canvas, &baseline_canvas}) {
    const HFONT f = font(-24);
    const HGDIOBJ previous = SelectObject(canvas->dc(), f);
    ascent = metrics(canvas->dc()).tmAscent;
    SetBkMode(canvas->dc(), TRANSPARENT);
    // SetTextAlign returns the previous alignment, which on a fresh context must be TA_TOP.
    EXPECT_EQ(SetTextAlign(canvas->dc(), canvas == &top_canvas ? TA_TOP : TA_BASELINE), UINT{TA_TOP});
    TextOutW(canvas->dc(), 10, 40, u"Hxg", 3);
    SelectObject(canvas->dc(), previous);
    DeleteObject(f);
  }
  const RECT top = top_canvas.ink(), baseline = baseline_canvas.ink();
  // With TA_BASELINE, y 40 is the baseline rather than the cell top, so the same text rises by the
  // ascent; an ascent of 22, say, moves both edges of the ink up 22 pixels.
  EXPECT_EQ(top.top - baseline.top, ascent);
  EXPECT_EQ(top.bottom - baseline.bottom, ascent);
  EXPECT_EQ(top.left, baseline.left);
}

TEST_F(TextTest, HorizontalAlignmentPlacesTheReferencePoint) {
  struct AlignCase {
    const char* name;
    UINT align;
    int expected_left;  // relative to the reference point, in units of the extent
  };
  // expected_left counts half extents: left starts at the reference point, center half an extent
  // before it, right a whole extent before it.
  const AlignCase cases[] = {{"left", TA_LEFT, 0}, {"center", TA_CENTER, -1}, {"right", TA_RIGHT, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(200, 40);
    UseFont use(canvas.dc(), font(-16));
    SetBkColor(canvas.dc(), kBlack);
    const SIZE size = extent(canvas.dc(), u"wide text");
    SetTextAlign(canvas.dc(), c.align);
    TextOutW(canvas.dc(), 100, 5, u"wide text", 9);
    const RECT ink = canvas.ink();
    // For an 80-pixel extent centred at 100, the ink starts at 100 - 80 / 2 = 60; the opaque black
    // background makes the ink width the full extent.
    EXPECT_EQ(ink.left, 100 + c.expected_left * size.cx / 2);
    EXPECT_EQ(ink.right - ink.left, size.cx);
  }
}

TEST_F(TextTest, UpdateCurrentPositionMovesAlongTheText) {
  Canvas canvas(200, 40);
  UseFont use(canvas.dc(), font(-16));
  const SIZE size = extent(canvas.dc(), u"abc");
  // With TA_UPDATECP, TextOut ignores its (0, 0) arguments, starts at the current position (7, 3)
  // and then moves that position along by the extent.
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 7, 3, nullptr);
  TextOutW(canvas.dc(), 0, 0, u"abc", 3);
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 7 + size.cx);
  EXPECT_EQ(position.y, 3);
  EXPECT_EQ(canvas.ink().left, 7);
}

TEST_F(TextTest, TextRotatedByNinetyDegreesIsTallerThanWideAndRunsUpwards) {
  Canvas canvas(100, 200);
  UseFont use(canvas.dc(), font(-20, FW_NORMAL, 900));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextAlign(canvas.dc(), TA_BASELINE);
  const SIZE size = extent(canvas.dc(), u"ROTATED");
  TextOutW(canvas.dc(), 50, 180, u"ROTATED", 7);
  const RECT ink = canvas.ink();
  // Turned ninety degrees, the ink must be more than three times as tall as it is wide.
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 181);
  // The text climbs from the baseline point at y 180 by at most its unrotated width, with one
  // pixel of slack for rounding.
  EXPECT_GE(ink.top, 180 - size.cx - 1);
  EXPECT_LE(ink.right, 51);  // the glyphs stand left of the baseline, which now runs upwards
}

TEST_F(TextTest, UnderlineAndStrikeOutAddLines) {
  Canvas plain(100, 40), decorated(100, 40);
  const HFONT p = font(-20);
  // The seventh and eighth arguments turn on underline and strike-out; everything else matches the
  // plain font.
  const HFONT d = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, TRUE, TRUE, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  SelectObject(plain.dc(), p);
  SelectObject(decorated.dc(), d);
  TextOutW(plain.dc(), 2, 2, u"o o", 3);
  TextOutW(decorated.dc(), 2, 2, u"o o", 3);
  // The default text colour draws black, and the two lines, each spanning the text, must add more
  // than 40 black pixels between them.
  EXPECT_GT(decorated.count(kBlack), plain.count(kBlack) + 2 * 20);
  // The stock font is selected first, so neither font is still in a context when DeleteObject
  // runs.
  SelectObject(plain.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(decorated.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(p);
  DeleteObject(d);
}

TEST_F(TextTest, ChineseTextRendersWithAFallbackFace) {
  Canvas canvas(120, 40);
  UseFont use(canvas.dc(), font(-20));
  const SIZE size = extent(canvas.dc(), u"打印机");
  // Three characters must measure at least 16 pixels each, so the glyphs come from a face that
  // really has them.
  EXPECT_GE(size.cx, 3 * 16);
  ASSERT_TRUE(TextOutW(canvas.dc(), 2, 2, u"打印机", 3));
  EXPECT_GT(canvas.count(kBlack), 60);
}

TEST_F(TextTest, ChineseFaceNamesMapToACjkFace) {
  Canvas canvas(10, 10);
  // A CJK face name with the GB2312 charset must be matched to a face other than the Latin
  // default, keeping the charset.
  UseFont use(canvas.dc(), font(-13, FW_NORMAL, 0, u"宋体", GB2312_CHARSET));
  WCHAR face[LF_FACESIZE] = {};
  EXPECT_GT(GetTextFaceW(canvas.dc(), LF_FACESIZE, face), 1);
  EXPECT_EQ(std::u16string(face).find(u"DejaVu"), std::u16string::npos);  // the CJK face, not the Latin default
  EXPECT_EQ(metrics(canvas.dc()).tmCharSet, GB2312_CHARSET);
}

TEST_F(TextTest, AnsiFunctionsMatchTheWideOnes) {
  Canvas canvas(10, 10);
  // The font is created through the ANSI call so the ANSI extent, metrics and face-name calls can
  // be compared with the wide ones.
  UseFont use(canvas.dc(), CreateFontA(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Serif"));
  SIZE ansi{}, wide{};
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Serif text", 10, &ansi));
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), u"Serif text", 10, &wide));
  EXPECT_EQ(ansi.cx, wide.cx);
  EXPECT_EQ(ansi.cy, wide.cy);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, wide.cy);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  char face[LF_FACESIZE] = {};
  // "DejaVu Serif" has 12 characters, and GetTextFaceA counts the terminating zero as well, giving
  // 13.
  EXPECT_EQ(GetTextFaceA(canvas.dc(), LF_FACESIZE, face), 13);
  EXPECT_STREQ(face, "DejaVu Serif");
}

struct TextErrorCase {
  const char* name;
  bool valid_dc;
  int count;
  bool with_size;
  BOOL result;
  DWORD last_error;
};

TEST_F(TextTest, ExtentArgumentsAreChecked) {
  // Each case sets a sentinel last error first; the empty-text case must succeed and leave the
  // sentinel in place, so successful calls do not touch the last error.
  const TextErrorCase cases[] = {
      {"empty text", true, 0, true, TRUE, kSentinel},
      {"negative count", true, -1, true, FALSE, ERROR_INVALID_PARAMETER},
      {"no size", true, 3, false, FALSE, ERROR_INVALID_PARAMETER},
      {"not a device context", false, 3, true, FALSE, ERROR_INVALID_HANDLE},
  };
  Canvas canvas(10, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SIZE size{-1, -1};
    SetLastError(kSentinel);
    // A handle that names no device context must fail with ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetTextExtentPoint32W(c.valid_dc ? canvas.dc() : reinterpret_cast<HDC>(0x1234), u"abc", c.count,
                                    c.with_size ? &size : nullptr),
              c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

}  // namespace
}  // namespace vwin::gdi::testing
