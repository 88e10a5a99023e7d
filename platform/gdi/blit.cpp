/*
 * Carries out block transfers pixel by pixel. stretch_blit first turns each signed extent into a
 * positive Axis and clips the destination to the context's clip rectangle. It then builds one Span
 * per destination column and row, giving the source pixels that feed it. For each destination
 * pixel, the source value from SourceReader, the brush value from Pattern and the current
 * destination pixel are combined by the raster operation and masked to the destination's pixel
 * range. pattern_blit is the same loop without a source, over a rectangle that is already in
 * device coordinates.
 */
#include "gdi/blit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "gdi/pattern.h"
#include "gdi/raster_op.h"

namespace vwin::gdi {
namespace {

// The source pixels that make one destination row or column.
struct Span {
  int first;
  int count;
};

// An extent in one dimension, always with a non-negative size; flipped records that it was given
// with a negative size.
struct Axis {
  int start;
  int size;
  bool flipped;
};

// A negative size counts back from start. For example, start 10 and size -4 give start 7 and size
// 4, covering 7 through 10.
Axis normalize(int start, int size) {
  if (size >= 0) return Axis{start, size, false};
  return Axis{start + size + 1, -size, true};
}

// Destination pixel i maps to source pixels from i*m/n up to (i+1)*m/n. With target 4 and source
// 10, the spans are 0+2, 2+3, 5+2 and 7+3. When combine is false, or when enlarging (where the
// range can be empty), each span holds one pixel. Opposite flips walk k from the far end to mirror
// the image.
std::vector<Span> spans(const Axis& target, const Axis& source, bool combine) {
  std::vector<Span> result(static_cast<std::size_t>(target.size));
  const bool mirror = target.flipped != source.flipped;
  const long long n = target.size, m = source.size;
  for (long long i = 0; i < n; ++i) {
    const long long k = mirror ? n - 1 - i : i;
    const int first = static_cast<int>(k * m / n);
    const int end = static_cast<int>((k + 1) * m / n);
    const int count = combine ? std::max(1, end - first) : 1;
    result[static_cast<std::size_t>(i)] = Span{source.start + first, count};
  }
  return result;
}

// Converts source pixel values into destination pixel values.
class SourceReader {
 public:
  SourceReader(const DeviceContext& dc, const BlitSource& source, int mode)
      : dst_(dc.surface()), src_(*source.surface), mode_(mode) {
    same_format_ = dst_.same_pixel_format(src_);
    foreground_ = dst_.value_of(dc.attributes.text_color);
    background_ = dst_.value_of(dc.attributes.bk_color);
    source_background_ = plain_color(source.background);
  }

  // Pixels outside the source surface are skipped. If none of the span is inside, nullopt tells
  // the caller to leave the destination pixel alone. Raw values are ORed for WHITEONBLACK and
  // ANDed otherwise, then converted once. With COLORONCOLOR every span has one pixel, so the AND
  // just passes it through.
  std::optional<std::uint32_t> read(const Span& column, const Span& row) const {
    if (mode_ == HALFTONE) return average(column, row);
    std::optional<std::uint32_t> combined;
    for (int y = row.first; y < row.first + row.count; ++y) {
      for (int x = column.first; x < column.first + column.count; ++x) {
        if (!src_.contains(x, y)) continue;
        const std::uint32_t v = src_.pixel(x, y);
        combined = !combined ? v : (mode_ == WHITEONBLACK ? *combined | v : *combined & v);
      }
    }
    if (!combined) return std::nullopt;
    return convert(*combined);
  }

 private:
  // A monochrome source maps 0 to the text colour and 1 to the background colour. A colour source
  // onto a monochrome destination gives 1 only for the source's background colour.
  std::uint32_t convert(std::uint32_t value) const {
    if (same_format_) return value;
    if (src_.monochrome()) return value ? background_ : foreground_;
    const COLORREF color = src_.color_of(value);
    if (dst_.monochrome()) return color == source_background_ ? 1 : 0;
    return dst_.value_of(color);
  }

  // Colours are averaged as they would look in the destination, with truncating division. For
  // example, pure red and pure blue give RGB(127, 0, 127). A one-pixel span skips the round trip
  // through RGB, so its exact converted value is kept.
  std::optional<std::uint32_t> average(const Span& column, const Span& row) const {
    unsigned long r = 0, g = 0, b = 0, n = 0;
    for (int y = row.first; y < row.first + row.count; ++y) {
      for (int x = column.first; x < column.first + column.count; ++x) {
        if (!src_.contains(x, y)) continue;
        const COLORREF c = color_in_destination(src_.pixel(x, y));
        r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
      }
    }
    if (n == 0) return std::nullopt;
    if (column.count * row.count == 1) return convert(src_.pixel(column.first, row.first));
    return dst_.value_of(RGB(r / n, g / n, b / n));
  }

  COLORREF color_in_destination(std::uint32_t value) const { return dst_.color_of(convert(value)); }

  const Surface& dst_;
  const Surface& src_;
  int mode_;
  bool same_format_ = false;
  std::uint32_t foreground_ = 0, background_ = 0;
  COLORREF source_background_ = 0;
};

struct Clipped {
  int left, top, right, bottom;
};

// The result can be empty (left >= right or top >= bottom) when the target lies outside the clip
// rectangle.
Clipped clip_area(const DeviceContext& dc, const Axis& x, const Axis& y) {
  const RECT& clip = dc.clip();
  return Clipped{std::max<int>(x.start, clip.left), std::max<int>(y.start, clip.top),
                 std::min<int>(x.start + x.size, clip.right), std::min<int>(y.start + y.size, clip.bottom)};
}

}  // namespace

void stretch_blit(DeviceContext& dc, const BlitArea& target, const BlitSource* source, DWORD rop, int stretch_mode) {
  const BYTE code = rop3_code(rop);
  const Axis tx = normalize(target.x, target.width), ty = normalize(target.y, target.height);
  const Clipped area = clip_area(dc, tx, ty);
  if (area.left >= area.right || area.top >= area.bottom) return;
  Surface& dst = dc.surface();
  const std::uint32_t mask = dst.value_mask();

  std::vector<Span> columns, rows;
  std::optional<SourceReader> reader;
  if (source && rop3_uses_source(code)) {
    const Axis sx = normalize(source->area.x, source->area.width), sy = normalize(source->area.y, source->area.height);
    // A zero-sized source draws nothing.
    if (sx.size == 0 || sy.size == 0) return;
    const bool combine = stretch_mode != COLORONCOLOR;
    // Pixels are combined only on an axis where the source is larger than the target and the mode
    // is not COLORONCOLOR.
    columns = spans(tx, sx, combine && sx.size > tx.size);
    rows = spans(ty, sy, combine && sy.size > ty.size);
    reader.emplace(dc, *source, stretch_mode);
  }
  std::optional<Pattern> pattern;
  // The pattern is built only when the raster operation reads it, so operations such as SRCCOPY
  // never touch the selected brush.
  if (rop3_uses_pattern(code)) pattern.emplace(dc, *dc.brush());

  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t s = 0, p = 0;
      if (reader) {
        // area lies inside the target axes, so x - tx.start and y - ty.start always index within
        // columns and rows.
        const auto value =
            reader->read(columns[static_cast<std::size_t>(x - tx.start)], rows[static_cast<std::size_t>(y - ty.start)]);
        if (!value) continue;
        s = *value;
      }
      if (pattern) {
        const auto value = pattern->at(x, y);
        if (!value) continue;
        p = *value;
      }
      // The mask keeps the combined value within the destination's pixel value range.
      dst.set_pixel(x, y, apply_rop3(code, p, s, dst.pixel(x, y)) & mask);
    }
  }
}

void pattern_blit(DeviceContext& dc, const RECT& device_rect, const Brush& brush, DWORD rop) {
  const BYTE code = rop3_code(rop);
  // Empty rectangles return before any pattern is built.
  if (device_rect.right <= device_rect.left || device_rect.bottom <= device_rect.top) return;
  const Axis tx{device_rect.left, device_rect.right - device_rect.left, false};
  const Axis ty{device_rect.top, device_rect.bottom - device_rect.top, false};
  const Clipped area = clip_area(dc, tx, ty);
  const Pattern pattern(dc, brush);
  // A pattern that paints nothing makes the whole call a no-op, but only when the operation
  // actually reads the pattern.
  if (rop3_uses_pattern(code) && pattern.paints_nothing()) return;
  Surface& dst = dc.surface();
  const std::uint32_t mask = dst.value_mask();
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const auto p = pattern.at(x, y);
      if (rop3_uses_pattern(code) && !p) continue;
      // When the operation ignores the pattern, the missing pattern value becomes 0; the source is
      // always 0 here.
      dst.set_pixel(x, y, apply_rop3(code, p.value_or(0), 0, dst.pixel(x, y)) & mask);
    }
  }
}

}  // namespace vwin::gdi
