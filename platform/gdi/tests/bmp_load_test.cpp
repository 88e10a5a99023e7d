// LoadImage of BMP files (1, 8 and 24 bits, both row orders, palettes, row padding), of bitmap
// resources through the resource hook, and refusal of malformed files.
#include <sys/resource.h>

#include <fstream>

#include "bmp_builder.h"
#include "gdi/bitmap_files.h"
#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

class BmpLoadTest : public GdiTest {
 protected:
  // Writes the bytes to the host file that the guest path maps to, creating its folders first.
  void put(const std::u16string& path, const std::string& bytes) const {
    const auto host = machine_.host(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }

  // Loads the file and returns its pixels (rows from the top), or an empty vector.
  static std::vector<std::vector<COLORREF>> pixels_of(HANDLE image) {
    std::vector<std::vector<COLORREF>> rows;
    BITMAP bm{};
    // A null handle, or one GetObjectW rejects, gives no rows, so a failed load compares equal to
    // an empty expectation.
    if (!image || !GetObjectW(image, sizeof(bm), &bm)) return rows;
    const HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel reads through a DC, so the image is selected into a memory DC, and the previous
    // object is put back before the DC is deleted.
    const HGDIOBJ previous = SelectObject(dc, image);
    for (int y = 0; y < bm.bmHeight; ++y) {
      rows.emplace_back();
      for (int x = 0; x < bm.bmWidth; ++x) rows.back().push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return rows;
  }
};

// RGBQUAD is blue, green, red, reserved, so index 0 is red and the last index is blue.
const std::vector<RGBQUAD> kTwoColors = {{0, 0, 255, 0}, {255, 0, 0, 0}};                    // red, blue
const std::vector<RGBQUAD> kThreeColors = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // red, green, blue

struct LoadCase {
  const char* name;
  BmpLayout layout;
  std::vector<std::vector<COLORREF>> expected;
};

TEST_F(BmpLoadTest, LoadsOneEightAndTwentyFourBitFiles) {
  const LoadCase cases[] = {
      {"1 bit, 10 wide (rows padded from 2 to 4 bytes), bottom-up",
       {10, 2, 1, kTwoColors, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}}},
       {{kBlue, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kBlue},
        {kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kRed}}},
      {"1 bit, top-down", {3, -2, 1, kTwoColors, {{1, 1, 0}, {0, 0, 1}}}, {{kBlue, kBlue, kRed}, {kRed, kRed, kBlue}}},
      {"8 bits, 3 wide (padded to 4), bottom-up",
       {3, 2, 8, kThreeColors, {{0, 1, 2}, {2, 2, 0}}},
       {{kRed, kGreen, kBlue}, {kBlue, kBlue, kRed}}},
      {"8 bits, top-down", {2, -2, 8, kThreeColors, {{1, 0}, {2, 1}}}, {{kGreen, kRed}, {kBlue, kGreen}}},
      {"24 bits, 3 wide (9 bytes padded to 12), bottom-up",
       {3, 2, 24, {}, {{kRed, kGreen, kBlue}, {RGB(1, 2, 3), kWhite, kBlack}}},
       {{kRed, kGreen, kBlue}, {RGB(1, 2, 3), kWhite, kBlack}}},
      {"24 bits, top-down", {1, -2, 24, {}, {{RGB(9, 8, 7)}, {RGB(6, 5, 4)}}}, {{RGB(9, 8, 7)}, {RGB(6, 5, 4)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put(u"C:\\pics\\picture.bmp", bmp_file(c.layout));
    // Each file must give the same pixels as a device bitmap and as a DIB section.
    for (UINT flags : {UINT{LR_LOADFROMFILE}, UINT{LR_LOADFROMFILE | LR_CREATEDIBSECTION}}) {
      SCOPED_TRACE(flags);
      SetLastError(kSentinel);
      const HANDLE image = LoadImageW(nullptr, u"C:\\pics\\picture.bmp", IMAGE_BITMAP, 0, 0, flags);
      ASSERT_NE(image, nullptr);
      // The sentinel survives only if the successful load never calls SetLastError.
      EXPECT_EQ(GetLastError(), kSentinel);
      EXPECT_EQ(pixels_of(image), c.expected);
      DeleteObject(image);
    }
  }
}

TEST_F(BmpLoadTest, DibSectionsKeepTheFileFormat) {
  // The load below uses other letter case, so the test expects paths to match case-insensitively.
  put(u"C:\\pics\\eight.bmp", bmp_file({3, 2, 8, kThreeColors, {{0, 1, 2}, {2, 2, 0}}}));
  const HANDLE section =
      LoadImageA(nullptr, "c:\\PICS\\eight.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(section, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  // Three 8-bit pixels take 3 bytes, padded to 4.
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  EXPECT_EQ(static_cast<const BYTE*>(ds.dsBm.bmBits)[0], 2);  // bottom row first, as in the file
  const HANDLE device = LoadImageA(nullptr, "C:\\pics\\eight.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  BITMAP bm{};
  // Asked for a DIBSECTION, a device bitmap returns only the size of a BITMAP.
  ASSERT_EQ(GetObjectW(device, sizeof(ds), &ds), static_cast<int>(sizeof(BITMAP)));
  ASSERT_TRUE(GetObjectW(device, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  const HANDLE mono = LoadImageA(nullptr, "C:\\pics\\eight.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_MONOCHROME);
  ASSERT_TRUE(GetObjectW(mono, sizeof(bm), &bm));
  // LR_MONOCHROME turns the same 8-bit file into a 1-bit bitmap.
  EXPECT_EQ(bm.bmBitsPixel, 1);
  for (HANDLE h : {section, device, mono}) DeleteObject(h);
}

TEST_F(BmpLoadTest, RequestedSizeStretchesTheImage) {
  put(u"C:\\pics\\two.bmp", bmp_file({2, 1, 24, {}, {{kRed, kBlue}}}));
  // Asking for 4 x 2 from a 2 x 1 file doubles each pixel both ways.
  const HANDLE image = LoadImageW(nullptr, u"C:\\pics\\two.bmp", IMAGE_BITMAP, 4, 2, LR_LOADFROMFILE);
  const std::vector<std::vector<COLORREF>> expected = {{kRed, kRed, kBlue, kBlue}, {kRed, kRed, kBlue, kBlue}};
  EXPECT_EQ(pixels_of(image), expected);
  DeleteObject(image);
}

// Returns a copy with the 4 bytes at offset replaced by the little-endian value. In these files
// the pixel offset is at 10, the header size at 14, width at 18, height at 22, planes at 26, bits
// at 28, compression at 30 and colours used at 46.
std::string with_u32(std::string bytes, std::size_t offset, std::uint32_t value) {
  std::string v;
  put32(v, value);
  return bytes.replace(offset, 4, v);
}

std::string with_u16(std::string bytes, std::size_t offset, std::uint16_t value) {
  std::string v;
  put16(v, value);
  return bytes.replace(offset, 2, v);
}

TEST_F(BmpLoadTest, MalformedFilesAreRefused) {
  // 74 bytes: 14 + 40 header bytes, 12 bytes of palette and two rows padded to 4.
  const std::string good = bmp_file({3, 2, 8, kThreeColors, {{0, 1, 2}, {2, 2, 0}}});
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"file header only", good.substr(0, 14)},
      {"wrong magic", "BN" + good.substr(2)},
      {"information header cut", good.substr(0, 40)},
      {"header size below 40", with_u32(good, 14, 12)},
      {"header size beyond the file", with_u32(good, 14, 0x7FFFFFF0)},
      {"zero width", with_u32(good, 18, 0)},
      {"negative width", with_u32(good, 18, 0xFFFFFFFF)},
      {"zero height", with_u32(good, 22, 0)},
      {"enormous size", with_u32(with_u32(good, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF)},
      {"two planes", with_u16(good, 26, 2)},
      {"7 bits per pixel", with_u16(good, 28, 7)},
      {"run-length compressed", with_u32(good, 30, BI_RLE8)},
      {"palette larger than the file", with_u32(good, 46, 256)},
      {"pixel offset beyond the file", with_u32(good, 10, 5000)},
      {"pixel offset inside the file header", with_u32(good, 10, 4)},
      {"pixels cut short", good.substr(0, good.size() - 3)},
  };
  // Every case must fail with ERROR_INVALID_DATA. A width of 0xFFFFFFFF reads as -1, and 256
  // palette entries need 1024 bytes that the file lacks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put(u"C:\\pics\\bad.bmp", c.bytes);
    SetLastError(kSentinel);
    EXPECT_EQ(LoadImageW(nullptr, u"C:\\pics\\bad.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
}

// 54 bytes claiming 65536 x 4096 pixels of 32 bits (found by fuzzing) are refused before the 1 GiB they
// claim is taken: the process's peak memory stays where it was.
TEST_F(BmpLoadTest, AFileIsCheckedForItsPixelsBeforeMemoryIsTaken) {
  const std::string good = bmp_file({3, 2, 24, {}, {{kRed, kRed, kRed}, {kRed, kRed, kRed}}});
  // The 24-bit file has no palette, so its first 54 bytes are the two headers alone. With the
  // pixel offset set to 54, the pixels would start at the end of the file, while the header asks
  // for 65536 x 4096 x 4 = 2^30 bytes.
  const std::string claim =
      with_u16(with_u32(with_u32(with_u32(good.substr(0, 54), 10, 54), 18, 65536), 22, 4096), 28, 32);
  put(u"C:\\pics\\huge.bmp", claim);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  SetLastError(kSentinel);
  EXPECT_EQ(LoadImageW(nullptr, u"C:\\pics\\huge.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  getrusage(RUSAGE_SELF, &after);
  // On Linux ru_maxrss is in kilobytes, as the message assumes, so the bound is 64 MiB.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

struct LoadErrorCase {
  const char* name;
  const char16_t* path;
  UINT type;
  UINT flags;
  DWORD last_error;
};

TEST_F(BmpLoadTest, LoadErrors) {
  put(u"C:\\pics\\ok.bmp", bmp_file({1, 1, 24, {}, {{kRed}}}));
  // Without LR_LOADFROMFILE the string names a resource, and with no finder installed the lookup
  // fails at its type rather than its name.
  const LoadErrorCase cases[] = {
      {"missing file", u"C:\\pics\\none.bmp", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_FILE_NOT_FOUND},
      {"missing folder", u"C:\\nowhere\\none.bmp", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_PATH_NOT_FOUND},
      {"a folder", u"C:\\pics", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_ACCESS_DENIED},
      {"icon", u"C:\\pics\\ok.bmp", IMAGE_ICON, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
      {"unknown type", u"C:\\pics\\ok.bmp", 9, LR_LOADFROMFILE, ERROR_INVALID_PARAMETER},
      {"resource without a resource finder", u"LOGO", IMAGE_BITMAP, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(LoadImageW(nullptr, c.path, c.type, 0, 0, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

TEST_F(BmpLoadTest, ResourcesComeThroughTheFinder) {
  const std::string dib = packed_dib({2, 1, 24, {}, {{kGreen, kBlue}}});
  // The finder gets the resource name and returns a packed DIB, without the file header, only for
  // id 129. Any other id yields nullopt, which surfaces as ERROR_RESOURCE_NAME_NOT_FOUND.
  set_bitmap_resource_finder([&](HINSTANCE, const ResourceName& name) -> std::optional<std::vector<BYTE>> {
    if (name.id != 129) return std::nullopt;
    return std::vector<BYTE>(dib.begin(), dib.end());
  });
  const HANDLE image = LoadImageA(nullptr, MAKEINTRESOURCEA(129), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_EQ(pixels_of(image), (std::vector<std::vector<COLORREF>>{{kGreen, kBlue}}));
  SetLastError(kSentinel);
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(130), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // The lambda holds dib by reference, so the finder is removed before dib goes out of scope.
  set_bitmap_resource_finder(nullptr);
  DeleteObject(image);
}

}  // namespace
}  // namespace vwin::gdi::testing
