// BitBlt, StretchBlt and PatBlt.
#include <cstring>

#include "errhandlingapi.h"
#include "gdi/blit.h"
#include "gdi/raster_op.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// Only the origins go through to_device; widths and heights are passed on unchanged as device
// sizes.
BOOL blit(HDC dest, const BlitArea& logical_target, HDC source, const BlitArea& logical_source, DWORD rop,
          bool stretch) {
  const auto dc = get_object<DeviceContext>(dest);
  if (!dc) return FALSE;
  const POINT origin = dc->to_device(logical_target.x, logical_target.y);
  const BlitArea target{origin.x, origin.y, logical_target.width, logical_target.height};
  // Operations that read no source draw without looking at the source handle at all, so an invalid
  // or null source does not fail them.
  if (!rop3_uses_source(rop3_code(rop))) {
    stretch_blit(*dc, target, nullptr, rop, COLORONCOLOR);
    return TRUE;
  }
  const auto src = get_object<DeviceContext>(source);
  if (!src) return FALSE;
  // A zero source extent is rejected here, although stretch_blit would also return on it without
  // drawing.
  if (logical_source.width == 0 || logical_source.height == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT from = src->to_device(logical_source.x, logical_source.y);
  // A blit within one surface reads the pixels as they were before it started.
  std::shared_ptr<Surface> snapshot;
  const Surface* pixels = &src->surface();
  // When source and destination share one surface, the pixels are first copied. Without this,
  // overlapping areas would read pixels the same blit has already written.
  if (pixels == &dc->surface()) {
    snapshot = Surface::create(pixels->format());
    std::memcpy(snapshot->data(), pixels->data(), pixels->size_bytes());
    pixels = snapshot.get();
  }
  const BlitSource blit_source{pixels, BlitArea{from.x, from.y, logical_source.width, logical_source.height},
                               src->attributes.bk_color};
  // BitBlt always uses COLORONCOLOR. Its source and target sizes are equal, so each span covers
  // one pixel anyway.
  stretch_blit(*dc, target, &blit_source, rop, stretch ? dc->attributes.stretch_mode : COLORONCOLOR);
  return TRUE;
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source, DWORD rop) {
  // The source gets the same signed width and height as the target, so the signs always match and
  // BitBlt never stretches or mirrors.
  return blit(dest, BlitArea{x, y, width, height}, source, BlitArea{x_source, y_source, width, height}, rop, false);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source,
                       int width_source, int height_source, DWORD rop) {
  return blit(dest, BlitArea{x, y, width, height}, source, BlitArea{x_source, y_source, width_source, height_source},
              rop, true);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return FALSE;
  // PatBlt only accepts raster operations that take no source.
  if (rop3_uses_source(rop3_code(rop))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A negative extent counts back from x. For example, x 10 and width -4 give the rectangle from 6
  // to 10.
  if (width < 0) x += width, width = -width;
  if (height < 0) y += height, height = -height;
  pattern_blit(*dc, dc->to_device(RECT{x, y, x + width, y + height}), *dc->brush(), rop);
  return TRUE;
}

}  // extern "C"
