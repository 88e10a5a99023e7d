// CreateSolidBrush, CreateHatchBrush, CreateBrushIndirect, CreatePen and CreatePenIndirect.
#include "errhandlingapi.h"
#include "gdi/drawing_objects.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

HBRUSH insert_brush(const LOGBRUSH& log) {
  return static_cast<HBRUSH>(insert_object(std::make_shared<Brush>(log)));
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  // The hatch field is unused for a solid brush and is stored as 0.
  return insert_brush(LOGBRUSH{BS_SOLID, color, 0});
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
  // Any value from HS_HORIZONTAL through HS_DIAGCROSS is accepted.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return insert_brush(LOGBRUSH{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)});
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only solid, null and hatched styles are accepted. Hatched brushes go through CreateHatchBrush
  // so they get its range check.
  switch (log->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(log->lbColor);
    case BS_NULL:
      // A null brush stores neither the caller's colour nor its hatch.
      return insert_brush(LOGBRUSH{BS_NULL, 0, 0});
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(log->lbHatch), log->lbColor);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A null pen is stored with width 0 whatever width was asked for. The second coordinate of the
  // width is always 0.
  const LOGPEN log{static_cast<UINT>(style), POINT{style == PS_NULL ? 0 : width, 0}, color};
  return static_cast<HPEN>(insert_object(std::make_shared<Pen>(log)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* log) {
  if (!log) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only lopnWidth.x is used; the style goes through CreatePen's range check.
  return CreatePen(static_cast<int>(log->lopnStyle), log->lopnWidth.x, log->lopnColor);
}

}  // extern "C"
