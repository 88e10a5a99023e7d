/*
 * Builds RealizedFont objects from LOGFONTs. realize() first looks in a process-wide cache of weak
 * references keyed by the LOGFONT's bytes; on a miss it matches a face file and opens it. open()
 * works out the pixel em size and horizontal stretch, decides on synthetic bold and italic, sizes
 * the FreeType face and fills the text metrics. glyph() maps a character to a face and glyph
 * index, falling back to other faces, and caches the result with its advance. render() then loads
 * that glyph under slant, rotation and a subpixel offset and copies the bitmap into a coverage
 * buffer.
 */
#include "gdi/realized_font.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/base.h"
#include "gdi/font.h"
#include "gdi/font_catalog.h"
#include "gdi/font_request.h"

namespace vwin::gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr FT_Fixed kItalicSlant = 0x0366A;  // about 12 degrees

// Face metrics in font units. Ascent and descent come from the OS/2 table when it is present, else
// from FreeType. line_gap_excess is the hhea line gap minus how far the OS/2 box exceeds the hhea
// box, and it stays 0 without an hhea table.
struct FaceUnits {
  double per_em, ascent, descent, average_width, line_gap_excess, weight;
};

FaceUnits units_of(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  FaceUnits u{};
  u.per_em = face->units_per_EM ? face->units_per_EM : 2048;
  u.ascent = os2 ? os2->usWinAscent : face->ascender;
  u.descent = os2 ? os2->usWinDescent : -face->descender;
  // A face that reports no positive vertical extent gets an 80/20 split of the em, so later
  // divisions by ascent + descent stay positive.
  if (u.ascent + u.descent <= 0) u.ascent = u.per_em * 0.8, u.descent = u.per_em * 0.2;
  u.average_width = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : u.per_em / 2;
  if (hhea) {
    u.line_gap_excess = hhea->Line_Gap - ((u.ascent + u.descent) - (hhea->Ascender - hhea->Descender));
  }
  u.weight = os2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
  return u;
}

BYTE charset_of_code_page(UINT code_page) {
  switch (code_page) {
    case 936:
      return GB2312_CHARSET;
    case 950:
      return CHINESEBIG5_CHARSET;
    case 932:
      return SHIFTJIS_CHARSET;
    case 949:
      return HANGUL_CHARSET;
    case 1250:
      return EASTEUROPE_CHARSET;
    case 1251:
      return RUSSIAN_CHARSET;
    case 1253:
      return GREEK_CHARSET;
    case 1254:
      return TURKISH_CHARSET;
    default:
      // Any code page not listed here maps to ANSI_CHARSET.
      return ANSI_CHARSET;
  }
}

// LOGFONTs that differ only after the face name's terminator are the same font.
std::string cache_key(LOGFONTW log) {
  const std::size_t length = face_name_of(log).size();
  // The key is the raw struct bytes, so every other field must match byte for byte. Zeroing after
  // the name's terminator stops leftover characters from splitting the cache.
  std::fill(log.lfFaceName + length, log.lfFaceName + LF_FACESIZE, u'\0');
  return std::string(reinterpret_cast<const char*>(&log), sizeof(log));
}

FT_Fixed fixed(double value) {
  return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

}  // namespace

std::shared_ptr<RealizedFont> RealizedFont::realize(const LOGFONTW& log) {
  auto lock = lock_font_engine();
  // The map is never freed, so it stays usable however static destruction is ordered. It holds
  // weak_ptrs, so a font is released when its last user drops it.
  static auto* cache = new std::map<std::string, std::weak_ptr<RealizedFont>>;
  const std::string key = cache_key(log);
  if (const auto it = cache->find(key); it != cache->end()) {
    // An expired entry falls through and is replaced below.
    if (auto found = it->second.lock()) return found;
  }
  std::shared_ptr<RealizedFont> font(new RealizedFont(log));
  const auto file = match_face(face_request_for(log));
  // A failed match or open returns nullptr without caching anything, so a later call tries again.
  if (!file || !font->open(*file)) return nullptr;
  // Expired entries are pruned on each insert, so dead fonts do not pile up in the map.
  std::erase_if(*cache, [](const auto& entry) { return entry.second.expired(); });
  (*cache)[key] = font;
  return font;
}

std::shared_ptr<RealizedFont> RealizedFont::realize_face(const LOGFONTW& log, const FaceFile& file) {
  auto lock = lock_font_engine();
  std::shared_ptr<RealizedFont> font(new RealizedFont(log));
  if (!font->open(file)) return nullptr;
  return font;
}

double RealizedFont::escapement_radians() const {
  // lfEscapement is in tenths of a degree: 900 is 90 degrees, or pi/2 radians.
  return log_.lfEscapement / 10.0 * std::numbers::pi / 180.0;
}

bool RealizedFont::open(const FaceFile& file) {
  primary_.face = open_face(file);
  if (!primary_.face) return false;
  FT_Face face = primary_.face.get();
  const FaceUnits u = units_of(face);
  if (log_.lfHeight < 0) {
    em_ = -static_cast<double>(log_.lfHeight);
  } else {
    const double cell = log_.lfHeight > 0 ? log_.lfHeight : kDefaultCellHeight;
    // Zero or positive lfHeight is a cell height (ascent + descent), scaled down to the em.
    // Example: cell 20 with per_em 2048, ascent 1854 and descent 434 gives 20 * 2048 / 2288, about
    // 17.9 pixels.
    em_ = cell * u.per_em / (u.ascent + u.descent);
  }
  // The stretch makes the average character width at this em equal lfWidth. Example: average width
  // 1000 units, per_em 2000 and em 20 give a natural width of 10, so lfWidth 15 gives 1.5.
  if (log_.lfWidth > 0) x_scale_ = log_.lfWidth / (u.average_width * em_ / u.per_em);
  // Bold is synthesised only when semibold or heavier is asked for and the face is lighter than
  // semibold.
  primary_.synthetic_bold = log_.lfWeight >= FW_SEMIBOLD && u.weight < FW_SEMIBOLD;
  primary_.synthetic_italic = log_.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  set_size(primary_);
  face_name_ = english_name(sfnt_names(face, TT_NAME_ID_FONT_FAMILY));
  // The English family name from the name table is preferred, with FreeType's family name as the
  // fallback.
  if (face_name_.empty() && face->family_name) face_name_ = to_utf16(face->family_name);
  compute_metrics();
  return true;
}

void RealizedFont::compute_metrics() {
  FT_Face face = primary_.face.get();
  const FaceUnits u = units_of(face);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double scale = em_ / u.per_em;
  TEXTMETRICW& tm = metrics_;
  tm.tmAscent = std::lround(u.ascent * scale);
  const LONG cell = log_.lfHeight > 0 ? log_.lfHeight : (log_.lfHeight == 0 ? kDefaultCellHeight : 0);
  // For a cell height, the descent is whatever remains after the rounded ascent, so tmHeight is
  // exactly the requested cell. Negative heights take the descent from the face.
  tm.tmDescent = cell > 0 ? cell - tm.tmAscent : std::lround(u.descent * scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // Internal leading is the part of the cell beyond the em. Cell 20 with em 17.9 (rounded to 18)
  // gives 2.
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - std::lround(em_));
  tm.tmExternalLeading = std::max<LONG>(0, std::lround(u.line_gap_excess * scale));
  tm.tmAveCharWidth = log_.lfWidth > 0 ? log_.lfWidth : std::lround(u.average_width * scale);
  // The maximum width comes from the face's bounding box, widened by the lfWidth stretch.
  tm.tmMaxCharWidth = std::lround((face->bbox.xMax - face->bbox.xMin) * scale * x_scale_);
  tm.tmWeight = primary_.synthetic_bold ? FW_BOLD : static_cast<LONG>(u.weight);
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = static_cast<WCHAR>(os2 ? os2->usFirstCharIndex : 0x20);
  tm.tmLastChar = static_cast<WCHAR>(os2 ? os2->usLastCharIndex : 0xFFFF);
  tm.tmDefaultChar = static_cast<WCHAR>(os2 && os2->version >= 2 && os2->usDefaultChar ? os2->usDefaultChar : 0x1F);
  tm.tmBreakChar = static_cast<WCHAR>(os2 && os2->version >= 2 && os2->usBreakChar ? os2->usBreakChar : 0x20);
  tm.tmItalic = log_.lfItalic ? 255 : 0;
  tm.tmUnderlined = log_.lfUnderline ? 255 : 0;
  tm.tmStruckOut = log_.lfStrikeOut ? 255 : 0;
  const bool fixed_pitch = FT_IS_FIXED_WIDTH(face);
  BYTE kind = FF_SWISS;
  if (fixed_pitch) {
    kind = FF_MODERN;
  } else if (os2 &&
             (((os2->sFamilyClass >> 8) >= 1 && (os2->sFamilyClass >> 8) <= 5) || (os2->sFamilyClass >> 8) == 7)) {
    kind = FF_ROMAN;
  }
  // In TEXTMETRIC, TMPF_FIXED_PITCH set means variable pitch, so it is added only for faces that
  // are not fixed-width.
  tm.tmPitchAndFamily = static_cast<BYTE>(kind | TMPF_VECTOR | TMPF_TRUETYPE | (fixed_pitch ? 0 : TMPF_FIXED_PITCH));
  // DEFAULT_CHARSET is resolved through the active code page; for example, 936 reports
  // GB2312_CHARSET.
  tm.tmCharSet = log_.lfCharSet == DEFAULT_CHARSET ? charset_of_code_page(active_code_page()) : log_.lfCharSet;
  line_thickness_ = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  // FreeType gives underline_position as negative below the baseline. Negating it gives the
  // downward offset, which is at least 1 pixel.
  underline_offset_ = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
  // The strikeout offset is negative, above the baseline. Without an OS/2 value, a third of the
  // ascent is used.
  strikeout_offset_ = os2 && os2->yStrikeoutPosition > 0
                          ? -static_cast<int>(std::lround(os2->yStrikeoutPosition * scale))
                          : -static_cast<int>(tm.tmAscent / 3);
}

void RealizedFont::set_size(SizedFace& face) const {
  // Sizes are in 26.6 fixed point at 72 dpi, so one point is one pixel. The width is the em
  // stretched by x_scale_.
  FT_Set_Char_Size(face.face.get(), std::lround(em_ * x_scale_ * 64), std::lround(em_ * 64), 72, 72);
}

SizedFace* RealizedFont::sized(const FaceFile& file) {
  const auto key = std::make_pair(file.path, file.index);
  // Each fallback file is opened and sized once per path and index and owned through a unique_ptr.
  // Glyph::face pointers into it stay valid while this font lives.
  if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second.get();
  auto face = std::make_unique<SizedFace>();
  face->face = open_face(file);
  if (!face->face) return nullptr;
  // Fallback faces copy the primary's synthetic flags, so substituted characters get the same
  // emboldening and slant.
  face->synthetic_bold = primary_.synthetic_bold;
  face->synthetic_italic = primary_.synthetic_italic;
  set_size(*face);
  return fallbacks_.emplace(key, std::move(face)).first->second.get();
}

FT_Int32 RealizedFont::load_flags() const {
  // Embedded bitmap strikes are skipped so outlines can be slanted, rotated and emboldened. The
  // hinting target follows the anti-aliasing choice.
  return FT_LOAD_NO_BITMAP | (antialiased() ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
}

namespace {

FT_Pos bold_strength(double em) {
  // Emboldening strength in 26.6 units: em / 24 pixels, and never less than 48 (0.75 pixel). Em 36
  // gives 96, which is 1.5 pixels.
  return std::max<FT_Pos>(48, std::lround(em * 64 / 24));
}

}  // namespace

int RealizedFont::advance_of(SizedFace& face, FT_UInt index) {
  // Clears any transform so the advance is measured unrotated.
  FT_Set_Transform(face.face.get(), nullptr, nullptr);
  if (FT_Load_Glyph(face.face.get(), index, load_flags()) != 0) return 0;
  // Adding 32 before shifting right by 6 rounds the 26.6 advance to the nearest pixel: 600 becomes
  // 9.
  int advance = static_cast<int>((face.face->glyph->advance.x + 32) >> 6);
  // Synthetic bold widens each advance by the emboldening strength, rounded the same way and at
  // least one pixel.
  if (face.synthetic_bold) advance += std::max(1, static_cast<int>((bold_strength(em_) + 32) >> 6));
  return advance;
}

RealizedFont::Glyph RealizedFont::glyph(char32_t c) {
  if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  SizedFace* face = &primary_;
  FT_UInt index = FT_Get_Char_Index(primary_.face.get(), c);
  // Characters below 0x20 never use fallback faces. They keep the primary face's index 0, its
  // missing glyph.
  if (index == 0 && c >= 0x20) {
    if (const auto file = fallback_face(c)) {
      if (SizedFace* fallback = sized(*file)) {
        // A fallback is used only if it really has the character; otherwise the primary's missing
        // glyph stays.
        if (const FT_UInt found = FT_Get_Char_Index(fallback->face.get(), c)) face = fallback, index = found;
      }
    }
  }
  const Glyph glyph{face, index, advance_of(*face, index)};
  // Results are cached per character, missing glyphs included, so the fallback search runs once
  // per character.
  glyphs_.emplace(c, glyph);
  return glyph;
}

GlyphCoverage RealizedFont::render(const Glyph& glyph, double x, double y) {
  FT_Face face = glyph.face->face.get();
  const double angle = escapement_radians();
  FT_Matrix matrix{fixed(1), glyph.face->synthetic_italic ? kItalicSlant : 0, 0, fixed(1)};
  FT_Matrix rotation{fixed(std::cos(angle)), fixed(-std::sin(angle)), fixed(std::sin(angle)), fixed(std::cos(angle))};
  // FT_Matrix_Multiply stores rotation * slant back into matrix, so a point is slanted first and
  // then rotated.
  FT_Matrix_Multiply(&rotation, &matrix);
  const double ix = std::floor(x), iy = std::floor(y);
  // The fractional part of the position becomes a 26.6 subpixel shift, and y is negated because
  // FreeType's y axis points up. Example: x = 10.25 gives ix = 10 and a delta x of 16.
  FT_Vector delta{std::lround((x - ix) * 64), -std::lround((y - iy) * 64)};
  FT_Set_Transform(face, &matrix, &delta);
  GlyphCoverage coverage;
  FT_GlyphSlot slot = face->glyph;
  bool ok = FT_Load_Glyph(face, glyph.index, load_flags()) == 0;
  if (ok && glyph.face->synthetic_bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_Embolden(&slot->outline, bold_strength(em_));
  }
  ok = ok && FT_Render_Glyph(slot, antialiased() ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
  // The transform is reset on failure too, so later loads from this face are untransformed.
  FT_Set_Transform(face, nullptr, nullptr);
  if (!ok) return coverage;
  const FT_Bitmap& bitmap = slot->bitmap;
  coverage.left = static_cast<int>(ix) + slot->bitmap_left;
  // bitmap_top is measured upwards from the origin, so it is subtracted from the device row.
  coverage.top = static_cast<int>(iy) - slot->bitmap_top;
  coverage.width = static_cast<int>(bitmap.width);
  coverage.height = static_cast<int>(bitmap.rows);
  coverage.alpha.resize(static_cast<std::size_t>(coverage.width) * static_cast<std::size_t>(coverage.height));
  const int pitch = std::abs(bitmap.pitch);
  for (int r = 0; r < coverage.height; ++r) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * pitch;
    for (int c = 0; c < coverage.width; ++c) {
      // Mono bitmaps pack eight pixels per byte, most significant bit first. Each set bit becomes
      // full coverage, 255.
      const BYTE value =
          bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0) : row[c];
      coverage
          .alpha[static_cast<std::size_t>(r) * static_cast<std::size_t>(coverage.width) + static_cast<std::size_t>(c)] =
          value;
    }
  }
  return coverage;
}

}  // namespace vwin::gdi
