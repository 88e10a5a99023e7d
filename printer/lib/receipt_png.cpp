/*
 * Adapts a GrayBitmap to the graphics module's gray PNG writer, either returning the encoded bytes
 * or writing them straight to a file.
 */
#include "receipt_png.h"

#include "gdi/png_writer.h"

namespace vwin::printer {

std::optional<std::vector<std::uint8_t>> encode_png(const GrayBitmap& picture) {
  return gdi::encode_gray_png(picture.pixels.data(), picture.width, picture.height);
}

bool write_png(const GrayBitmap& picture, const std::filesystem::path& file) {
  return gdi::write_gray_png(picture.pixels.data(), picture.width, picture.height, file);
}

}  // namespace vwin::printer
