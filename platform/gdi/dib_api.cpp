// GetDIBits, SetDIBits and StretchDIBits: pixels between bitmaps and DIB memory.
#include <algorithm>
#include <cstring>

#include "errhandlingapi.h"
#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/dib_format.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// Returns 0 so callers can write `return invalid_parameter();` after setting the last error.
int invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

void copy_pixels(const Surface& from, int from_row, Surface& to, int to_row, int width) {
  // When both surfaces store pixels the same way, raw values are copied. Otherwise each value is
  // decoded to a colour through the source and re-encoded by the target. Only columns 0 to width-1
  // are touched.
  const bool raw = to.same_pixel_format(from);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t v = from.pixel(x, from_row);
    to.set_pixel(x, to_row, raw ? v : to.value_of(from.color_of(v)));
  }
}

// The surface row of DIB scan line `scan`: scan 0 is the bottom row of a bottom-up DIB.
int row_of_scan(const SurfaceFormat& dib, int surface_height, int scan) {
  // With a surface 10 rows high, bottom-up scan 0 is row 9 and top-down scan 0 is row 0.
  return dib.order == RowOrder::bottom_up ? surface_height - 1 - scan : scan;
}

// The palette that pixels read out of `surface` at `bits` per pixel are given.
std::vector<RGBQUAD> readout_palette(const Surface& surface, int bits) {
  // Depths above 8 bits carry no colour table. At the surface's own depth its palette is reused,
  // so the copied indices keep their colours.
  if (bits > 8) return {};
  if (surface.bits() == bits) return surface.format().palette;
  return default_palette(bits);
}

void write_palette(BITMAPINFO* info, const std::vector<RGBQUAD>& palette) {
  if (palette.empty()) return;
  // The colour table begins biSize bytes after the header, so larger header versions place it
  // correctly. No more entries are written than the header allows.
  auto* colors = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize);
  const std::size_t n = std::min(palette.size(), dib_palette_entries(info->bmiHeader));
  std::copy_n(palette.begin(), n, colors);
}

void describe(const Surface& surface, BITMAPINFOHEADER& header) {
  header.biWidth = surface.width();
  header.biHeight = surface.height();
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(surface.bits());
  header.biCompression = BI_RGB;
  // Rows are padded to 4-byte multiples, so the image size is that stride times the height.
  header.biSizeImage = static_cast<DWORD>(Surface::stride_for(surface.width(), surface.bits(), 4) * surface.height());
  header.biClrUsed = 0;
  header.biClrImportant = 0;
}

int get_dib_bits(const Surface& surface, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return invalid_parameter();
  // With no buffer and a zero bit count, the caller is only asking for the bitmap's own format.
  if (!bits && header.biBitCount == 0) {
    describe(surface, header);
    return surface.height();
  }
  // Zeroing biClrUsed makes both `dib_format` and `write_palette` use the full 2^bits entries.
  header.biClrUsed = 0;
  auto format = dib_format(info, usage);
  if (!format) return invalid_parameter();
  const auto palette = readout_palette(surface, format->bits);
  write_palette(info, palette);
  header.biSizeImage = static_cast<DWORD>(Surface::stride_for(format->width, format->bits, 4) * format->height);
  // With a bit count but no buffer, only the header and colour table are filled in.
  if (!bits) return surface.height();
  // Start and count are clamped to the surface. On a 100-row bitmap, start 90 with 20 lines copies
  // 10, and start 200 copies none and returns 0.
  const int first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(surface.height())));
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(surface.height() - first)));
  if (count == 0) return 0;
  SurfaceFormat out = *format;
  out.height = count;
  out.order = RowOrder::top_down;  // buffer row i holds scan line start + i
  out.palette = palette;
  const auto target = Surface::wrap(out, static_cast<BYTE*>(bits));
  // Columns beyond either image's width are not copied.
  const int width = std::min(format->width, surface.width());
  for (int i = 0; i < count; ++i) {
    copy_pixels(surface, row_of_scan(*format, surface.height(), first + i), *target, i, width);
  }
  return count;
}

int set_dib_bits(Surface& surface, UINT start, UINT lines, const VOID* bits, const BITMAPINFO* info, UINT usage) {
  auto format = dib_format(info, usage);
  if (!format || !bits) return invalid_parameter();
  const int first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(surface.height())));
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(surface.height() - first)));
  if (count == 0) return 0;
  SurfaceFormat in = *format;
  in.height = count;
  // The caller's buffer is read from its first row as scan `start`, each following row as the next
  // scan.
  in.order = RowOrder::top_down;
  const auto source = Surface::wrap(in, static_cast<BYTE*>(const_cast<VOID*>(bits)));
  const int width = std::min(format->width, surface.width());
  for (int i = 0; i < count; ++i) {
    copy_pixels(*source, i, surface, row_of_scan(*format, surface.height(), first + i), width);
  }
  return count;
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  // The DC handle must be valid, although the pixels come only from the bitmap.
  if (!get_object<DeviceContext>(hdc)) return 0;
  const auto object = get_object<Bitmap>(bitmap);
  if (!object) return 0;
  if (!info) return invalid_parameter();
  return get_dib_bits(*object->surface(), start, lines, bits, info, usage);
}

int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const VOID* bits, const BITMAPINFO* info,
                     UINT usage) {
  // A null DC is allowed here; only a non-null invalid one fails.
  if (hdc && !get_object<DeviceContext>(hdc)) return 0;
  const auto object = get_object<Bitmap>(bitmap);
  if (!object) return 0;
  return set_dib_bits(*object->surface(), start, lines, bits, info, usage);
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int x_source, int y_source, int width_source,
                         int height_source, const VOID* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  const auto dc = get_object<DeviceContext>(hdc);
  if (!dc) return 0;
  auto format = dib_format(info, usage);
  // Zero source extents are rejected, which keeps the blit from scaling out of an empty source.
  if (!format || !bits || width_source == 0 || height_source == 0) return invalid_parameter();
  const auto source = Surface::wrap(*format, static_cast<BYTE*>(const_cast<VOID*>(bits)));
  // The source rectangle of a bottom-up DIB is measured from its lower-left corner.
  const int top = format->order == RowOrder::bottom_up ? format->height - y_source - height_source : y_source;
  // Only the destination goes through the DC's origin mapping; source coordinates index the DIB
  // directly.
  const POINT origin = dc->to_device(x, y);
  const BlitSource blit_source{source.get(), BlitArea{x_source, top, width_source, height_source},
                               dc->attributes.bk_color};
  stretch_blit(*dc, BlitArea{origin.x, origin.y, width, height}, &blit_source, rop, dc->attributes.stretch_mode);
  // The result is the absolute source height, however much of it clipping left visible.
  return std::abs(height_source);
}

}  // extern "C"
