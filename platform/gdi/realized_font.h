// A font realised with FreeType: the face fontconfig matched for a LOGFONT, set to the pixel size the
// LOGFONT asks for (negative height: character height; positive: cell height), with its text metrics,
// glyphs (from fallback faces for characters the face lacks, so Chinese text renders in any font),
// whole-pixel advances, and glyph images rotated by the escapement. Bold and italic that the face does
// not have are synthesised (emboldened outlines, a slanted transform). Each glyph turns with the
// escapement; lfOrientation is not applied separately, as in the platform's compatible graphics mode.
//
// Glyphs are rendered with grey anti-aliasing (256 coverage levels) unless the LOGFONT asks for
// NONANTIALIASED_QUALITY, which renders them bi-level.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gdi/font_engine.h"
#include "wingdi.h"

namespace vwin::gdi {

struct SizedFace {
  FacePtr face;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
};

struct GlyphCoverage {
  int left = 0, top = 0;  // device position of the first coverage pixel
  int width = 0, height = 0;
  std::vector<BYTE> alpha;  // row by row, 0 (none) to 255 (full)
};

class RealizedFont {
 public:
  // Fonts with equal LOGFONTs share one realisation. nullptr when no face can be opened.
  static std::shared_ptr<RealizedFont> realize(const LOGFONTW& log);
  // A realisation of one particular face file (for the font enumeration), not shared.
  static std::shared_ptr<RealizedFont> realize_face(const LOGFONTW& log, const FaceFile& file);

  const LOGFONTW& log() const { return log_; }
  const TEXTMETRICW& metrics() const { return metrics_; }
  const std::u16string& face_name() const { return face_name_; }
  double escapement_radians() const;
  bool antialiased() const { return log_.lfQuality != NONANTIALIASED_QUALITY; }
  // Positions relative to the baseline, in pixels, positive downwards.
  int underline_offset() const { return underline_offset_; }
  int strikeout_offset() const { return strikeout_offset_; }
  int line_thickness() const { return line_thickness_; }

  struct Glyph {
    SizedFace* face = nullptr;
    FT_UInt index = 0;
    int advance = 0;
  };
  // The engine lock must be held for these two.
  Glyph glyph(char32_t c);
  // The glyph with its origin at device position (x, y), rotated by the escapement.
  GlyphCoverage render(const Glyph& glyph, double x, double y);

 private:
  explicit RealizedFont(const LOGFONTW& log) : log_(log) {}
  bool open(const FaceFile& file);
  void compute_metrics();
  SizedFace* sized(const FaceFile& file);
  void set_size(SizedFace& face) const;
  int advance_of(SizedFace& face, FT_UInt index);
  FT_Int32 load_flags() const;

  LOGFONTW log_;
  TEXTMETRICW metrics_{};
  std::u16string face_name_;
  double em_ = 12;      // pixels per em, vertically
  double x_scale_ = 1;  // horizontal stretch asked for by lfWidth
  int underline_offset_ = 1, strikeout_offset_ = -3, line_thickness_ = 1;
  SizedFace primary_;
  std::map<std::pair<std::string, int>, std::unique_ptr<SizedFace>> fallbacks_;
  std::map<char32_t, Glyph> glyphs_;
};

}  // namespace vwin::gdi
