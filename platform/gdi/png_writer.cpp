/*
 * Encodes pixels as PNG in memory with libpng and can write the bytes to a host file. A surface is
 * first turned into packed RGB bytes through its colour mapping, while gray pictures are used as
 * given. Both paths build a table of row pointers into the buffer and pass it to run_encoder,
 * whose write callback appends to a vector. A libpng error longjmps back to run_encoder and ends
 * as nullopt.
 */
#include "gdi/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <fstream>

namespace vwin::gdi {
namespace {

// The io pointer set in run_encoder is the output vector, so each chunk libpng emits is appended
// in order.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output stays in memory, so there is nothing to flush.
void flush_nothing(png_structp) {}

// Only plain data lives in this frame, so libpng's error jump leaves nothing to destroy.
bool run_encoder(png_structp png, png_infop info, int width, int height, int color_type, png_bytepp rows,
                 std::vector<BYTE>* out) {
  // setjmp returns zero on the first pass. On an error libpng's default handler jumps back here
  // with a nonzero value, and the encoder reports false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Gray pictures are receipts: long, mostly white, black and white dots. Unfiltered rows at zlib's
  // fastest level keep them small and take a fraction of the time of the adaptive default.
  if (color_type == PNG_COLOR_TYPE_GRAY) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

std::vector<BYTE> rgb_pixels(const Surface& surface) {
  std::vector<BYTE> rgb;
  // Sizes are widened to size_t before multiplying, so large surfaces do not overflow int.
  rgb.reserve(static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height()) * 3);
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      // pixel() returns a surface value, not a COLORREF, so color_of maps it back before it is
      // split into red, green and blue.
      const COLORREF c = surface.color_of(surface.pixel(x, y));
      rgb.push_back(GetRValue(c));
      rgb.push_back(GetGValue(c));
      rgb.push_back(GetBValue(c));
    }
  }
  return rgb;
}

std::optional<std::vector<BYTE>> encode_rows(int width, int height, int color_type, const BYTE* pixels,
                                             std::size_t row_bytes) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // png_bytep is non-const, so the buffer's address is cast. Row y starts y * row_bytes into the
  // buffer.
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<BYTE*>(pixels) + y * row_bytes;
  std::vector<BYTE> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  const bool ok = info && run_encoder(png, info, width, height, color_type, rows.data(), &out);
  // info is null when its creation failed, and passing nullptr then destroys only the write
  // struct. Cleanup runs on both the success and the error path.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) return std::nullopt;
  return out;
}

bool write_file(const std::optional<std::vector<BYTE>>& bytes, const std::filesystem::path& host_file) {
  if (!bytes) return false;
  std::ofstream out(host_file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // Success needs the stream to stay good through open, write and flush. A file that cannot be
  // opened leaves the stream failed, so this returns false.
  return static_cast<bool>(out.flush());
}

}  // namespace

std::optional<std::vector<BYTE>> encode_png(const Surface& surface) {
  const std::vector<BYTE> rgb = rgb_pixels(surface);
  // The row stride is width * 3: three bytes per pixel with no padding.
  return encode_rows(surface.width(), surface.height(), PNG_COLOR_TYPE_RGB, rgb.data(),
                     static_cast<std::size_t>(surface.width()) * 3);
}

bool write_png(const Surface& surface, const std::filesystem::path& host_file) {
  return write_file(encode_png(surface), host_file);
}

std::optional<std::vector<BYTE>> encode_gray_png(const BYTE* pixels, int width, int height) {
  return encode_rows(width, height, PNG_COLOR_TYPE_GRAY, pixels, static_cast<std::size_t>(width));
}

bool write_gray_png(const BYTE* pixels, int width, int height, const std::filesystem::path& host_file) {
  return write_file(encode_gray_png(pixels, width, height), host_file);
}

}  // namespace vwin::gdi
