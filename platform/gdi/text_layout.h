// Text laid out in a realised font: one glyph per character, placed along the baseline by whole-pixel
// advances (or by the spacing the caller gives, as ExtTextOut's lpDx does).
#pragma once

#include <string_view>
#include <vector>

#include "gdi/realized_font.h"

namespace vwin::gdi {

struct PlacedGlyph {
  RealizedFont::Glyph glyph;
  int x = 0;  // pen position along the baseline, from the start of the text
};

struct TextRun {
  std::vector<PlacedGlyph> glyphs;
  std::vector<int> unit_x;  // pen position before each UTF-16 unit, and after the last one
  int width = 0;
};

// Surrogate pairs make one glyph; a lone surrogate shows as U+FFFD. The engine lock must be held.
TextRun layout_text(RealizedFont& font, std::u16string_view text, const INT* spacing = nullptr);

}  // namespace vwin::gdi
