/*
 * Reads and writes Windows bitmap images. decode_bmp_file and decode_packed_dib only work out
 * where the pixels start and then share decode. decode checks the header and palette against the
 * buffer, builds the surface format through dib_format, and confirms every row fits before
 * allocating and copying the raw rows. encode_bmp24 writes any surface as a 24-bit bottom-up file,
 * and write_bmp24 stores that encoding on the host disk.
 */
#include "gdi/bmp_file.h"

#include <cstring>
#include <fstream>

#include "gdi/dib_format.h"

namespace vwin::gdi {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr WORD kBitmapMagic = 0x4D42;  // "BM"

template <typename T>
T read_le(std::span<const BYTE> bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

template <typename T>
void put_le(std::vector<BYTE>& out, T value) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Header and palette at the start of `dib`; the pixels at `pixel_offset` (relative to `dib`).
DecodedBitmap decode(std::span<const BYTE> dib, std::size_t pixel_offset) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return {};
  const auto header = read_le<BITMAPINFOHEADER>(dib, 0);
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > dib.size()) return {};
  const std::size_t palette_bytes = dib_palette_entries(header) * sizeof(RGBQUAD);
  if (header.biBitCount <= 8 && header.biSize + palette_bytes > dib.size()) return {};
  // The header and palette are copied into a buffer of their own, so dib_format is given one
  // contiguous BITMAPINFO.
  std::vector<BYTE> info(header.biSize + palette_bytes);
  std::memcpy(info.data(), dib.data(), info.size());
  const auto format = dib_format(reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  if (!format || pixel_offset > dib.size()) return {};
  // The file must hold every row before any memory is taken for them: a small file may claim any size.
  const std::size_t stride = Surface::stride_for(format->width, format->bits, format->row_alignment);
  // Dividing the remaining bytes by the stride avoids the overflow that stride * height could
  // cause. For example, 100 bytes left with stride 4 hold 25 rows, so a claimed height of 30 is
  // rejected.
  if (stride == 0 || (dib.size() - pixel_offset) / stride < static_cast<std::size_t>(format->height)) return {};
  auto surface = Surface::create(*format);
  // A second check against the surface's real size, made before the copy.
  if (!surface || dib.size() - pixel_offset < surface->size_bytes()) return {};
  std::memcpy(surface->data(), dib.data() + pixel_offset, surface->size_bytes());
  return DecodedBitmap{std::move(surface), header};
}

}  // namespace

DecodedBitmap decode_bmp_file(std::span<const BYTE> file) {
  if (file.size() < kFileHeaderSize || read_le<WORD>(file, 0) != kBitmapMagic) return {};
  // The file header's pixel offset counts from the start of the file. Subtracting the 14-byte
  // header makes it relative to the DIB; the usual 54 becomes 40.
  const DWORD pixel_offset = read_le<DWORD>(file, 10);
  if (pixel_offset < kFileHeaderSize) return {};
  return decode(file.subspan(kFileHeaderSize), pixel_offset - kFileHeaderSize);
}

DecodedBitmap decode_packed_dib(std::span<const BYTE> dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return {};
  const auto header = read_le<BITMAPINFOHEADER>(dib, 0);
  // In a packed DIB, the pixels start right after the header and the palette it declares.
  return decode(dib, header.biSize + dib_palette_entries(header) * sizeof(RGBQUAD));
}

std::vector<BYTE> encode_bmp24(const Surface& surface) {
  const int width = surface.width(), height = surface.height();
  // Width 3 gives 9 bytes of pixels per row, padded to a stride of 12. A 3-by-2 image is then 54 +
  // 24 = 78 bytes.
  const std::size_t stride = Surface::stride_for(width, 24, 4);
  const std::size_t offset = kFileHeaderSize + sizeof(BITMAPINFOHEADER);
  std::vector<BYTE> out;
  out.reserve(offset + stride * static_cast<std::size_t>(height));
  put_le<WORD>(out, kBitmapMagic);
  put_le<DWORD>(out, static_cast<DWORD>(offset + stride * static_cast<std::size_t>(height)));
  put_le<WORD>(out, 0);
  put_le<WORD>(out, 0);
  put_le<DWORD>(out, static_cast<DWORD>(offset));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  put_le(out, header);
  // A positive biHeight marks a bottom-up image, so the surface's last row is written first.
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < width; ++x) {
      const COLORREF c = surface.color_of(surface.pixel(x, y));
      out.push_back(GetBValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetRValue(c));
    }
    out.resize(row_start + stride, 0);
  }
  return out;
}

bool write_bmp24(const Surface& surface, const std::filesystem::path& host_file) {
  const auto bytes = encode_bmp24(surface);
  std::ofstream out(host_file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream keeps its failure state, so false covers an open that failed as well as a failed
  // write.
  return static_cast<bool>(out.flush());
}

}  // namespace vwin::gdi
