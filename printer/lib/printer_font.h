// The printer's two resident fonts, rendered once from Debian's DejaVu Sans Mono with FreeType into
// one-bit cells of 12 x 24 (font A) and 9 x 17 dots (font B). Bytes 0x80..0xFF are code page 437.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "barcode_request.h"
#include "printer_model.h"

namespace vwin::printer {

struct GlyphCell {
  std::vector<std::uint8_t> ink;  // cell width * height, 1 where a dot is printed
};

class PrinterFont {
 public:
  FontCell cell() const { return cell_; }
  const GlyphCell& glyph(std::uint8_t byte) const { return glyphs_[byte]; }

  // The fonts, loaded on first use (thread-safe); nullptr with `error` set when no font can be loaded.
  static const PrinterFont* get(FontId id, std::string* error = nullptr);

 private:
  FontCell cell_{};
  std::array<GlyphCell, 256> glyphs_;
  friend struct FontLoader;
};

}  // namespace vwin::printer
