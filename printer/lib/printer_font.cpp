/*
 * Builds the printer's two bitmap fonts once per process. It asks fontconfig for a monospaced font
 * file, maps each of the 256 printer bytes to a Unicode character through code page 437, and
 * renders every character with FreeType into a one-bit cell of the font's fixed size. FontLoader
 * does all of this in its constructor, which runs on the first PrinterFont::get call. Later calls
 * only read the finished cells. When no font can be loaded, both fonts stay null and the error
 * text is kept for callers.
 */
#include "printer_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <iconv.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

namespace vwin::printer {
namespace {

// Returns the file of the best match for the named pattern after config and default substitution.
// Returns an empty string when the pattern cannot be parsed or nothing matches.
std::string monospaced_font_file() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book"));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  // The string points into match's storage, so it is copied into file before match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  return file;
}

// The Unicode character of each byte of code page 437.
std::array<char32_t, 256> code_page_437() {
  // Starts as an identity table, so bytes below 0x80 and any byte iconv cannot convert map to
  // themselves.
  std::array<char32_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<char32_t>(i);
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int i = 0x80; i < 256; ++i) {
    char in = static_cast<char>(i);
    char out[4];
    char* in_ptr = &in;
    char* out_ptr = out;
    std::size_t in_left = 1, out_left = 4;
    // out_left == 0 accepts only a conversion that filled exactly four bytes, which is one UTF-32
    // code point.
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) && out_left == 0) {
      // Assembles the little-endian code point from the low three bytes, which are enough for any
      // Unicode value; out {0x34,0x12,0x01,0x00} gives 0x11234.
      table[static_cast<std::size_t>(i)] =
          static_cast<char32_t>(static_cast<std::uint8_t>(out[0]) | static_cast<std::uint8_t>(out[1]) << 8 |
                                static_cast<std::uint8_t>(out[2]) << 16);
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

struct FontLoader {
  // Index 0 holds font A and index 1 holds font B, matching the lookup in get.
  std::unique_ptr<PrinterFont> fonts[2];
  std::string error;

  FontLoader() {
    const std::string file = monospaced_font_file();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
      error = "no monospaced font found (DejaVu Sans Mono, Debian package fonts-dejavu-core)";
      if (library) FT_Done_FreeType(library);
      return;
    }
    const auto table = code_page_437();
    // Pixel sizes at which the font's advance and height fit the printer's cells.
    fonts[0] = render(face, kFontA, 20, table);
    fonts[1] = render(face, kFontB, 14, table);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }

  static std::unique_ptr<PrinterFont> render(FT_Face face, FontCell cell, int pixels,
                                             const std::array<char32_t, 256>& table) {
    auto font = std::make_unique<PrinterFont>();
    font->cell_ = cell;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    // Size metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels; the descender
    // is negative, so it is negated into a positive depth.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    // Centres the ascender-plus-descender span vertically in the cell; with ascender 16 and
    // descender 4 in a 24-dot cell, the baseline is 16 + (24 - 16 - 4) / 2 = 18.
    const int baseline = ascender + (cell.height - ascender - descender) / 2;
    for (int byte = 0; byte < 256; ++byte) {
      GlyphCell& glyph = font->glyphs_[static_cast<std::size_t>(byte)];
      // Every cell is cleared first, so control bytes and characters that fail to load print as
      // blank cells.
      glyph.ink.assign(static_cast<std::size_t>(cell.width * cell.height), 0);
      if (byte < 0x20) continue;
      if (FT_Load_Char(face, table[static_cast<std::size_t>(byte)], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      // Centres the glyph's advance in the cell: an 11-dot advance in a 12-dot cell shifts it by
      // (12 - 11) / 2 = 0, and a 9-dot advance shifts it by 1.
      const int left = face->glyph->bitmap_left + (cell.width - static_cast<int>(face->glyph->advance.x >> 6)) / 2;
      const int top = baseline - face->glyph->bitmap_top;
      for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) {
          // A mono bitmap packs 8 pixels per byte with the leftmost pixel in the high bit, and
          // pitch is the byte length of a row.
          if (!(bits[c / 8] & (0x80 >> (c % 8)))) continue;
          const int x = left + static_cast<int>(c);
          const int y = top + static_cast<int>(r);
          // Dots that fall outside the cell are dropped, so oversized glyphs are clipped rather
          // than written past the cell's ink.
          if (x >= 0 && y >= 0 && x < cell.width && y < cell.height) {
            glyph.ink[static_cast<std::size_t>(y * cell.width + x)] = 1;
          }
        }
      }
    }
    return font;
  }
};

const PrinterFont* PrinterFont::get(FontId id, std::string* error) {
  // A function-local static is initialised once, and its first initialisation is thread-safe; so
  // the fonts are rendered only on the first call.
  static const FontLoader loader;
  const PrinterFont* font = loader.fonts[id == FontId::a ? 0 : 1].get();
  // Both fonts are null together only when the face could not be opened, which is the case where
  // loader.error is set.
  if (!font && error) *error = loader.error;
  return font;
}

}  // namespace vwin::printer
