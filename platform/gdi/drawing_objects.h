// Brushes, pens and bitmaps: the objects that a device context selects for drawing.
#pragma once

#include <memory>

#include "gdi/gdi_objects.h"
#include "gdi/surface.h"
#include "wingdi.h"

namespace vwin::gdi {

class Brush : public GdiObject {
 public:
  explicit Brush(const LOGBRUSH& log) : log_(log) {}
  DWORD object_type() const override { return OBJ_BRUSH; }
  const LOGBRUSH& log() const { return log_; }
  bool is_null() const { return log_.lbStyle == BS_NULL; }

 private:
  LOGBRUSH log_;
};

class Pen : public GdiObject {
 public:
  explicit Pen(const LOGPEN& log) : log_(log) {}
  DWORD object_type() const override { return OBJ_PEN; }
  const LOGPEN& log() const { return log_; }
  UINT style() const { return log_.lopnStyle & PS_STYLE_MASK; }
  // Width in pixels; styled lines are drawn one pixel wide, as the platform draws them.
  int width() const;

 private:
  LOGPEN log_;
};

class Bitmap : public GdiObject {
 public:
  // A device-dependent bitmap.
  explicit Bitmap(std::shared_ptr<Surface> surface) : surface_(std::move(surface)) {}
  // A DIB section, whose pixels the program reaches through the pointer it was given.
  Bitmap(std::shared_ptr<Surface> surface, const BITMAPINFOHEADER& header)
      : surface_(std::move(surface)), dib_header_(header), dib_section_(true) {}
  DWORD object_type() const override { return OBJ_BITMAP; }
  const std::shared_ptr<Surface>& surface() const { return surface_; }
  bool dib_section() const { return dib_section_; }
  const BITMAPINFOHEADER& dib_header() const { return dib_header_; }
  BITMAP describe() const;

 private:
  std::shared_ptr<Surface> surface_;
  BITMAPINFOHEADER dib_header_{};
  bool dib_section_ = false;
};

// The 1 x 1 monochrome bitmap that a new memory device context holds.
std::shared_ptr<Bitmap> default_bitmap();

}  // namespace vwin::gdi
