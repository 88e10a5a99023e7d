/*
 * Builds the text watermark: it lists the TrueType faces offered for the font list, makes a
 * rotated font, and renders the text black on a white square canvas. RenderWatermarkText creates
 * the canvas and calls CreateWatermarkFont, which uses FirstAnsiFont to start from the system's
 * own description of the face. It then measures the text and asks WatermarkTextOrigin where the
 * baseline must start so that the turned text centres on the canvas. The font is selected only
 * while drawing and is deleted afterwards.
 */
#include "watermark_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "watermark_bitmap.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct FirstFont {
  bool found = false;
  LOGFONTW font{};
};

// Returning 0 stops the enumeration after the first font, so only that font is kept.
int CALLBACK KeepFirstFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* first = reinterpret_cast<FirstFont*>(param);
  first->font = *font;
  first->found = true;
  return 0;
}

// The enumerated font, or a request naming the face when the system has no such face.
LOGFONTW FirstAnsiFont(HDC dc, std::u16string_view face) {
  LOGFONTW filter{};
  filter.lfCharSet = ANSI_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied, so the zeroed last element still ends the name.
  // A longer face is cut short.
  face.copy(filter.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  FirstFont first;
  EnumFontFamiliesExW(dc, &filter, KeepFirstFont, reinterpret_cast<LPARAM>(&first), 0);
  // When nothing was enumerated, the request returns with only the face name and charset set.
  // CreateFontIndirectW then lets the font mapper pick a face.
  return first.found ? first.font : filter;
}

int CALLBACK AddTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM param) {
  // Fonts that are not TrueType are skipped. Returning 1 keeps the enumeration going over all
  // fonts.
  if (fontType & TRUETYPE_FONTTYPE)
    reinterpret_cast<std::vector<std::u16string>*>(param)->emplace_back(font->lfFaceName);
  return 1;
}

// Selects an object for the scope.
class Selection {
 public:
  // Keeps the object SelectObject replaced, so the destructor can select it back.
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

std::vector<std::u16string> WatermarkFaceNames(HDC dc) {
  LOGFONTW filter{};
  filter.lfCharSet = ANSI_CHARSET;
  std::vector<std::u16string> faces;
  EnumFontFamiliesExW(dc, &filter, AddTrueTypeFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

HFONT CreateWatermarkFont(HDC dc, const WatermarkText& text) {
  LOGFONTW font = FirstAnsiFont(dc, text.face);
  // A negative height asks for the character height rather than the cell height. At 12 points and
  // 96 pixels per inch this gives -(1152 / 72) = -16. At 10 points the integer division gives -13.
  font.lfHeight = -(text.pointSize * GetDeviceCaps(dc, LOGPIXELSY) / 72);
  font.lfWidth = 0;
  const bool bold = text.fontStyle == kWatermarkBold || text.fontStyle == kWatermarkBoldItalic;
  const bool italic = text.fontStyle == kWatermarkItalic || text.fontStyle == kWatermarkBoldItalic;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? TRUE : FALSE;
  // Escapement and orientation are in tenths of a degree, so 45 degrees becomes 450.
  font.lfEscapement = text.angle * 10;
  font.lfOrientation = text.angle * 10;
  font.lfClipPrecision = CLIP_LH_ANGLES;
  return CreateFontIndirectW(&font);
}

POINT WatermarkTextOrigin(SIZE extent, int angle) {
  const double radians = angle * std::numbers::pi / 180.0;
  const double halfWidth = extent.cx / 2, halfHeight = extent.cy / 2;
  const double centre = kWatermarkFileSide / 2;
  // The half sizes are integer halves, so a width of 101 gives 50. For an extent of 100 x 20 at 0
  // degrees the origin is (100, 160). At 90 degrees it is (150 + 10, 150 + 50) = (160, 200), from
  // which the text runs upward.
  const double x = centre - (halfWidth * std::cos(radians) - halfHeight * std::sin(radians));
  const double y = centre + (std::sin(radians) * halfWidth + halfHeight * std::cos(radians));
  return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

std::unique_ptr<DibCanvas> RenderWatermarkText(const WatermarkText& text) {
  auto canvas = DibCanvas::Create(kWatermarkFileSide, kWatermarkFileSide);
  if (!canvas) return nullptr;
  const HDC dc = canvas->Dc();
  PatBlt(dc, 0, 0, kWatermarkFileSide, kWatermarkFileSide, WHITENESS);
  const HFONT font = CreateWatermarkFont(dc, text);
  // The canvas is released by its unique_ptr when the font cannot be made.
  if (!font) return nullptr;
  {
    Selection selected(dc, font);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kWhite);
    SetTextColor(dc, kBlack);
    const int length = static_cast<int>(text.text.size());
    SIZE extent{};
    // The extent is measured with the rotated font selected and then used as the unrotated text
    // size for the origin.
    GetTextExtentPoint32W(dc, text.text.data(), length, &extent);
    const POINT origin = WatermarkTextOrigin(extent, text.angle);
    TextOutW(dc, origin.x, origin.y, text.text.data(), length);
  }
  // The font is deleted only after the Selection scope has put the previous font back into the DC.
  DeleteObject(font);
  return canvas;
}
