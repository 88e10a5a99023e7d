/*
 * Builds the process-wide list of installed TrueType faces. Fontconfig lists the TrueType files,
 * FreeType opens each one, and its naming and OS/2 tables are read into a CatalogFace; the results
 * are then sorted and kept for the life of the process. The whole build runs under the font engine
 * lock, which open_face takes again on the same thread. sfnt_names, english_name and charsets_of
 * serve describe here and are also offered to callers that hold an open face.
 */
#include "gdi/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

#include "base/base.h"

namespace vwin::gdi {
namespace {

constexpr LANGID kUsEnglish = 0x0409;

// One code page bit with the character set and script name it maps to. The table's order is the
// order in which charsets_of reports sets, and charset_script returns the first match it finds.
struct CodePageBit {
  int bit;  // 0..63 over ulCodePageRange1 and ulCodePageRange2
  BYTE charset;
  const char16_t* script;
};

constexpr CodePageBit kCodePageBits[] = {
    {0, ANSI_CHARSET, u"Western"},          {1, EASTEUROPE_CHARSET, u"Central European"},
    {2, RUSSIAN_CHARSET, u"Cyrillic"},      {3, GREEK_CHARSET, u"Greek"},
    {4, TURKISH_CHARSET, u"Turkish"},       {5, HEBREW_CHARSET, u"Hebrew"},
    {6, ARABIC_CHARSET, u"Arabic"},         {7, BALTIC_CHARSET, u"Baltic"},
    {8, VIETNAMESE_CHARSET, u"Vietnamese"}, {16, THAI_CHARSET, u"Thai"},
    {17, SHIFTJIS_CHARSET, u"Japanese"},    {18, GB2312_CHARSET, u"CHINESE_GB2312"},
    {19, HANGUL_CHARSET, u"Hangul"},        {20, CHINESEBIG5_CHARSET, u"CHINESE_BIG5"},
    {21, JOHAB_CHARSET, u"Johab"},          {31, SYMBOL_CHARSET, u"Symbol"},
    {63, OEM_CHARSET, u"OEM/DOS"},
};

// Reads big-endian 16-bit units two bytes at a time; an odd trailing byte is dropped, so a 5-byte
// string yields two units.
std::u16string decode_utf16be(const FT_Byte* bytes, FT_UInt length) {
  std::u16string text;
  for (FT_UInt i = 0; i + 1 < length; i += 2) text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
  return text;
}

BYTE family_kind_of(const TT_OS2* os2, bool fixed_pitch) {
  if (fixed_pitch) return FF_MODERN;
  if (!os2) return FF_SWISS;
  // The class is in the high byte, so 0x0A05 gives 10 and FF_SCRIPT; any class not tested here,
  // such as 0 or 6, gives FF_SWISS. A fixed-pitch face is FF_MODERN whatever its class.
  const int family_class = os2->sFamilyClass >> 8;
  if ((family_class >= 1 && family_class <= 5) || family_class == 7) return FF_ROMAN;
  if (family_class == 10) return FF_SCRIPT;
  if (family_class == 12) return FF_DECORATIVE;
  return FF_SWISS;
}

std::vector<FaceFile> truetype_files() {
  std::vector<FaceFile> files;
  // When fontconfig cannot start, the list is empty and the catalog has no faces.
  if (!FcInit()) return files;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    // A face with no index keeps 0, the first face in the file.
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    if (index >> 16) continue;  // named instances of variable fonts
    files.push_back(FaceFile{reinterpret_cast<const char*>(file), index});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files;
}

std::optional<CatalogFace> describe(const FaceFile& file) {
  const FacePtr face = open_face(file);
  // Files FreeType cannot open and non-SFNT faces are left out of the catalog, as are faces with
  // no family name.
  if (!face || !FT_IS_SFNT(face.get())) return std::nullopt;
  CatalogFace entry;
  entry.file = file;
  entry.families = sfnt_names(face.get(), TT_NAME_ID_FONT_FAMILY);
  entry.family = english_name(entry.families);
  if (entry.family.empty()) return std::nullopt;
  entry.style = english_name(sfnt_names(face.get(), TT_NAME_ID_FONT_SUBFAMILY));
  entry.full_name = english_name(sfnt_names(face.get(), TT_NAME_ID_FULL_NAME));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
  entry.fixed_pitch = FT_IS_FIXED_WIDTH(face.get());
  // Without an OS/2 table the weight comes only from FreeType's bold flag, giving FW_BOLD or
  // FW_NORMAL.
  entry.weight = os2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
  entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  entry.family_kind = family_kind_of(os2, entry.fixed_pitch);
  entry.charsets = charsets_of(face.get());
  entry.units_per_em = face->units_per_EM;
  if (os2) {
    entry.signature =
        FONTSIGNATURE{{static_cast<DWORD>(os2->ulUnicodeRange1), static_cast<DWORD>(os2->ulUnicodeRange2),
                       static_cast<DWORD>(os2->ulUnicodeRange3), static_cast<DWORD>(os2->ulUnicodeRange4)},
                      {static_cast<DWORD>(os2->ulCodePageRange1), static_cast<DWORD>(os2->ulCodePageRange2)}};
    // Without OS/2 the cell height is the ascender minus FreeType's negative descender, e.g. 1854
    // - (-434) = 2288 units.
    entry.cell_height_units = os2->usWinAscent + os2->usWinDescent;
    // A negative xAvgCharWidth is clamped to 0 before the unsigned cast.
    entry.average_width_units = static_cast<UINT>(std::max<int>(0, os2->xAvgCharWidth));
  } else {
    entry.cell_height_units = static_cast<UINT>(face->ascender - face->descender);
  }
  return entry;
}

std::vector<CatalogFace> build_catalog() {
  auto lock = lock_font_engine();
  std::vector<CatalogFace> faces;
  for (const auto& file : truetype_files()) {
    if (auto entry = describe(file)) faces.push_back(std::move(*entry));
  }
  // Family order ignores case; ties go to weight, then italic, then file path and index, so the
  // order does not depend on the order fontconfig lists files in.
  std::sort(faces.begin(), faces.end(), [](const CatalogFace& a, const CatalogFace& b) {
    const int order = icompare(a.family, b.family);
    if (order != 0) return order < 0;
    return std::tie(a.weight, a.italic, a.file.path, a.file.index) <
           std::tie(b.weight, b.italic, b.file.path, b.file.index);
  });
  return faces;
}

}  // namespace

std::vector<LocalizedName> sfnt_names(FT_Face face, unsigned name_id) {
  std::vector<LocalizedName> names;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name{};
    // Records FreeType fails to read and records with another name ID are skipped; one face may
    // yield several names, one per language record.
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != name_id) continue;
    // Microsoft Unicode records keep their LANGID and are decoded as UTF-16BE; the Mac Roman
    // English record gets language 0, and each of its bytes becomes one UTF-16 unit.
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
      names.push_back(
          LocalizedName{static_cast<LANGID>(name.language_id), decode_utf16be(name.string, name.string_len)});
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
               name.language_id == TT_MAC_LANGID_ENGLISH) {
      names.push_back(LocalizedName{0, std::u16string(name.string, name.string + name.string_len)});
    }
  }
  return names;
}

// Prefers US English, then a Mac record (language 0), then whatever comes first; an empty list
// gives an empty string, which describe takes as no family.
std::u16string english_name(const std::vector<LocalizedName>& names) {
  for (const auto& name : names) {
    if (name.language == kUsEnglish) return name.text;
  }
  for (const auto& name : names) {
    if (name.language == 0) return name.text;
  }
  return names.empty() ? std::u16string() : names.front().text;
}

std::vector<BYTE> charsets_of(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  std::vector<BYTE> charsets;
  // A face with no usable code page ranges is listed as ANSI_CHARSET only.
  if (!os2 || os2->version == 0 || (os2->ulCodePageRange1 == 0 && os2->ulCodePageRange2 == 0)) {
    charsets.push_back(ANSI_CHARSET);
    return charsets;
  }
  // The two 32-bit ranges are joined into one 64-bit mask with range 2 on top, matching the 0..63
  // bit numbers: ulCodePageRange1 = 0x3 sets bits 0 and 1 and yields ANSI then EASTEUROPE.
  const std::uint64_t ranges = (static_cast<std::uint64_t>(os2->ulCodePageRange2) << 32) | os2->ulCodePageRange1;
  for (const auto& bit : kCodePageBits) {
    if ((ranges >> bit.bit) & 1) charsets.push_back(bit.charset);
  }
  return charsets;
}

// A character set not in the table yields an empty name.
std::u16string charset_script(BYTE charset) {
  for (const auto& bit : kCodePageBits) {
    if (bit.charset == charset) return bit.script;
  }
  return u"";
}

const std::vector<CatalogFace>& font_catalog() {
  // Built on the first call, with static initialisation making any concurrent first callers wait;
  // the vector is never freed.
  static const auto* catalog = new std::vector<CatalogFace>(build_catalog());
  return *catalog;
}

// Only an exact LANGID match counts; with none, the result is the family english_name chose.
std::u16string family_name_for(const CatalogFace& face, LANGID language) {
  for (const auto& name : face.families) {
    if (name.language == language) return name.text;
  }
  return face.family;
}

// Matches any of the face's localized family names, ignoring case.
bool face_has_family(const CatalogFace& face, std::u16string_view family) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [&](const LocalizedName& name) { return iequals(name.text, family); });
}

}  // namespace vwin::gdi
