// DrawText's line building: "&" prefixes taken out (the character after one is underlined, "&&" is an
// ampersand), paragraphs split at line breaks, greedy word wrapping at spaces, and end ellipses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/realized_font.h"

namespace vwin::gdi {

struct TextLine {
  std::u16string text;
  int underline = -1;  // index of the prefixed character, or -1
  int width = 0;
};

struct LineOptions {
  bool prefixes = true;        // not DT_NOPREFIX
  bool show_underline = true;  // not DT_HIDEPREFIX
  bool single_line = false;    // DT_SINGLELINE: line breaks do not break
  bool word_break = false;     // DT_WORDBREAK
  bool ellipsis = false;       // DT_END_ELLIPSIS (and the other ellipses): shorten lines that do not fit
  int max_width = 0;           // the rectangle's width
};

// The engine lock must be held.
std::vector<TextLine> build_lines(RealizedFont& font, std::u16string_view text, const LineOptions& options);

}  // namespace vwin::gdi
