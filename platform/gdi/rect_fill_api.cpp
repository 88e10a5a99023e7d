// FillRect and FrameRect: rectangles painted with a brush, whatever the pen and the mix mode.
#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/sys_colors.h"
#include "winuser_gdi.h"

using namespace vwin::gdi;

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc || !rect) return 0;
  const auto fill = brush_argument(brush);
  if (!fill) return 0;
  // The rectangle is converted to device coordinates and always painted with PATCOPY, so the
  // context's rop2 mix mode has no effect.
  pattern_blit(*dc, dc->to_device(*rect), *fill, PATCOPY);
  return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc || !rect) return 0;
  const auto fill = brush_argument(brush);
  if (!fill) return 0;
  const RECT r = dc->to_device(*rect);
  // An empty device rectangle draws nothing but still reports success.
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  // Four strips one pixel wide: top, bottom, left and right. Corners are painted twice, which
  // PATCOPY leaves unchanged.
  const RECT edges[] = {{r.left, r.top, r.right, r.top + 1},
                        {r.left, r.bottom - 1, r.right, r.bottom},
                        {r.left, r.top, r.left + 1, r.bottom},
                        {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& edge : edges) pattern_blit(*dc, edge, *fill, PATCOPY);
  return 1;
}

}  // extern "C"
