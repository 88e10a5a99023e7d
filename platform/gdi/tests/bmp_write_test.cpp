// Writing bitmaps as 24-bit BMP files, byte for byte.
#include <fstream>
#include <sstream>

#include "bmp_builder.h"
#include "gdi/bitmap_files.h"
#include "gdi/bmp_file.h"
#include "gdi/surface_dc.h"
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class BmpWriteTest : public GdiTest {
 protected:
  // Reads the whole host file behind the guest path, or gives an empty string if it can't be
  // opened.
  std::string content_of(const std::u16string& path) const {
    std::ifstream in(machine_.host(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

// The 54 bytes a 24-bit bottom-up file starts with: file size 54 + pixel bytes, pixel offset 54, a
// 40-byte header and one plane. Then come six zero fields, from compression to important colours,
// with the image size among them.
std::string header_bytes(std::uint32_t width, std::uint32_t height, std::uint32_t pixel_bytes) {
  std::string out = "BM";
  put32(out, 54 + pixel_bytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, width);
  put32(out, height);
  put16(out, 1);
  put16(out, 24);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  return out;
}

TEST_F(BmpWriteTest, TwentyFourBitFileIsBottomUpWithPaddedRows) {
  Canvas canvas(2, 2, 32);
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
  SetPixel(canvas.dc(), 1, 0, RGB(4, 5, 6));
  SetPixel(canvas.dc(), 0, 1, RGB(7, 8, 9));
  SetPixel(canvas.dc(), 1, 1, RGB(10, 11, 12));
  const auto bytes = encode_bmp24(*bitmap_surface(canvas.bitmap()));
  // 2 pixels x 3 bytes = 6, padded to 8 per row, gives 16 pixel bytes, and each pixel is written
  // blue, green, red.
  const std::string expected = header_bytes(2, 2, 16) +
                               std::string{9, 8, 7, 12, 11, 10, 0, 0} +  // bottom row, padded from 6 to 8 bytes
                               std::string{3, 2, 1, 6, 5, 4, 0, 0};
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(BmpWriteTest, WatermarkSizedFile) {
  Canvas canvas(300, 300, 24);
  const auto bytes = encode_bmp24(*bitmap_surface(canvas.bitmap()));
  // 300 x 3 = 900 bytes is already a multiple of 4, so 300 rows give 270000 + 54.
  ASSERT_EQ(bytes.size(), 270054u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 54), header_bytes(300, 300, 270000));
}

TEST_F(BmpWriteTest, SavedFileLoadsBackWithTheSamePixels) {
  const BYTE rows[] = {0x80, 0x00};  // 2 x 1 monochrome: white, black
  const HBITMAP mono = CreateBitmap(2, 1, 1, 1, rows);
  // The save needs its folder to exist on the host, while the second save targets a folder that
  // doesn't.
  std::filesystem::create_directories(machine_.host(u"C:\\out"));
  SetLastError(kSentinel);
  ASSERT_TRUE(save_bitmap_as_bmp(mono, u"C:\\out\\mono.bmp"));
  EXPECT_EQ(GetLastError(), kSentinel);
  const std::string pixels("\xFF\xFF\xFF\0\0\0\0\0", 8);  // white, black, two bytes of padding
  EXPECT_EQ(content_of(u"C:\\out\\mono.bmp"), header_bytes(2, 1, 8) + pixels);
  SetLastError(kSentinel);
  EXPECT_FALSE(save_bitmap_as_bmp(mono, u"C:\\missing\\mono.bmp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  DeleteObject(mono);
}

}  // namespace
}  // namespace vwin::gdi::testing
