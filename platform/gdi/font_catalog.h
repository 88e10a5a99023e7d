// The TrueType faces installed on this computer, as the font enumeration lists them: legacy family
// names (by language), style, weight, pitch and the character sets each face covers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/font_engine.h"
#include "wingdi.h"

namespace vwin::gdi {

struct LocalizedName {
  LANGID language;
  std::u16string text;
};

struct CatalogFace {
  FaceFile file;
  std::vector<LocalizedName> families;  // name 1 of the naming table, Windows platform
  std::u16string family;                // the US English family name (or the first one)
  std::u16string style;                 // name 2
  std::u16string full_name;             // name 4
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixed_pitch = false;
  BYTE family_kind = FF_SWISS;  // FF_ROMAN, FF_SWISS, FF_MODERN, FF_SCRIPT or FF_DECORATIVE
  FONTSIGNATURE signature{};
  std::vector<BYTE> charsets;
  UINT units_per_em = 2048;
  UINT cell_height_units = 0;
  UINT average_width_units = 0;
};

// Sorted by family name without case, then weight and italic. Built once per process.
const std::vector<CatalogFace>& font_catalog();
// The family name shown for a machine language: that language's name when the font has one, else English.
std::u16string family_name_for(const CatalogFace& face, LANGID language);
bool face_has_family(const CatalogFace& face, std::u16string_view family);
// The script name of a character set ("Western", "CHINESE_GB2312", ...).
std::u16string charset_script(BYTE charset);

// The character sets a face covers, from the code page ranges of its OS/2 table.
std::vector<BYTE> charsets_of(FT_Face face);
// Legacy family (1), style (2) or full name (4) from the naming table, in all languages present.
std::vector<LocalizedName> sfnt_names(FT_Face face, unsigned name_id);
std::u16string english_name(const std::vector<LocalizedName>& names);

}  // namespace vwin::gdi
