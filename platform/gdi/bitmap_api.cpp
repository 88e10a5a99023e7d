// CreateBitmap, CreateCompatibleBitmap, CreateDIBSection, GetPixel and SetPixel.
#include <cstring>

#include "errhandlingapi.h"
#include "gdi/device_context.h"
#include "gdi/dib_format.h"
#include "gdi/drawing_objects.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// Device bitmaps keep WORD-aligned top-down rows, as the platform's bitmap bits are laid out.
std::shared_ptr<Surface> device_surface(int width, int height, int bits, std::vector<RGBQUAD> palette) {
  SurfaceFormat format{width, height, bits, RowOrder::top_down, 2, std::move(palette), bits == 1};
  // Depths from 2 to 8 get the default palette when the caller gives none. 1-bit bitmaps keep an
  // empty palette, and deeper formats need none.
  if (bits > 1 && bits <= 8 && format.palette.empty()) format.palette = default_palette(bits);
  return Surface::create(std::move(format));
}

// Rounds a requested depth up to the next depth a surface is made with. For example, 2 gives 4, 12
// gives 16, 0 gives 1, and anything above 24 gives 32.
int device_depth(UINT bits) {
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 24) return 24;
  return 32;
}

// A null surface is taken to mean the pixel memory could not be obtained.
HBITMAP insert_bitmap(std::shared_ptr<Surface> surface) {
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(insert_object(std::make_shared<Bitmap>(std::move(surface))));
}

HBITMAP invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const VOID* bits) {
  if (width < 0 || height < 0 || planes != 1 || bits_per_pixel > 32) return invalid_parameter();
  // A zero width or height gives the shared default bitmap's handle, not a new object.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(default_bitmap()->handle());
  auto surface = device_surface(width, height, device_depth(bits_per_pixel), {});
  // Exactly size_bytes() are copied, so the caller's buffer must hold the whole image in the
  // WORD-aligned top-down layout of device_surface.
  if (surface && bits) std::memcpy(surface->data(), bits, surface->size_bytes());
  return insert_bitmap(std::move(surface));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  std::shared_ptr<DeviceContext> dc;
  // A null hdc means the screen. A non-null handle that is not a device context fails.
  if (hdc && !(dc = get_object<DeviceContext>(hdc))) return nullptr;
  if (width < 0 || height < 0) return invalid_parameter();
  if (width == 0 || height == 0) return static_cast<HBITMAP>(default_bitmap()->handle());
  // Without a device context, the bitmap takes the screen's depth.
  if (!dc) return insert_bitmap(device_surface(width, height, screen_info().bits, {}));
  const Surface& like = dc->surface();
  // A colour context passes its palette on, so palette indices in the new bitmap mean the same
  // colours. A monochrome one passes none.
  return insert_bitmap(
      device_surface(width, height, like.bits(), like.monochrome() ? std::vector<RGBQUAD>{} : like.format().palette));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section,
                                DWORD offset) {
  // The output pointer is cleared first, so every failure path leaves it null.
  if (bits) *bits = nullptr;
  if (hdc && !get_object<DeviceContext>(hdc)) return nullptr;
  auto format = dib_format(info, usage);
  // Sections over a file mapping are not supported: the pixels are always in the process's memory.
  if (!format || section || offset) return invalid_parameter();
  auto surface = Surface::create(std::move(*format));
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bits) *bits = surface->data();
  // The stored header is the caller's first header fields, with biSize forced to the basic size. A
  // larger header version is therefore kept only as a BITMAPINFOHEADER.
  BITMAPINFOHEADER header = info->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  return static_cast<HBITMAP>(insert_object(std::make_shared<Bitmap>(std::move(surface), header)));
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return CLR_INVALID;
  // Both pixel calls take logical coordinates. These are moved to device coordinates and checked
  // with visible before any pixel is touched.
  const POINT p = dc->to_device(x, y);
  if (!dc->visible(p.x, p.y)) return CLR_INVALID;
  return dc->surface().color_of(dc->surface().pixel(p.x, p.y));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->to_device(x, y);
  if (!dc->visible(p.x, p.y)) return CLR_INVALID;
  Surface& surface = dc->surface();
  // The colour is first turned into the surface's pixel value. The returned colour is read back
  // from that value, so it can differ from the requested one when the surface cannot hold it
  // exactly.
  const std::uint32_t value = surface.value_of(color);
  surface.set_pixel(p.x, p.y, value);
  return surface.color_of(value);
}

}  // extern "C"
