// Device contexts: creation, selection and the drawing attributes.
#include <cmath>

#include "errhandlingapi.h"
#include "gdi/device_context.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

std::shared_ptr<DeviceContext> dc_of(HDC hdc) {
  return get_object<DeviceContext>(hdc);
}

// Converts at 96 pixels per inch and 25.4 mm per inch, rounded; for example, 1920 pixels give 508
// mm.
int screen_millimetres(int pixels) {
  return static_cast<int>(std::lround(pixels * 25.4 / 96.0));
}

// The answers depend only on the screen, never on the context. Indices not listed return 0.
int device_caps(int index) {
  const ScreenInfo screen = screen_info();
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      return screen_millimetres(screen.width);
    case VERTSIZE:
      return screen_millimetres(screen.height);
    case HORZRES:
    case DESKTOPHORZRES:
      return screen.width;
    case VERTRES:
    case DESKTOPVERTRES:
      return screen.height;
    case BITSPIXEL:
      return screen.bits;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case COLORRES:
      return 24;
    default:
      return 0;
  }
}

// Runs `change` on the device context; `failed` when the handle is not one.
template <typename R, typename F>
R with_dc(HDC hdc, R failed, F change) {
  const auto dc = dc_of(hdc);
  if (!dc) return failed;
  return change(*dc);
}

// Stores the new value and returns the old one, which is how each Set function below reports the
// previous setting.
template <typename T>
T replace(T& slot, T value) {
  const T previous = slot;
  slot = value;
  return previous;
}

// A null target is allowed and simply skipped. The result is always true, which the BOOL functions
// pass on as success.
bool store_point(LPPOINT target, POINT value) {
  if (target) *target = value;
  return true;
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

// hdc is only checked for validity. The new context is built the same way whether or not one was
// given.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
  if (hdc && !dc_of(hdc)) return nullptr;
  return static_cast<HDC>(insert_object(std::make_shared<DeviceContext>()));
}

BOOL WINAPI DeleteDC(HDC hdc) {
  if (!dc_of(hdc)) return FALSE;
  remove_object(hdc);
  return TRUE;
}

// Fails when either handle is invalid. Otherwise, the result is whatever the context's select
// returns for the object.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
  const auto dc = dc_of(hdc);
  if (!dc) return nullptr;
  const auto object = lookup_object(handle);
  if (!object) {
    set_invalid_object_error();
    return nullptr;
  }
  return dc->select(object);
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  // The result ignores the context, but the handle must still be valid.
  return with_dc(hdc, 0, [&](DeviceContext&) { return device_caps(index); });
}

int WINAPI SetMapMode(HDC hdc, int mode) {
  return with_dc(hdc, 0, [&](DeviceContext&) {
    // MM_TEXT is both accepted and returned as the previous mode, since no other mode is ever
    // stored.
    if (mode == MM_TEXT) return MM_TEXT;
    // Only the text mapping mode is implemented: one logical unit is one pixel.
    SetLastError(mode >= MM_LOMETRIC && mode <= MM_ANISOTROPIC ? ERROR_CALL_NOT_IMPLEMENTED : ERROR_INVALID_PARAMETER);
    return 0;
  });
}

int WINAPI GetMapMode(HDC hdc) {
  return with_dc(hdc, 0, [](DeviceContext&) { return MM_TEXT; });
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  return with_dc(hdc, 0, [&](DeviceContext& dc) {
    // Rejected values leave the stored mode unchanged and return 0.
    if (mode != OPAQUE && mode != TRANSPARENT) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return replace(dc.attributes.bk_mode, mode);
  });
}

int WINAPI GetBkMode(HDC hdc) {
  return with_dc(hdc, 0, [](DeviceContext& dc) { return dc.attributes.bk_mode; });
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  // Colours are stored without checking; the previous colour is returned.
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID),
                 [&](DeviceContext& dc) { return replace(dc.attributes.bk_color, color); });
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [](DeviceContext& dc) { return dc.attributes.bk_color; });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID),
                 [&](DeviceContext& dc) { return replace(dc.attributes.text_color, color); });
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  return with_dc(hdc, static_cast<COLORREF>(CLR_INVALID), [](DeviceContext& dc) { return dc.attributes.text_color; });
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  // The alignment flags are stored as given, without checking.
  return with_dc(hdc, static_cast<UINT>(GDI_ERROR),
                 [&](DeviceContext& dc) { return replace(dc.attributes.text_align, align); });
}

UINT WINAPI GetTextAlign(HDC hdc) {
  return with_dc(hdc, static_cast<UINT>(GDI_ERROR), [](DeviceContext& dc) { return dc.attributes.text_align; });
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  return with_dc(hdc, 0, [&](DeviceContext& dc) {
    // Each value from BLACKONWHITE through HALFTONE is accepted.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return replace(dc.attributes.stretch_mode, mode);
  });
}

int WINAPI GetStretchBltMode(HDC hdc) {
  return with_dc(hdc, 0, [](DeviceContext& dc) { return dc.attributes.stretch_mode; });
}

int WINAPI SetROP2(HDC hdc, int rop2) {
  return with_dc(hdc, 0, [&](DeviceContext& dc) {
    // Each value from R2_BLACK through R2_WHITE is accepted.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return replace(dc.attributes.rop2, rop2);
  });
}

int WINAPI GetROP2(HDC hdc) {
  return with_dc(hdc, 0, [](DeviceContext& dc) { return dc.attributes.rop2; });
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return with_dc(hdc, FALSE, [&](DeviceContext& dc) {
    // The previous origin is written out before the call reports success.
    return store_point(previous, replace(dc.attributes.viewport_origin, POINT{x, y}));
  });
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  return with_dc(hdc, FALSE, [&](DeviceContext& dc) { return store_point(origin, dc.attributes.viewport_origin); });
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  return with_dc(hdc, FALSE, [&](DeviceContext& dc) {
    const POINT old = dc.attributes.viewport_origin;
    // The offset is added to the current origin, and the origin from before the call is what goes
    // to `previous`.
    dc.attributes.viewport_origin = POINT{old.x + dx, old.y + dy};
    return store_point(previous, old);
  });
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return with_dc(hdc, FALSE, [&](DeviceContext& dc) {
    return store_point(previous, replace(dc.attributes.brush_origin, POINT{x, y}));
  });
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point) {
  // The current position is only read here.
  return with_dc(hdc, FALSE, [&](DeviceContext& dc) { return store_point(point, dc.attributes.current_position); });
}

}  // extern "C"
