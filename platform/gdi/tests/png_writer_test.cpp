// The PNG writer: images read back with libpng are pixel exact.
#include "gdi/png_writer.h"

#include <png.h>

#include <fstream>

#include "gdi/surface_dc.h"
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class PngWriterTest : public GdiTest {};

struct Decoded {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgb;
};

// The simplified libpng API converts the stored format to 3 bytes per pixel with PNG_FORMAT_RGB.
// This puts every source depth into one layout. Any read failure returns an empty Decoded (0 by 0,
// no bytes), so the comparisons fail instead of reading garbage.
Decoded decode(const std::vector<BYTE>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for tightly packed rows, matching expected_rgb.
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return Decoded{};
  out.width = image.width;
  out.height = image.height;
  return out;
}

// This reads pixels through GetPixel in row order as R, G, B bytes, the same layout decode
// produces.
std::vector<png_byte> expected_rgb(const Canvas& canvas) {
  std::vector<png_byte> rgb;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF c = canvas.at(x, y);
      rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  }
  return rgb;
}

TEST_F(PngWriterTest, PixelsReadBackExactly) {
  for (int bits : {1, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    Canvas canvas(5, 3, bits);
    // Fifteen distinct colours cover the 5 by 3 canvas. At 1 and 8 bits they collapse onto the
    // palette, but expected_rgb reads the same mapped pixels, so only the writer is being tested.
    for (int i = 0; i < 15; ++i) SetPixel(canvas.dc(), i % 5, i / 5, RGB(i * 17, 255 - i * 13, (i * 71) % 256));
    const auto bytes = encode_png(*bitmap_surface(canvas.bitmap()));
    ASSERT_TRUE(bytes.has_value());
    // Bytes 1 to 3 of the PNG signature are the letters "PNG".
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
    const Decoded image = decode(*bytes);
    EXPECT_EQ(image.width, 5u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(image.rgb, expected_rgb(canvas));
  }
}

TEST_F(PngWriterTest, WritesAFile) {
  Canvas canvas(2, 2, 24, RGB(1, 2, 3));
  const auto path = machine_.root() / "shot.png";
  ASSERT_TRUE(write_png(*bitmap_surface(canvas.bitmap()), path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Decoded image = decode(bytes);
  EXPECT_EQ(image.rgb, expected_rgb(canvas));
  // The missing directory makes the file impossible to open, and write_png must then return false.
  EXPECT_FALSE(write_png(*bitmap_surface(canvas.bitmap()), machine_.root() / "missing" / "shot.png"));
}

}  // namespace
}  // namespace vwin::gdi::testing
