/*
 * Draws the paper path pictures on a raster of kPictureWidth by kPictureHeight pixels. draw_scene
 * paints the layers in a fixed order, so later layers cover earlier ones: roll, paper, printed
 * text, page breaks, cut gap, head and cutter, feed arrow, event marker and unit icon. The cut gap
 * therefore erases text under it, and the head and cutter sit on top of the text.
 * paper_path_pictures is a fixed table that pairs each scene with its resource number and file
 * name.
 */
#include "paper_path_scene.h"

#include <array>

namespace vwin::paperpath {
namespace {

constexpr Rgb kBackground{226, 231, 237};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kPaperEdge{150, 150, 150};
constexpr Rgb kRollPaper{248, 244, 228};
constexpr Rgb kSpindle{120, 120, 120};
constexpr Rgb kHead{55, 60, 70};
constexpr Rgb kCutter{150, 160, 175};
constexpr Rgb kCutterEdge{80, 88, 100};
constexpr Rgb kCurrentText{55, 55, 55};      // the document or page the event ends
constexpr Rgb kPreviousText{180, 180, 180};  // what was printed before the event starts something new
constexpr Rgb kPageBreak{110, 120, 160};
constexpr Rgb kFeedArrow{235, 130, 0};
constexpr Rgb kCutEdge{210, 35, 35};
constexpr Rgb kStartMarker{20, 150, 60};
constexpr Rgb kEndMarker{30, 90, 210};
constexpr Rgb kIconEdge{90, 90, 90};

// The paper runs from the roll to the right border between these rows (the last one exclusive).
constexpr int kPaperTop = 13, kPaperBottom = 48;
// Column ranges are half-open: the roll covers columns 3 to 28, the head 64 to 70 and the cutter
// 106 to 111.
constexpr int kRollLeft = 3, kRollRight = 29;
constexpr int kHeadLeft = 64, kHeadRight = 71;
constexpr int kCutterLeft = 106, kCutterRight = 112;
// A cut leaves a gap of background between these columns.
constexpr int kGapLeft = 113, kGapRight = 117;
// Where the text starts: right of the head, or right of the cutter once fed there.
constexpr int kTextAtHead = 73, kTextAtCutter = 120;
// This is the number of columns between neighbouring page breaks.
constexpr int kPageLength = 38;

void draw_roll(Raster& r) {
  // The centre is 15.5 and the radius 13. Brightness falls off with the square of the distance
  // from the centre: at x = 3, t is about -0.96 and light about 0.58, while the middle columns
  // stay near full brightness.
  const double centre = (kRollLeft + kRollRight - 1) / 2.0, radius = (kRollRight - kRollLeft) / 2.0;
  for (int x = kRollLeft; x < kRollRight; ++x) {
    const double t = (x - centre) / radius, light = 1.0 - 0.45 * t * t;
    const Rgb shade{static_cast<std::uint8_t>(kRollPaper.red * light),
                    static_cast<std::uint8_t>(kRollPaper.green * light),
                    static_cast<std::uint8_t>(kRollPaper.blue * light)};
    r.fill(x, kPaperTop, x + 1, kPaperBottom, shade);
  }
  // These are one-pixel edge rows along the top and bottom of the roll, matching those drawn on
  // the paper.
  r.fill(kRollLeft, kPaperTop, kRollRight, kPaperTop + 1, kPaperEdge);
  r.fill(kRollLeft, kPaperBottom - 1, kRollRight, kPaperBottom, kPaperEdge);
  // These stubs above and below the roll, columns 13 to 18, are the ends of the spindle.
  r.fill(13, kPaperTop - 4, 19, kPaperTop, kSpindle);
  r.fill(13, kPaperBottom, 19, kPaperBottom + 4, kSpindle);
}

void draw_paper(Raster& r) {
  r.fill(kRollRight, kPaperTop, kPictureWidth, kPaperBottom, kPaper);
  r.fill(kRollRight, kPaperTop, kPictureWidth, kPaperTop + 1, kPaperEdge);
  r.fill(kRollRight, kPaperBottom - 1, kPictureWidth, kPaperBottom, kPaperEdge);
}

// Printed lines run across the paper: a column of words every four pixels from `left` to the border.
void draw_text(Raster& r, int left, Rgb colour) {
  struct Word {
    int top, bottom;
  };
  static const std::array<std::vector<Word>, 5> kLines{{
      {{16, 23}, {25, 31}, {33, 44}},
      {{16, 27}, {29, 36}},
      {{16, 21}, {23, 34}, {36, 41}},
      {{16, 30}, {32, 43}},
      {{16, 24}, {26, 38}},
  }};
  // Columns are 2 pixels wide and 4 apart, and the loop stops when a full column no longer fits.
  // For a left of 73, the last column is at 181. The line index cycles through the five word
  // patterns, and every word lies within rows 16 to 43, inside the paper.
  for (int x = left, line = 0; x + 2 <= kPictureWidth; x += 4, ++line)
    for (const Word& word : kLines[static_cast<std::size_t>(line) % kLines.size()])
      r.fill(x, word.top, x + 2, word.bottom, colour);
}

// Dashed lines across the paper where pages meet, one page length apart from `left`.
void draw_page_breaks(Raster& r, int left) {
  // The first break falls two columns before `left`. From a text start of 73, draw_scene passes
  // 111, which gives breaks at 109 and 147; the next one, at 185, is past the border.
  for (int x = left - 2; x < kPictureWidth; x += kPageLength)
    for (int y = kPaperTop + 1; y < kPaperBottom - 1; y += 4) r.fill(x, y, x + 1, y + 2, kPageBreak);
}

void draw_head_and_cutter(Raster& r) {
  // The head and cutter span rows 10 to 50, beyond the paper's rows 13 to 47, so they stick out
  // above and below it.
  r.fill(kHeadLeft, 10, kHeadRight, 51, kHead);
  r.fill(kCutterLeft, 10, kCutterRight, 51, kCutter);
  r.fill(kCutterLeft, 10, kCutterLeft + 1, 51, kCutterEdge);
  r.fill(kCutterRight - 1, 10, kCutterRight, 51, kCutterEdge);
  // A small edge-coloured triangle in the cutter's top corner.
  r.fill_triangle({kCutterLeft, 10}, {kCutterRight - 1, 10}, {kCutterRight - 1, 16}, kCutterEdge);
}

void draw_cut(Raster& r) {
  // This paints background over the paper and any text in columns 113 to 116, between red edges at
  // columns 112 and 117.
  r.fill(kGapLeft, kPaperTop, kGapRight, kPaperBottom, kBackground);
  r.fill(kGapLeft - 1, kPaperTop, kGapLeft, kPaperBottom, kCutEdge);
  r.fill(kGapRight, kPaperTop, kGapRight + 1, kPaperBottom, kCutEdge);
}

void draw_feed_arrow(Raster& r) {
  const int middle = (kPaperTop + kPaperBottom) / 2;
  // With middle at 30, the shaft covers rows 29 to 31 from column 74 up to column 98. The head
  // then runs from column 98 to a point at 105, just short of the cutter.
  r.fill(kHeadRight + 3, middle - 1, kCutterLeft - 7, middle + 2, kFeedArrow);
  r.fill_triangle({kCutterLeft - 8, middle - 6}, {kCutterLeft - 8, middle + 6}, {kCutterLeft - 1, middle}, kFeedArrow);
}

// A triangle above the paper pointing at where the event happens.
void draw_marker(Raster& r, int x, Rgb colour) {
  // The triangle points down, with its tip at row 8, just above the head and cutter tops at row
  // 10.
  r.fill_triangle({x - 4, 1}, {x + 4, 1}, {x, 8}, colour);
}

void draw_page_icon(Raster& r, int left, int top) {
  r.fill(left, top, left + 8, top + 9, kIconEdge);
  r.fill(left + 1, top + 1, left + 7, top + 8, kPaper);
  r.fill(left + 2, top + 3, left + 6, top + 4, kIconEdge);
  r.fill(left + 2, top + 5, left + 5, top + 6, kIconEdge);
}

// One page for page events, a stack of two for document events.
void draw_unit_icon(Raster& r, Unit unit) {
  // For a document, the icon at 169,50 is drawn first and the one at 173,52 overlaps it. A page
  // gets only the second icon, and `either` gets none.
  if (unit == Unit::document) draw_page_icon(r, 169, 50);
  if (unit != Unit::either) draw_page_icon(r, 173, 52);
}

}  // namespace

Raster draw_scene(const Scene& scene) {
  Raster r(kPictureWidth, kPictureHeight, kBackground);
  draw_roll(r);
  draw_paper(r);
  const bool fed = scene.feed == Feed::to_cutter;
  // Text starts at column 120 when the paper has been fed to the cutter, and at 73 otherwise.
  const int text_left = fed ? kTextAtCutter : kTextAtHead;
  draw_text(r, text_left, scene.event == Event::end ? kCurrentText : kPreviousText);
  // Only page scenes show page breaks, the first one page length beyond the text start.
  if (scene.unit == Unit::page) draw_page_breaks(r, text_left + kPageLength);
  if (scene.cut == Cut::cut) draw_cut(r);
  draw_head_and_cutter(r);
  if (fed) draw_feed_arrow(r);
  // These work out to column 67 for the head and column 108 for the cutter.
  const int head_centre = (kHeadLeft + kHeadRight - 1) / 2, cutter_centre = (kCutterLeft + kCutterRight - 1) / 2;
  // Start events always point at the head. End events point at the cutter when the paper was fed
  // there, and at the head otherwise.
  if (scene.event == Event::start) {
    draw_marker(r, head_centre, kStartMarker);
  } else {
    draw_marker(r, fed ? cutter_centre : head_centre, kEndMarker);
  }
  draw_unit_icon(r, scene.unit);
  return r;
}

const std::vector<PaperPathPicture>& paper_path_pictures() {
  using enum Event;
  using enum Unit;
  // The resource numbers run consecutively from 136 to 149. `either` appears only in the two
  // pictures with neither feed nor cut, which take the place of separate document and page
  // versions.
  static const std::vector<PaperPathPicture> pictures{
      {136, "end_document_feed_cut.bmp", {end, document, Feed::to_cutter, Cut::cut}},
      {137, "end_document_feed_nocut.bmp", {end, document, Feed::to_cutter, Cut::none}},
      {138, "end_document_nofeed_cut.bmp", {end, document, Feed::none, Cut::cut}},
      {139, "end_nofeed_nocut.bmp", {end, either, Feed::none, Cut::none}},
      {140, "end_page_feed_cut.bmp", {end, page, Feed::to_cutter, Cut::cut}},
      {141, "end_page_feed_nocut.bmp", {end, page, Feed::to_cutter, Cut::none}},
      {142, "end_page_nofeed_cut.bmp", {end, page, Feed::none, Cut::cut}},
      {143, "start_document_feed_cut.bmp", {start, document, Feed::to_cutter, Cut::cut}},
      {144, "start_document_feed_nocut.bmp", {start, document, Feed::to_cutter, Cut::none}},
      {145, "start_document_nofeed_cut.bmp", {start, document, Feed::none, Cut::cut}},
      {146, "start_page_feed_cut.bmp", {start, page, Feed::to_cutter, Cut::cut}},
      {147, "start_page_feed_nocut.bmp", {start, page, Feed::to_cutter, Cut::none}},
      {148, "start_page_nofeed_cut.bmp", {start, page, Feed::none, Cut::cut}},
      {149, "start_nofeed_nocut.bmp", {start, either, Feed::none, Cut::none}},
  };
  return pictures;
}

}  // namespace vwin::paperpath
