// A device context: the surface it draws on, where its logical origin lies on that surface, the clip
// rectangle, the selected objects and the drawing attributes.
#pragma once

#include <memory>

#include "gdi/drawing_objects.h"
#include "gdi/font.h"
#include "gdi/gdi_objects.h"
#include "gdi/surface.h"
#include "wingdi.h"

namespace vwin::gdi {

enum class DcKind { memory, surface };

struct DcAttributes {
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int stretch_mode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  POINT viewport_origin{0, 0};
  POINT brush_origin{0, 0};
  POINT current_position{0, 0};
};

class DeviceContext : public GdiObject {
 public:
  // A memory device context, holding the default 1 x 1 monochrome bitmap.
  DeviceContext();
  // A device context on a surface owned elsewhere (a window's pixels).
  DeviceContext(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip);
  ~DeviceContext() override;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  DWORD object_type() const override { return kind_ == DcKind::memory ? OBJ_MEMDC : OBJ_DC; }
  DcKind kind() const { return kind_; }
  Surface& surface() const { return *surface_; }
  const std::shared_ptr<Surface>& shared_surface() const { return surface_; }
  // Device clip rectangle, inside the surface.
  const RECT& clip() const { return clip_; }
  bool visible(int x, int y) const { return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom; }

  // Logical to device (surface) coordinates.
  POINT to_device(int x, int y) const {
    return {x + origin_.x + attributes.viewport_origin.x, y + origin_.y + attributes.viewport_origin.y};
  }
  RECT to_device(const RECT& rect) const;

  const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
  const std::shared_ptr<Brush>& brush() const { return brush_; }
  const std::shared_ptr<Pen>& pen() const { return pen_; }
  const std::shared_ptr<Font>& font() const { return font_; }

  // Each returns the previously selected object's handle; nullptr when the object cannot be selected.
  HGDIOBJ select(const std::shared_ptr<GdiObject>& object);

  DcAttributes attributes;

 private:
  HGDIOBJ select_bitmap(const std::shared_ptr<Bitmap>& bitmap);

  DcKind kind_;
  std::shared_ptr<Surface> surface_;
  POINT origin_{0, 0};
  RECT clip_{};
  std::shared_ptr<Bitmap> bitmap_;
  std::shared_ptr<Brush> brush_;
  std::shared_ptr<Pen> pen_;
  std::shared_ptr<Font> font_;
};

// The screen that memory device contexts are compatible with.
struct ScreenInfo {
  int width = 1024;
  int height = 768;
  int bits = 32;
};
ScreenInfo screen_info();
void set_screen_size(int width, int height);

std::shared_ptr<GdiObject> stock_object(int index);

}  // namespace vwin::gdi
