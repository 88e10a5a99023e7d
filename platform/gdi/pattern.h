// The brush of a device context as a pattern of destination pixel values: solid colour or an 8 x 8 hatch
// aligned to the brush origin, whose background is the background colour in opaque mode and left
// untouched in transparent mode.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/device_context.h"

namespace vwin::gdi {

class Pattern {
 public:
  Pattern(const DeviceContext& dc, const Brush& brush);
  // The value at a device position; nullopt where the brush paints nothing.
  std::optional<std::uint32_t> at(int x, int y) const;
  bool paints_nothing() const { return null_; }

 private:
  bool null_ = false;
  bool hatched_ = false;
  bool opaque_background_ = true;
  int hatch_ = 0;
  POINT origin_{};
  std::uint32_t foreground_ = 0;
  std::uint32_t background_ = 0;
};

}  // namespace vwin::gdi
