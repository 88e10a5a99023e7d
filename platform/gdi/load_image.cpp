// LoadImageA/W for bitmaps: from a BMP file (LR_LOADFROMFILE) or from a module's bitmap resource.
#include <cerrno>
#include <mutex>

#include "base/base.h"
#include "base/read_file.h"
#include "errhandlingapi.h"
#include "gdi/bitmap_files.h"
#include "gdi/blit.h"
#include "gdi/bmp_file.h"
#include "gdi/device_context.h"
#include "gdi/drawing_objects.h"
#include "machine/machine.h"
#include "winerror.h"
#include "winuser_gdi.h"

namespace vwin::gdi {
namespace {

// Holds the callback that finds bitmap resources; set_bitmap_resource_finder sets it and
// find_resource reads it, both under the same mutex.
struct FinderSlot {
  std::mutex mutex;
  BitmapResourceFinder finder;
};

FinderSlot& finder_slot() {
  static auto* slot = new FinderSlot;
  return *slot;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

std::optional<std::vector<BYTE>> read_machine_file(const WCHAR* path) {
  const auto host = host_path(wview(path));
  if (!host) return std::nullopt;
  std::string bytes;
  if (const int error = read_whole_file(*host, bytes); error != 0) {
    // Reading a directory is reported as ERROR_ACCESS_DENIED; other errno values are mapped using
    // the host path.
    SetLastError(error == EISDIR ? ERROR_ACCESS_DENIED : error_from_errno(error, *host));
    return std::nullopt;
  }
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

std::optional<std::vector<BYTE>> find_resource(HINSTANCE instance, const WCHAR* name) {
  ResourceName resource;
  // An integer resource name carries its ID in the pointer's low word; a string name is copied.
  if (IS_INTRESOURCE(name)) {
    resource.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  } else {
    resource.name = std::u16string(wview(name));
  }
  // The finder is copied under the lock and called outside it, so a slow lookup does not hold up
  // set_bitmap_resource_finder.
  BitmapResourceFinder finder;
  {
    std::lock_guard lock(finder_slot().mutex);
    finder = finder_slot().finder;
  }
  // With no finder set, no resource can be found, and this is reported as
  // ERROR_RESOURCE_TYPE_NOT_FOUND.
  if (!finder) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
  }
  auto dib = finder(instance, resource);
  if (!dib) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return dib;
}

// The loaded pixels as the kind of bitmap asked for, at the size asked for.
HBITMAP make_bitmap(const DecodedBitmap& decoded, int cx, int cy, UINT flags) {
  const Surface& pixels = *decoded.surface;
  // A zero size keeps the source's, so a 32x16 bitmap loaded with cx 64 and cy 0 becomes 64x16.
  const int width = cx > 0 ? cx : pixels.width(), height = cy > 0 ? cy : pixels.height();
  SurfaceFormat format;
  // A DIB section keeps the source's pixel format, LR_MONOCHROME gives 1 bit per pixel, and any
  // other request uses the screen's bit depth.
  if (flags & LR_CREATEDIBSECTION) {
    format = pixels.format();
    format.width = width, format.height = height;
  } else if (flags & LR_MONOCHROME) {
    format = SurfaceFormat{width, height, 1, RowOrder::top_down, 2, {}, true};
  } else {
    format = SurfaceFormat{width, height, screen_info().bits, RowOrder::top_down, 2, {}, false};
  }
  auto surface = Surface::create(format);
  if (!surface) return nullptr;
  auto dc = std::make_shared<DeviceContext>(surface, POINT{0, 0}, RECT{0, 0, width, height});
  const BlitSource source{&pixels, BlitArea{0, 0, pixels.width(), pixels.height()}, RGB(255, 255, 255)};
  // The whole source is stretched onto the new surface with COLORONCOLOR.
  stretch_blit(*dc, BlitArea{0, 0, width, height}, &source, SRCCOPY, COLORONCOLOR);
  if (!(flags & LR_CREATEDIBSECTION)) return static_cast<HBITMAP>(insert_object(std::make_shared<Bitmap>(surface)));
  BITMAPINFOHEADER header = decoded.header;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // The header is rewritten for the new size, and a negative source height stays negative so the
  // row order recorded in the header is kept.
  header.biHeight = decoded.header.biHeight < 0 ? -height : height;
  return static_cast<HBITMAP>(insert_object(std::make_shared<Bitmap>(surface, header)));
}

HANDLE load_image(HINSTANCE instance, const WCHAR* name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_BITMAP)
    return fail(type == IMAGE_ICON || type == IMAGE_CURSOR ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  // Negative sizes and a null name are refused; LR_LOADFROMFILE needs a string path, not an
  // integer resource.
  if (cx < 0 || cy < 0 || !name) return fail(ERROR_INVALID_PARAMETER);
  const bool from_file = (flags & LR_LOADFROMFILE) != 0;
  if (from_file && IS_INTRESOURCE(name)) return fail(ERROR_INVALID_PARAMETER);
  const auto bytes = from_file ? read_machine_file(name) : find_resource(instance, name);
  if (!bytes) return nullptr;
  // File bytes go through decode_bmp_file and resource bytes through decode_packed_dib.
  const auto decoded = from_file ? decode_bmp_file(*bytes) : decode_packed_dib(*bytes);
  if (!decoded.surface) return fail(ERROR_INVALID_DATA);
  const HBITMAP bitmap = make_bitmap(decoded, cx, cy, flags);
  // make_bitmap returns null only when the surface cannot be created, which is reported as
  // ERROR_NOT_ENOUGH_MEMORY.
  return bitmap ? bitmap : fail(ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace

void set_bitmap_resource_finder(BitmapResourceFinder finder) {
  std::lock_guard lock(finder_slot().mutex);
  finder_slot().finder = std::move(finder);
}

bool save_bitmap_as_bmp(HBITMAP bitmap, std::u16string_view windows_path) {
  const auto object = get_object<Bitmap>(bitmap);
  if (!object) return false;
  const auto host = host_path(windows_path);
  if (!host) return false;
  // On a write failure the error is taken from errno as write_bmp24 left it.
  if (!write_bmp24(*object->surface(), *host)) {
    SetLastError(error_from_errno(errno, *host));
    return false;
  }
  return true;
}

}  // namespace vwin::gdi

extern "C" {

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return vwin::gdi::load_image(instance, name, type, cx, cy, flags);
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  // An integer resource is not a string, so it is passed through unchanged; only a string name is
  // widened.
  if (IS_INTRESOURCE(name)) {
    return vwin::gdi::load_image(instance, reinterpret_cast<LPCWSTR>(name), type, cx, cy, flags);
  }
  const vwin::WideArg wide(name);
  return vwin::gdi::load_image(instance, wide.get(), type, cx, cy, flags);
}

}  // extern "C"
