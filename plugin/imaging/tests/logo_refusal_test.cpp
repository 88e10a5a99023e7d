// Pictures the conversions cannot read safely are refused before anything is written; the size limit
// holds at its boundary; preview paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fileapi.h"
#include "logo_picture.h"
#include "logo_preview.h"
#include "logo_test_pictures.h"

namespace imaging_testing {
namespace {

class LogoRefusalTest : public ImagingTest {
 protected:
  // The preview's existence is checked after each refusal, so nothing may be written before a
  // picture is refused.
  std::string SourcePath() const { return Utf8(TempFile(u"logo.bmp")); }
  bool PreviewExists() const { return Exists(TempFile(u"logoTemp.bmp")); }
};

const auto kGrayLevel = [](int, int) { return BYTE{100}; };
const auto kGrayPixel = [](int, int) { return Pixel{100, 100, 100}; };

// A field of a built picture overwritten.
Bytes WithDword(Bytes file, std::size_t offset, DWORD value) {
  const Bytes field = Dword(value);
  std::copy(field.begin(), field.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
  return file;
}

Bytes Truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

// An 8-bit picture of 4 x 2 without a palette: pixel data at 54.
Bytes PalettelessGray() {
  // A pixel offset of 54 with no colours used leaves an 8-bit picture with no palette entries. Its
  // 4 × 2 pixels fill 8 bytes, a 4-byte stride.
  return Join({FileHeader(54 + 8, 54), InfoHeader({.width = 4, .height = 2, .bitCount = 8}), Repeat(100, 8)});
}

struct BadPicture {
  const char* name;
  Bytes file;
  int depth;  // the gray variant tried
};

TEST_F(LogoRefusalTest, BadPicturesAreRefusedAndNothingIsWritten) {
  // An 8-bit picture's pixel data starts at 1078, which is 54 bytes of headers plus 256 palette
  // entries of 4 bytes. So 600 bytes cuts the palette, and 1078 + 15 leaves the last 4-byte row
  // one byte short. A height of 700 claims rows far past the four in the file.
  const BadPicture cases[] = {
      {"header only", Truncated(Picture24(4, 4, kGrayPixel), 54), 24},
      {"shorter than the headers", Truncated(Picture24(4, 4, kGrayPixel), 30), 24},
      {"palette cut short", Truncated(Picture8(4, 4, kGrayLevel), 600), 8},
      {"last row one byte short", Truncated(Picture8(4, 4, kGrayLevel), 1078 + 15), 8},
      {"width 0", WithDword(Picture24(4, 4, kGrayPixel), 18, 0), 24},
      {"height 0", WithDword(Picture8(4, 4, kGrayLevel), 22, 0), 8},
      {"top-down rows", WithDword(Picture24(4, 4, kGrayPixel), 22, static_cast<DWORD>(-4)), 24},
      {"negative width", WithDword(Picture8(4, 4, kGrayLevel), 18, static_cast<DWORD>(-4)), 8},
      {"declared 100000 x 100000", WithDword(WithDword(Picture24(4, 4, kGrayPixel), 18, 100000), 22, 100000), 24},
      {"rows overrunning the file", WithDword(Picture24(4, 4, kGrayPixel), 22, 700), 24},
      {"run-length compressed", WithDword(Picture8(4, 4, kGrayLevel), 30, 1), 8},
      {"palette-less 8-bit", PalettelessGray(), 8},
      {"not BM", WithDword(Picture24(4, 4, kGrayPixel), 0, 0x4D42 << 16 | 0x5A4D), 24},
      {"1-bit read as 24-bit",
       Picture1(
           4, 4, [](int, int) { return true; }, Join({Colour(0, 0, 0), Colour(255, 255, 255)})),
       24},
  };
  char preview[kLogoPathSize];
  for (const BadPicture& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(TempFile(u"logo.bmp"), c.file);
    // Filling the buffer with 'x' makes the check below show that the conversion cleared it, since
    // a refusal could otherwise leave earlier contents.
    std::memset(preview, 'x', sizeof preview);
    const int gray = c.depth == 24 ? ConvertToGrayPreview24(SourcePath().c_str(), preview, 0, 0)
                                   : ConvertToGrayPreview8(SourcePath().c_str(), preview, 0, 0);
    EXPECT_EQ(gray, kPreviewRefused);
    EXPECT_EQ(preview[0], '\0');
    EXPECT_FALSE(PreviewExists());
    const int mono = ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneErrorDiffuse, 0, 0);
    // Only a negative result is required, as a file that is not an uncompressed "BM" of either
    // depth gets -1 from the dispatch while other bad files get -2.
    EXPECT_LT(mono, 0);
    EXPECT_FALSE(PreviewExists());
  }
}

TEST_F(LogoRefusalTest, MonoDispatchAndVariantResults) {
  char preview[kLogoPathSize];
  // Not an uncompressed 24 or 8-bit "BM" bitmap: -1 from the dispatch, buffer cleared.
  WriteBytes(TempFile(u"logo.bmp"), WithDword(Picture8(4, 4, kGrayLevel), 30, 1));
  EXPECT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneNone, 0, 0), kPreviewFailed);
  EXPECT_EQ(preview[0], '\0');
  // Of the right kind but unreadable: -2 with the source path in the buffer.
  WriteBytes(TempFile(u"logo.bmp"), WithDword(Picture8(4, 4, kGrayLevel), 22, 100000));
  EXPECT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneNone, 0, 0), kPreviewRefused);
  EXPECT_EQ(std::string(preview), SourcePath());
  EXPECT_FALSE(PreviewExists());
  // A missing source, and a method out of range.
  EXPECT_EQ(ConvertToMonoPreview(Utf8(TempFile(u"absent.bmp")).c_str(), preview, kHalftoneNone, 0, 0), kPreviewFailed);
  EXPECT_EQ(ConvertToGrayPreview24(Utf8(TempFile(u"absent.bmp")).c_str(), preview, 0, 0), kPreviewFailed);
  WriteBytes(TempFile(u"logo.bmp"), Picture8(4, 4, kGrayLevel));
  // Method 4 is outside the enumeration. MonoPreviewFile gives no bytes for it, so the result is a
  // failure and no file is written.
  EXPECT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, static_cast<HalftoneMethod>(4), 0, 0), kPreviewFailed);
  EXPECT_FALSE(PreviewExists());
}

TEST_F(LogoRefusalTest, SizeLimitAtTheBoundaryAndOnePast) {
  struct SizeCase {
    LONG width, height;
    int expected;
  };
  // The largest picture accepted is 1024 × 768. One more column, even in a single row, or one more
  // row, even in a single column, is refused by both the mono and the gray conversions.
  const SizeCase cases[] = {
      {1024, 768, kPreviewWritten},
      {1025, 1, kPreviewRefused},
      {1, 769, kPreviewRefused},
      {1024, 1, kPreviewWritten},
  };
  char preview[kLogoPathSize];
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    WriteBytes(TempFile(u"logo.bmp"), Picture24(c.width, c.height, kGrayPixel));
    EXPECT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneErrorDiffuse, 0, 0), c.expected);
    EXPECT_EQ(PreviewExists(), c.expected == kPreviewWritten);
    EXPECT_EQ(ConvertToGrayPreview24(SourcePath().c_str(), preview, 0, 0), c.expected);
    // Deleting the preview makes each case's existence check reflect that case alone.
    DeleteFileA(Utf8(TempFile(u"logoTemp.bmp")).c_str());
  }
}

TEST_F(LogoRefusalTest, AnExistingPreviewIsReplaced) {
  // An older 5000-byte preview must be replaced whole; the new preview is much shorter, so any
  // leftover tail would show.
  WriteBytes(TempFile(u"logoTemp.bmp"), Bytes(5000, 0xAB));
  WriteBytes(TempFile(u"logo.bmp"), Picture8(4, 1, kGrayLevel));
  char preview[kLogoPathSize];
  ASSERT_EQ(ConvertToGrayPreview8(SourcePath().c_str(), preview, 0, 0), kPreviewWritten);
  EXPECT_EQ(ReadBytes(TempFile(u"logoTemp.bmp")), GrayPreview(4, 1, Bytes{100, 100, 100, 100}));
}

TEST_F(LogoRefusalTest, APreviewThatCannotBeCreatedFails) {
  WriteBytes(TempFile(u"logo.bmp"), Picture8(4, 1, kGrayLevel));
  // A directory named like the preview file stops the preview from being created, so both
  // conversions fail with -1.
  ASSERT_TRUE(CreateDirectoryA(Utf8(TempFile(u"logoTemp.bmp")).c_str(), nullptr));
  char preview[kLogoPathSize];
  EXPECT_EQ(ConvertToGrayPreview8(SourcePath().c_str(), preview, 0, 0), kPreviewFailed);
  EXPECT_EQ(ConvertToMonoPreview(SourcePath().c_str(), preview, kHalftoneDitherM4, 0, 0), kPreviewFailed);
  EXPECT_EQ(preview[0], '\0');
}

TEST(LogoPreviewPath, LastFourCharactersBecomeTempBmp) {
  // The last four characters are replaced whatever they are, so a name without an extension loses
  // "logo".
  EXPECT_EQ(LogoPreviewPath("C:\\pics\\logo.bmp"), "C:\\pics\\logoTemp.bmp");
  EXPECT_EQ(LogoPreviewPath("C:\\pics\\logo"), "C:\\pics\\Temp.bmp");
  // A path shorter than four characters gives an empty result.
  EXPECT_EQ(LogoPreviewPath("a.b"), "");
  // 255 characters give a 259-character preview path, which is still accepted; 256 characters are
  // refused with an empty result.
  EXPECT_EQ(LogoPreviewPath(std::string(255, 'a')), std::string(251, 'a') + "Temp.bmp");
  EXPECT_EQ(LogoPreviewPath(std::string(256, 'a')), "");
}

}  // namespace
}  // namespace imaging_testing
