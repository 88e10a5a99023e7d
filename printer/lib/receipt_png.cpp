#include "receipt_png.h"

#include "gdi/png_writer.h"

namespace vwin::printer {
namespace {

// The picture seen as an 8-bit surface with a gray palette (no copy of the pixels).
std::shared_ptr<gdi::Surface> as_surface(const GrayBitmap& picture) {
  gdi::SurfaceFormat format;
  format.width = picture.width;
  format.height = picture.height;
  format.bits = 8;
  format.row_alignment = 1;
  format.palette.resize(256);
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<BYTE>(i);
    format.palette[static_cast<std::size_t>(i)] = RGBQUAD{level, level, level, 0};
  }
  return gdi::Surface::wrap(std::move(format), const_cast<BYTE*>(picture.pixels.data()));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const GrayBitmap& picture) {
  auto surface = as_surface(picture);
  if (!surface) return std::nullopt;
  return gdi::encode_png(*surface);
}

bool write_png(const GrayBitmap& picture, const std::filesystem::path& file) {
  auto surface = as_surface(picture);
  return surface && gdi::write_png(*surface, file);
}

}  // namespace vwin::printer
