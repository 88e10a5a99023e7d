/*
 * Draws a job's operations onto a receipt picture the width of the paper. A Painter keeps the
 * print position y_, and each text line, barcode and logo first reserves its rows. Reserving grows
 * the picture and stops drawing once the length limit is hit. Cuts are only recorded during
 * drawing. finish computes the paper's final length, paints each recorded cut as a torn band and
 * crops the picture. render checks that the fonts load, then dispatches every operation to the
 * matching Painter method in order.
 */
#include "renderer.h"

#include <algorithm>

#include "barcode_drawing.h"
#include "printer_font.h"
#include "printer_model.h"

namespace vwin::printer {
namespace {

constexpr int kTopMargin = 16;
constexpr int kBottomMargin = 24;
// Gray level painted into the cut band, lighter than printed ink at 0 and darker than blank paper.
constexpr std::uint8_t kTable = 150;  // what shows through a cut

// The element string of a GS1 DataBar symbol as its HRI shows it, for the kinds zint gives no text for.
std::string databar_hri(const BarcodeRequest& request) {
  // Content that starts with '[' is taken as bracketed application identifiers; other content gets
  // "(01)" prepended. So "[01]123[10]AB" becomes "(01)123(10)AB".
  std::string text = request.content.front() == '[' ? request.content : "(01)" + request.content;
  std::replace(text.begin(), text.end(), '[', '(');
  std::replace(text.begin(), text.end(), ']', ')');
  return text;
}

struct Cut {
  int y;
  CutKind kind;
};

class Painter {
 public:
  // Starts 1024 rows tall; reserve and ensure_height grow it as drawing proceeds.
  Painter() : picture_(kPaperWidth, 1024) {}

  void line(const LineOp& op);
  void symbol(const BarcodeOp& op);
  void logo(const LogoOp& op);
  // The feed is clamped at kPaperEnd, so y_ never passes the picture's length limit.
  void feed(int dots) { y_ = std::min(y_ + dots, kPaperEnd); }
  // The cut is placed op.above dots over the print position, clamped at the top of the picture.
  void cut(const CutOp& op) { cuts_.push_back({std::max(0, y_ - op.above), op.kind}); }
  Receipt finish(bool last_op_was_cut);

 private:
  int aligned_x(Align align, int width) const {
    // kPrintLeft is (567 - 512) / 2 = 27, so a centred 100-dot item starts at 27 + (512 - 100) / 2
    // = 233.
    if (align == Align::center) return kPrintLeft + (kPrintWidth - width) / 2;
    if (align == Align::right) return kPrintLeft + kPrintWidth - width;
    return kPrintLeft;
  }
  // Makes room for `rows` rows at the print position; false once the picture's length limit is reached.
  bool reserve(int rows) {
    if (y_ + rows > kPaperEnd) {
      // The note is added only on the first refusal; later refusals just return false.
      if (!full_) notes_.push_back("the receipt picture ends at its length limit; the rest is not drawn");
      full_ = true;
      return false;
    }
    picture_.ensure_height(y_ + rows);
    // ink_bottom_ records the lowest reserved row, which finish uses to decide whether anything
    // was drawn below the last cut.
    ink_bottom_ = std::max(ink_bottom_, y_ + rows);
    return true;
  }
  void character(const PrinterFont& font, std::uint8_t byte, const TextStyle& style, int x, int y);
  void text(std::string_view text, FontId font_id, int x, int y);
  void torn_edge(const Cut& cut);

  GrayBitmap picture_;
  static constexpr int kPaperEnd = kTopMargin + kMaxPaperLength;
  int y_ = kTopMargin;
  bool full_ = false;
  int ink_bottom_ = 0;
  std::vector<Cut> cuts_;
  std::vector<PlacedSymbol> symbols_;
  std::vector<std::string> notes_;
};

void Painter::character(const PrinterFont& font, std::uint8_t byte, const TextStyle& style, int x, int y) {
  const FontCell cell = font.cell();
  const GlyphCell& glyph = font.glyph(byte);
  const int sx = style.width_scale, sy = style.height_scale;
  for (int r = 0; r < cell.height; ++r) {
    for (int c = 0; c < cell.width; ++c) {
      bool dot = glyph.ink[static_cast<std::size_t>(r * cell.width + c)] != 0;
      // Bold ORs in the dot to the left, so every stroke widens by one dot to the right.
      if (style.bold && c > 0) dot = dot || glyph.ink[static_cast<std::size_t>(r * cell.width + c - 1)] != 0;
      if (style.underline > 0 && r >= cell.height - style.underline) dot = true;
      // Reverse inverts after underline, so in reverse the underline rows come out white.
      if (style.reverse) dot = !dot;
      if (!dot) continue;
      // Each cell dot becomes an sx by sy block; columns beyond the picture's width are dropped.
      for (int dy = 0; dy < sy; ++dy) {
        std::uint8_t* row = picture_.row(y + r * sy + dy);
        for (int dx = 0; dx < sx; ++dx) {
          const int px = x + c * sx + dx;
          if (px >= 0 && px < picture_.width) row[px] = 0;
        }
      }
    }
  }
}

void Painter::line(const LineOp& op) {
  int width = 0, height = 0;
  for (const auto& run : op.runs) {
    const FontCell cell = run.style.font == FontId::a ? kFontA : kFontB;
    // Width and height come from the font constants, so the line can be reserved and aligned
    // before any font is fetched.
    width += static_cast<int>(run.bytes.size()) * cell.width * run.style.width_scale;
    height = std::max(height, cell.height * run.style.height_scale);
  }
  // Only max(height, spacing) rows are reserved, yet y_ later advances by the spacing alone, so a
  // line taller than its spacing reaches into the next line's rows.
  if (!reserve(std::max(height, op.spacing))) return;
  int x = aligned_x(op.align, width);
  for (const auto& run : op.runs) {
    const PrinterFont* font = PrinterFont::get(run.style.font);
    if (!font) break;
    const FontCell cell = font->cell();
    // Aligns the bottoms of mixed runs: beside a double-height font A run (48 dots), a font B run
    // (17 dots) starts 48 - 17 = 31 dots lower.
    const int top = y_ + height - cell.height * run.style.height_scale;  // characters stand on one base line
    for (char c : run.bytes) {
      character(*font, static_cast<std::uint8_t>(c), run.style, x, top);
      x += cell.width * run.style.width_scale;
    }
  }
  y_ += op.spacing;
}

void Painter::text(std::string_view text, FontId font_id, int x, int y) {
  const PrinterFont* font = PrinterFont::get(font_id);
  if (!font) return;
  TextStyle style;
  style.font = font_id;
  for (char c : text) {
    character(*font, static_cast<std::uint8_t>(c), style, x, y);
    x += font->cell().width;
  }
}

void Painter::symbol(const BarcodeOp& op) {
  const BarcodeRequest& request = op.request;
  SymbolPicture drawn = draw_symbol(request);
  const std::string name = symbology_name(request.symbology);
  // A symbol that failed to draw, or that is too wide, adds a note and reserves no rows.
  if (!drawn.ok) {
    notes_.push_back(name + " \"" + request.content + "\" not printed: " + drawn.note);
    return;
  }
  if (!drawn.note.empty()) notes_.push_back(name + ": " + drawn.note);
  if (drawn.picture.width > kPrintWidth) {
    notes_.push_back(name + " \"" + request.content + "\" not printed: " + std::to_string(drawn.picture.width) +
                     " dots wide, wider than the print area");
    return;
  }
  // HRI: above, below or both for the general symbologies; below for GS1 DataBar unless it says none.
  const bool databar =
      request.symbology >= Symbology::databar_omni && request.symbology <= Symbology::databar_expanded_stacked;
  const bool two_d = request.symbology >= Symbology::pdf417;
  const bool above = !databar && !two_d && (request.hri == HriPosition::above || request.hri == HriPosition::both);
  // For DataBar, an hri setting of 1 or 2 puts the text below the symbol, and any other value
  // prints none.
  const bool below = databar ? (request.databar.hri == 1 || request.databar.hri == 2)
                             : !two_d && (request.hri == HriPosition::below || request.hri == HriPosition::both);
  const FontId hri_font = databar ? FontId::a : request.hri_font;
  if (databar && drawn.hri.empty()) drawn.hri = databar_hri(request);
  const FontCell cell = hri_font == FontId::a ? kFontA : kFontB;
  const int hri_width = static_cast<int>(drawn.hri.size()) * cell.width;
  const int total = drawn.picture.height + (above ? cell.height : 0) + (below ? cell.height : 0);
  if (!reserve(total)) return;
  const int x = aligned_x(op.align, drawn.picture.width);
  // Centred under the symbol, kept inside the print area when the text is the wider.
  const int hri_x = std::clamp(x + (drawn.picture.width - hri_width) / 2, kPrintLeft,
                               std::max(kPrintLeft, kPrintLeft + kPrintWidth - hri_width));
  if (above) {
    text(drawn.hri, hri_font, hri_x, y_);
    y_ += cell.height;
  }
  for (int r = 0; r < drawn.picture.height; ++r) {
    const std::uint8_t* source = drawn.picture.row(r);
    std::uint8_t* target = picture_.row(y_ + r) + x;
    // Takes the darker of the existing and the symbol pixels, so the bars never lighten what is
    // already drawn.
    for (int c = 0; c < drawn.picture.width; ++c) target[c] = std::min(target[c], source[c]);
  }
  // Records the bars' own position and size, excluding any HRI text above or below them.
  symbols_.push_back({request.symbology, request.content, x, y_, drawn.picture.width, drawn.picture.height});
  y_ += drawn.picture.height;
  if (below) {
    text(drawn.hri, hri_font, hri_x, y_);
    y_ += cell.height;
  }
}

void Painter::logo(const LogoOp& op) {
  const Logo& logo = *op.logo;
  // Scaled logos wider than the print area are cut at its right edge rather than shrunk.
  const int width = std::min(logo.width * op.width_scale, kPrintWidth);
  const int height = logo.height * op.height_scale;
  if (!reserve(height)) return;
  const int x = aligned_x(op.align, width);
  for (int r = 0; r < height; ++r) {
    // Integer division repeats each source row height_scale times and each source column
    // width_scale times.
    const std::uint8_t* source = logo.darkness.data() + static_cast<std::size_t>(r / op.height_scale) * logo.width;
    std::uint8_t* target = picture_.row(y_ + r) + x;
    for (int c = 0; c < width; ++c) {
      const int dark = source[c / op.width_scale];
      // Each darkness step darkens by 17 gray levels: darkness 15 gives 255 - 255 = 0, black, and
      // darkness 1 gives 238; 0 leaves the paper as it is.
      if (dark) target[c] = std::min<std::uint8_t>(target[c], static_cast<std::uint8_t>(255 - dark * 17));
    }
  }
  y_ += height;
}

// A cut as paper torn along a zigzag line; a partial cut leaves a bridge in the middle.
void Painter::torn_edge(const Cut& cut) {
  constexpr int kHalfGap = 5;
  picture_.ensure_height(cut.y + kHalfGap + 4);
  const int bridge_left = kPaperWidth / 2 - 12, bridge_right = kPaperWidth / 2 + 12;
  for (int x = 0; x < kPaperWidth; ++x) {
    if (cut.kind == CutKind::partial && x >= bridge_left && x < bridge_right) continue;
    // The tooth height follows x modulo 12: 3 at x % 12 == 0 and 0 at x % 12 == 6, so the band's
    // half height swings between 2 and 5.
    const int tooth = std::abs((x % 12) - 6) / 2;  // 0..3
    // The band spans 11 rows where tooth is 0 and 5 rows where tooth is 3, centred on cut.y.
    for (int y = cut.y - kHalfGap + tooth; y <= cut.y + kHalfGap - tooth; ++y) {
      if (y >= 0 && y < picture_.height) picture_.row(y)[x] = kTable;
    }
  }
}

Receipt Painter::finish(bool last_op_was_cut) {
  int height = std::max(y_, ink_bottom_) + kBottomMargin;
  // When the job ends with a cut and no ink lies below it, the paper ends 6 rows under the cut,
  // one row past the band's lower reach of 5. Otherwise a 24-dot bottom margin follows the lowest
  // ink or print position.
  if (last_op_was_cut && !cuts_.empty() && ink_bottom_ <= cuts_.back().y) {
    height = cuts_.back().y + 6;  // the paper ends at the tear
  }
  picture_.ensure_height(height);
  // Cuts are painted after the height is settled and before cropping, so bands past the final
  // length are removed.
  for (const Cut& cut : cuts_) torn_edge(cut);
  picture_.crop(height);
  return {std::move(picture_), std::move(symbols_), std::move(notes_)};
}

}  // namespace

Receipt render(const PrintJob& job) {
  Painter painter;
  std::string font_error;
  // Without fonts the job is not drawn at all; the result is an empty strip whose only note is the
  // font error.
  if (!PrinterFont::get(FontId::a, &font_error)) {
    Receipt receipt = painter.finish(false);
    receipt.notes.push_back(font_error);
    return receipt;
  }
  // Operations are drawn strictly in job order; an operation kind not listed here is passed over.
  for (const PrintOp& op : job.ops) {
    if (const auto* line = std::get_if<LineOp>(&op)) {
      painter.line(*line);
    } else if (const auto* feed = std::get_if<FeedOp>(&op)) {
      painter.feed(feed->dots);
    } else if (const auto* barcode = std::get_if<BarcodeOp>(&op)) {
      painter.symbol(*barcode);
    } else if (const auto* logo = std::get_if<LogoOp>(&op)) {
      painter.logo(*logo);
    } else if (const auto* cut = std::get_if<CutOp>(&op)) {
      painter.cut(*cut);
    }
  }
  // The last-op flag is what lets finish end the paper at the final tear.
  return painter.finish(!job.ops.empty() && std::holds_alternative<CutOp>(job.ops.back()));
}

}  // namespace vwin::printer
