/*
 * Lays UTF-16 text out as a row of glyphs by adding each glyph's advance, or the caller's spacing
 * entries, to a running pen position. unit_x gets one entry per UTF-16 unit plus a final one, so a
 * surrogate pair records the same position twice and the last entry equals the width.
 */
#include "gdi/text_layout.h"

namespace vwin::gdi {
namespace {

bool high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

TextRun layout_text(RealizedFont& font, std::u16string_view text, const INT* spacing) {
  TextRun run;
  run.unit_x.reserve(text.size() + 1);
  int x = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    run.unit_x.push_back(x);
    const bool pair = high_surrogate(text[i]) && i + 1 < text.size() && low_surrogate(text[i + 1]);
    if (pair) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      run.unit_x.push_back(x);
    } else if (high_surrogate(text[i]) || low_surrogate(text[i])) {
      c = 0xFFFD;
    }
    const auto glyph = font.glyph(c);
    run.glyphs.push_back(PlacedGlyph{glyph, x});
    if (!spacing) {
      x += glyph.advance;
    } else {
      x += spacing[i];
      if (pair) x += spacing[i + 1];
    }
    if (pair) ++i;
  }
  run.unit_x.push_back(x);
  run.width = x;
  return run;
}

}  // namespace vwin::gdi
