/*
 * Links surfaces and bitmaps to the window system through handles. New DeviceContext and Bitmap
 * objects are added to the handle table. The lookup functions turn a handle back into its shared
 * Surface, and give nullptr when the handle is not of the expected kind.
 */
#include "gdi/surface_dc.h"

#include "gdi/device_context.h"
#include "gdi/drawing_objects.h"

namespace vwin::gdi {

HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip) {
  if (!surface) return nullptr;
  return static_cast<HDC>(insert_object(std::make_shared<DeviceContext>(std::move(surface), origin, clip)));
}

std::shared_ptr<Surface> dc_surface(HDC hdc) {
  const auto dc = get_object<DeviceContext>(hdc);
  return dc ? dc->shared_surface() : nullptr;
}

std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap) {
  const auto object = get_object<Bitmap>(bitmap);
  return object ? object->surface() : nullptr;
}

HBITMAP create_bitmap_on_surface(std::shared_ptr<Surface> surface) {
  if (!surface) return nullptr;
  return static_cast<HBITMAP>(insert_object(std::make_shared<Bitmap>(std::move(surface))));
}

}  // namespace vwin::gdi
