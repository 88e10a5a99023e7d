/*
 * Paints a laid-out TextRun onto a device context's surface. frame_of places the run's origin from
 * the alignment flags and turns the text's axes by the font's escapement. fill_band fills
 * rectangles given in those turned axes, used for the background cell, underline and strike-out,
 * and GlyphBlender mixes each glyph's coverage into the surface inside the combined clip.
 * paint_text draws the background, then the glyphs, then the lines, and returns the pen advance in
 * device pixels; paint_underline draws only the prefix underline between two unit positions.
 */
#include "gdi/text_painter.h"

#include <algorithm>
#include <cmath>

namespace vwin::gdi {
namespace {

// The baseline's start in device coordinates and its two unit directions: along the text and "down"
// (towards the descent), both turned by the escapement.
struct Frame {
  double ox, oy;
  // At zero escapement (ux, uy) is (1, 0); at ninety degrees it is (0, -1), pointing up the
  // screen.
  double ux, uy;
  double vx, vy;
};

double snap(double v) {
  // Removes rounding error so that cos of ninety degrees comes out as exactly 0 rather than about
  // 6e-17, keeping axis-aligned text on whole pixels.
  return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v;
}

Frame frame_of(const RealizedFont& font, const TextRun& run, const TextPlacement& placement) {
  const double angle = font.escapement_radians();
  const double c = snap(std::cos(angle)), s = snap(std::sin(angle));
  int along = 0;
  const UINT horizontal = placement.align & TA_CENTER;
  if (horizontal == TA_CENTER) {
    // Centring uses integer halving, so an 81-pixel run starts 40 pixels before the reference
    // point.
    along = -(run.width / 2);
  } else if (horizontal == TA_RIGHT) {
    along = -run.width;
  }
  // down is how far the baseline lies below the reference: the ascent for TA_TOP, 0 for
  // TA_BASELINE and minus the descent for TA_BOTTOM.
  int down = font.metrics().tmAscent;
  const UINT vertical = placement.align & TA_BASELINE;
  if (vertical == TA_BASELINE) {
    down = 0;
  } else if (vertical == TA_BOTTOM) {
    down = -font.metrics().tmDescent;
  }
  // Screen y grows downwards, so the along axis is (cos, -sin) and the down axis is (sin, cos); at
  // 900 tenths these are (0, -1) and (1, 0).
  const Frame f{0, 0, c, -s, s, c};
  return Frame{placement.reference.x + f.ux * along + f.vx * down,
               placement.reference.y + f.uy * along + f.vy * down,
               f.ux,
               f.uy,
               f.vx,
               f.vy};
}

RECT clip_of(const DeviceContext& dc, const TextPlacement& placement) {
  // The context's clip is intersected with any ETO_CLIPPED rectangle; an empty result leaves right
  // at or below left, which makes both filling and blending draw nothing.
  RECT clip = dc.clip();
  if (placement.clip) {
    clip.left = std::max(clip.left, placement.clip->left);
    clip.top = std::max(clip.top, placement.clip->top);
    clip.right = std::min(clip.right, placement.clip->right);
    clip.bottom = std::min(clip.bottom, placement.clip->bottom);
  }
  return clip;
}

bool inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Fills the pixels whose centres lie in the band [u0, u1) x [v0, v1) of the text's own coordinates.
void fill_band(Surface& surface, const Frame& f, const RECT& clip, double u0, double u1, double v0, double v1,
               std::uint32_t value) {
  if (u1 <= u0 || v1 <= v0) return;
  // The four corners are mapped to device space only to bound the pixels worth testing; each pixel
  // centre is then mapped back and tested, so turned bands fill correctly.
  double min_x = 1e18, min_y = 1e18, max_x = -1e18, max_y = -1e18;
  for (double u : {u0, u1}) {
    for (double v : {v0, v1}) {
      const double x = f.ox + f.ux * u + f.vx * v, y = f.oy + f.uy * u + f.vy * v;
      min_x = std::min(min_x, x), max_x = std::max(max_x, x), min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  }
  const int left = std::max<int>(clip.left, static_cast<int>(std::floor(min_x)));
  const int right = std::min<int>(clip.right, static_cast<int>(std::ceil(max_x)));
  const int top = std::max<int>(clip.top, static_cast<int>(std::floor(min_y)));
  const int bottom = std::min<int>(clip.bottom, static_cast<int>(std::ceil(max_y)));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Because the axes are orthonormal, dot products with them invert the frame transform and
      // recover u and v.
      const double px = x + 0.5 - f.ox, py = y + 0.5 - f.oy;
      const double u = px * f.ux + py * f.uy, v = px * f.vx + py * f.vy;
      if (u >= u0 && u < u1 && v >= v0 && v < v1) surface.set_pixel(x, y, value);
    }
  }
}

class GlyphBlender {
 public:
  GlyphBlender(Surface& surface, COLORREF color, const RECT& clip)
      : surface_(surface), color_(plain_color(color)), value_(surface.value_of(color)), clip_(clip) {}

  void blend(const GlyphCoverage& coverage) {
    for (int r = 0; r < coverage.height; ++r) {
      for (int c = 0; c < coverage.width; ++c) {
        const int a = coverage.alpha[static_cast<std::size_t>(r) * static_cast<std::size_t>(coverage.width) +
                                     static_cast<std::size_t>(c)];
        const int x = coverage.left + c, y = coverage.top + r;
        if (a == 0 || !inside(clip_, x, y)) continue;
        put(x, y, a);
      }
    }
  }

 private:
  void put(int x, int y, int a) {
    // Full coverage takes the text colour directly; a palette surface does no blending, so
    // coverage of 128 or more sets the pixel and anything less leaves it.
    if (a == 255 || (surface_.has_palette() && a >= 128)) {
      surface_.set_pixel(x, y, value_);
      return;
    }
    if (surface_.has_palette()) return;
    const COLORREF under = surface_.color_of(surface_.pixel(x, y));
    // Rounded linear mix: coverage 128 of colour 200 over 0 gives (25600 + 127) / 255 = 100.
    const auto mix = [a](int over, int back) { return (over * a + back * (255 - a) + 127) / 255; };
    surface_.set_pixel(
        x, y,
        surface_.value_of(RGB(mix(GetRValue(color_), GetRValue(under)), mix(GetGValue(color_), GetGValue(under)),
                              mix(GetBValue(color_), GetBValue(under)))));
  }

  Surface& surface_;
  COLORREF color_;
  std::uint32_t value_;
  RECT clip_;
};

}  // namespace

POINT paint_text(DeviceContext& dc, RealizedFont& font, const TextRun& run, const TextPlacement& placement) {
  const Frame f = frame_of(font, run, placement);
  const RECT clip = clip_of(dc, placement);
  Surface& surface = dc.surface();
  const TEXTMETRICW& tm = font.metrics();
  if (placement.fill_background) {
    // The background cell spans from the ascent above the baseline to the descent below it, along
    // the whole run.
    fill_band(surface, f, clip, 0, run.width, -tm.tmAscent, tm.tmDescent, surface.value_of(dc.attributes.bk_color));
  }
  GlyphBlender blender(surface, dc.attributes.text_color, clip);
  for (const auto& placed : run.glyphs) {
    // Each glyph is rendered at its pen position, moved along the turned baseline from the frame
    // origin.
    blender.blend(font.render(placed.glyph, f.ox + f.ux * placed.x, f.oy + f.uy * placed.x));
  }
  const std::uint32_t text_value = surface.value_of(dc.attributes.text_color);
  const int thickness = font.line_thickness();
  if (font.log().lfUnderline) {
    fill_band(surface, f, clip, 0, run.width, font.underline_offset(), font.underline_offset() + thickness, text_value);
  }
  if (font.log().lfStrikeOut) {
    fill_band(surface, f, clip, 0, run.width, font.strikeout_offset(), font.strikeout_offset() + thickness, text_value);
  }
  // The advance is the run width along the turned axis, rounded, so 50 pixels at ninety degrees
  // gives (0, -50).
  return POINT{static_cast<LONG>(std::lround(f.ux * run.width)), static_cast<LONG>(std::lround(f.uy * run.width))};
}

void paint_underline(DeviceContext& dc, RealizedFont& font, const TextRun& run, const TextPlacement& placement,
                     std::size_t first, std::size_t last) {
  // first and last index unit_x; an empty or reversed range, or a last beyond the final entry,
  // draws nothing.
  if (first >= last || last >= run.unit_x.size()) return;
  const Frame f = frame_of(font, run, placement);
  const int offset = font.underline_offset();
  fill_band(dc.surface(), f, clip_of(dc, placement), run.unit_x[first], run.unit_x[last], offset,
            offset + font.line_thickness(), dc.surface().value_of(dc.attributes.text_color));
}

}  // namespace vwin::gdi
