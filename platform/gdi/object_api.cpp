// DeleteObject, GetObjectType, GetObject and GetCurrentObject.
#include <algorithm>
#include <cstring>

#include "errhandlingapi.h"
#include "gdi/device_context.h"
#include "gdi/drawing_objects.h"
#include "gdi/font.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// A null buffer asks for the size; a buffer smaller than T gets nothing, and the call returns 0.
template <typename T>
int copy_whole(const T& value, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

// A font's description may be asked for in part (without the tail of the face name).
template <typename T>
int copy_prefix(const T& value, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  // Copies as many bytes as fit. For a 92-byte LOGFONTW, size 60 copies the 28-byte header and the
  // first 16 face characters and returns 60; a negative size copies nothing.
  const int copied = std::clamp(size, 0, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &value, static_cast<std::size_t>(copied));
  return copied;
}

int describe_bitmap(const Bitmap& bitmap, int size, LPVOID buffer) {
  // A DIB section reports a DIBSECTION when only the size is asked for or the buffer can hold one;
  // a smaller buffer gets the plain BITMAP.
  if (bitmap.dib_section() && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION)))) {
    DIBSECTION section{};
    section.dsBm = bitmap.describe();
    section.dsBmih = bitmap.dib_header();
    // biSizeImage comes from the surface's byte size, not from the stored header.
    section.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.surface()->size_bytes());
    return copy_whole(section, size, buffer);
  }
  return copy_whole(bitmap.describe(), size, buffer);
}

template <bool Wide>
int object_description(HANDLE handle, int size, LPVOID buffer) {
  const auto object = lookup_object(handle);
  if (!object) {
    set_invalid_object_error();
    return 0;
  }
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object)) return describe_bitmap(*bitmap, size, buffer);
  if (auto brush = std::dynamic_pointer_cast<Brush>(object)) return copy_whole(brush->log(), size, buffer);
  if (auto pen = std::dynamic_pointer_cast<Pen>(object)) return copy_whole(pen->log(), size, buffer);
  if (auto font = std::dynamic_pointer_cast<Font>(object)) {
    // GetObjectW returns the stored LOGFONTW; GetObjectA converts it to a LOGFONTA first.
    if constexpr (Wide) {
      return copy_prefix(font->log(), size, buffer);
    } else {
      return copy_prefix(logfont_ansi(font->log()), size, buffer);
    }
  }
  // Objects of other kinds, such as device contexts, return 0 without setting an error.
  return 0;
}

}  // namespace

int Pen::width() const {
  // A null pen draws nothing, and styled pens are one pixel wide; solid and inside-frame pens are
  // at least 1, so a width of 0 draws as 1.
  if (style() == PS_NULL) return 0;
  if (style() != PS_SOLID && style() != PS_INSIDEFRAME) return 1;
  return std::max<LONG>(1, log_.lopnWidth.x);
}

BITMAP Bitmap::describe() const {
  const Surface& s = *surface_;
  BITMAP bm{};
  bm.bmWidth = s.width();
  bm.bmHeight = s.height();
  bm.bmWidthBytes = static_cast<LONG>(s.stride());
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(s.bits());
  // Only DIB sections expose their pixel pointer.
  bm.bmBits = dib_section_ ? surface_->data() : nullptr;
  return bm;
}

}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  const auto object = lookup_object(handle);
  if (!object) {
    set_invalid_object_error();
    return FALSE;
  }
  // Deleting a stock object reports success but leaves the object in the table.
  if (object->stock()) return TRUE;
  // Device contexts cannot be deleted through DeleteObject.
  if (std::dynamic_pointer_cast<DeviceContext>(object)) return FALSE;
  // A bitmap in use by a device context stays; a pen, brush or font goes when its device context lets go.
  if (std::dynamic_pointer_cast<Bitmap>(object) && object->selections.load() > 0) return FALSE;
  remove_object(handle);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  const auto object = lookup_object(handle);
  if (!object) {
    set_invalid_object_error();
    return 0;
  }
  return object->object_type();
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID buffer) {
  return object_description<false>(handle, size, buffer);
}

int WINAPI GetObjectW(HANDLE handle, int size, LPVOID buffer) {
  return object_description<true>(handle, size, buffer);
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->pen()->handle();
    case OBJ_BRUSH:
      return dc->brush()->handle();
    case OBJ_FONT:
      return dc->font()->handle();
    case OBJ_BITMAP:
      // A device context may have no bitmap, which gives a null handle without an error.
      return dc->bitmap() ? dc->bitmap()->handle() : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

}  // extern "C"
