// ConvertWatermarkBitmap: 1-bit and 8-bit bitmaps expanded to 24 bits, 24-bit bitmaps copied, everything
// else refused; and the 300 x 300 file of the rendered text.
#include "imaging/watermark_bitmap.h"

#include "errhandlingapi.h"
#include "fileapi.h"
#include "imaging_fixture.h"
#include "winerror.h"

namespace imaging_testing {
namespace {

// The two palette colours differ in every byte, so a swapped entry or swapped channels would show
// in the comparison.
const Bytes kDark{0x10, 0x20, 0x30};   // blue, green, red of palette entry 0
const Bytes kLight{0xA0, 0xB0, 0xC0};  // and of entry 1

// Palette entry i of the 256-colour tests.
Bytes Entry(int i) {
  // All three bytes differ from entry to entry, so a pixel that picked the wrong entry is caught.
  return Bytes{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2)};
}

Bytes FullPalette() {
  Bytes palette;
  // Each entry gets a fourth zero byte, so the palette is 256 * 4 = 1024 bytes and pixels start at
  // 54 + 1024 = 1078.
  for (int i = 0; i < 256; ++i) palette = Join({palette, Entry(i), Bytes{0}});
  return palette;
}

// Width 10, two rows; each source row holds two bytes of bits (the bits past the width set) and two bytes of
// filler.
Bytes TwoColourSource(LONG height) {
  // The file size 70 is 62 + 8, two 4-byte rows. Bit 1 selects entry 1 (kLight), so 0xAA 0xFF
  // reads l d l d l d l d l l. The 0x5A filler must not show up in the output.
  return Join({FileHeader(70, 62),
               InfoHeader({.width = 10, .height = height, .bitCount = 1, .sizeImage = 8, .colorsUsed = 2}),
               Join({Bytes{0x10, 0x20, 0x30, 0}, Bytes{0xA0, 0xB0, 0xC0, 0}}),  // palette
               Bytes{0xAA, 0xFF, 0x5A, 0x5A},                                   // 1010101011
               Bytes{0x0F, 0x00, 0x5A, 0x5A}});                                 // 0000111100
}

// Rows of 30 pixel bytes and two 0xFF bytes; the information header is the source's but for 24 bits.
Bytes TwoColourExpected(LONG height) {
  const Bytes& d = kDark;
  const Bytes& l = kLight;
  // Each 24-bit row is 30 + 2 = 32 bytes, so the file size is 54 + 2 * 32 = 118, while the
  // image-size field stays the source's 8.
  return Join({FileHeader(118, 54),
               InfoHeader({.width = 10, .height = height, .bitCount = 24, .sizeImage = 8, .colorsUsed = 2}),
               Join({l, d, l, d, l, d, l, d, l, l, Bytes{0xFF, 0xFF}}),
               Join({d, d, d, d, l, l, l, l, d, d, Bytes{0xFF, 0xFF}})});
}

// Width 5, two rows of 8 bytes (three filler bytes each).
Bytes PaletteSource() {
  // Width 5 at 8 bits gives 8-byte rows, so 16 pixel bytes follow the 1078-byte prefix. The 0x77
  // filler would select entry 119 if it were read.
  return Join({FileHeader(1078 + 16, 1078),
               InfoHeader({.width = 5, .height = 2, .bitCount = 8, .sizeImage = 16, .colorsUsed = 256}), FullPalette(),
               Bytes{0, 1, 2, 254, 255, 0x77, 0x77, 0x77}, Bytes{7, 7, 8, 9, 10, 0x77, 0x77, 0x77}});
}

// Rows of 15 pixel bytes and one zero byte; image size 0.
Bytes PaletteExpected() {
  // 15 + 1 = 16 bytes per row gives 54 + 32 = 86. Each output pixel is the entry's three bytes
  // unchanged, and the image-size field is written as 0 even though the source had 16.
  return Join({FileHeader(86, 54),
               InfoHeader({.width = 5, .height = 2, .bitCount = 24, .sizeImage = 0, .colorsUsed = 256}),
               Join({Entry(0), Entry(1), Entry(2), Entry(254), Entry(255), Bytes{0}}),
               Join({Entry(7), Entry(7), Entry(8), Entry(9), Entry(10), Bytes{0}})});
}

// Width 3, two rows of 12 bytes, and five bytes after the pixels that a copy keeps too.
Bytes TrueColourSource() {
  Bytes pixels;
  // Width 3 at 24 bits is 9 pixel bytes plus 3 padding bytes per row, so 24 bytes in all and a
  // file size field of 54 + 24 = 78.
  for (BYTE b = 1; b <= 24; ++b) pixels.push_back(b);
  return Join({FileHeader(78, 54), InfoHeader({.width = 3, .height = 2, .bitCount = 24, .sizeImage = 24}), pixels,
               Bytes{9, 8, 7, 6, 5}});
}

class WatermarkBitmapTest : public ImagingTest {
 protected:
  // Both paths are fixed for the whole fixture, so every case overwrites the same two files.
  const std::u16string source_ = TempFile(u"picked.bmp");
  const std::u16string target_ = TempFile(u"Receipt1.bmp");
};

struct ConversionCase {
  const char* name;
  Bytes source;
  Bytes expected;
};

TEST_F(WatermarkBitmapTest, ConvertsOneAndEightBitBitmapsAndCopiesTwentyFourBitOnes) {
  const ConversionCase cases[] = {
      {"two colours, width 10", TwoColourSource(2), TwoColourExpected(2)},
      {"two colours, top-down", TwoColourSource(-2), TwoColourExpected(-2)},
      {"256 colours, width 5", PaletteSource(), PaletteExpected()},
      {"24 bits, copied byte for byte", TrueColourSource(), TrueColourSource()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(source_, c.source);
    // Conversion and copy report the same result code, so only the bytes written tell the two
    // paths apart.
    EXPECT_EQ(ConvertWatermarkBitmap(source_.c_str(), target_.c_str()), kWatermarkBitmapConverted);
    EXPECT_EQ(ReadBytes(target_), c.expected);
  }
}

TEST_F(WatermarkBitmapTest, TheTwentyFourBitCopyGetsTheArchiveAttributeOnly) {
  WriteBytes(source_, TrueColourSource());
  // A read-only source checks that the copy does not take over the source's attributes: only the
  // archive bit may be set on the target.
  ASSERT_TRUE(SetFileAttributesW(source_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ConvertWatermarkBitmap(source_.c_str(), target_.c_str()), kWatermarkBitmapConverted);
  EXPECT_EQ(GetFileAttributesW(target_.c_str()), DWORD{FILE_ATTRIBUTE_ARCHIVE});
}

struct RefusedCase {
  const char* name;
  Bytes source;
};

Bytes TwoColourWithRows(LONG width, LONG height, std::size_t rowBytes, std::size_t rowsPresent) {
  // The file-size field is 0 and the palette is two zero entries. `rowsPresent` rows of `rowBytes`
  // bytes each follow, so the test can claim more rows than it supplies.
  return Join({FileHeader(0, 62), InfoHeader({.width = width, .height = height, .bitCount = 1, .colorsUsed = 2}),
               Repeat(0, 8), Repeat(0x55, rowBytes * rowsPresent)});
}

Bytes TrueColourOf(LONG width, LONG height, std::size_t pixelBytes) {
  // No bit count is given, so InfoHeader's default applies. `pixelBytes` decides whether the pixel
  // data is complete.
  return Join({FileHeader(0, 54), InfoHeader({.width = width, .height = height}), Repeat(0x33, pixelBytes)});
}

// Files that are no 1, 8 or 24-bit uncompressed bitmap, or whose headers promise more than the file holds.
TEST_F(WatermarkBitmapTest, RefusesOtherBitmapsAndMalformedFilesLeavingTheTargetEmpty) {
  // Besides unsupported formats, the cases cover offsets that do not match the bit count, widths
  // and heights that are zero, negative, or large enough to overflow a row size, and files shorter
  // than their headers claim. Width 65536 is refused even with its 8192-byte row present.
  const RefusedCase cases[] = {
      {"not a bitmap", Join({Bytes{'G', 'I', 'F', '8', '9', 'a'}, Repeat(0, 80)})},
      {"file header only", Join({FileHeader(70, 62), Repeat(0, 6)})},
      {"16 colours (offset 118)",
       Join({FileHeader(134, 118), InfoHeader({.width = 2, .height = 2, .bitCount = 4, .colorsUsed = 16}),
             Repeat(0, 64), Repeat(0x12, 8)})},
      {"32 bits (offset 54)",
       Join({FileHeader(70, 54), InfoHeader({.width = 2, .height = 2, .bitCount = 32}), Repeat(0x44, 16)})},
      {"8 bits at offset 54",
       Join({FileHeader(70, 54), InfoHeader({.width = 4, .height = 2, .bitCount = 8}), Repeat(0x44, 16)})},
      {"4 bits at offset 62",
       Join({FileHeader(70, 62), InfoHeader({.width = 2, .height = 2, .bitCount = 4, .colorsUsed = 2}), Repeat(0, 8),
             Repeat(0x11, 8)})},
      {"24 bits at offset 1078",
       Join({FileHeader(1102, 1078), InfoHeader({.width = 2, .height = 2}), Repeat(0, 1024), Repeat(0x22, 16)})},
      {"run-length compressed",
       Join({FileHeader(1094, 1078),
             InfoHeader({.width = 4, .height = 2, .bitCount = 8, .colorsUsed = 256, .compression = BI_RLE8}),
             FullPalette(), Repeat(0, 16)})},
      {"core-sized header field",
       Join({FileHeader(78, 54), InfoHeader({.width = 3, .height = 2, .headerSize = 12}), Repeat(0x33, 24)})},
      {"width 0", TrueColourOf(0, 2, 8)},
      {"height 0", TrueColourOf(3, 0, 24)},
      {"negative width", TrueColourOf(-3, 2, 24)},
      {"width 0x7FFFFFFF", TrueColourOf(0x7FFFFFFF, 1, 64)},
      {"height -2^31", TrueColourOf(3, static_cast<LONG>(0x80000000u), 64)},
      {"width 65536 with its pixels present", TwoColourWithRows(65536, 1, 8192, 1)},
      {"a million rows claimed, two present", TwoColourWithRows(10, 1000000, 4, 2)},
      {"two-colour rows cut short", Join({TwoColourWithRows(10, 2, 4, 1), Repeat(0, 3)})},
      {"palette cut short",
       Join({FileHeader(1094, 1078), InfoHeader({.width = 4, .height = 2, .bitCount = 8}), Repeat(0, 500)})},
      {"24-bit pixels cut short", TrueColourOf(3, 2, 23)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target already holds three bytes, so the test proves a refusal leaves it existing and
    // truncated to empty, rather than untouched or deleted.
    WriteBytes(target_, Bytes{1, 2, 3});
    WriteBytes(source_, c.source);
    EXPECT_EQ(ConvertWatermarkBitmap(source_.c_str(), target_.c_str()), kWatermarkBitmapRefused);
    EXPECT_TRUE(Exists(target_));
    EXPECT_EQ(ReadBytes(target_), Bytes{});
  }
}

struct OutcomeCase {
  const char* name;
  bool sourceExists;
  std::u16string target;
  int expected;
  bool targetCreated;
};

// The source is opened before the target is created: a missing source wins over a missing target folder.
TEST_F(WatermarkBitmapTest, MissingSourceAndUncreatableTarget) {
  // The parent folder does not exist, so creating this target must fail.
  const std::u16string missingFolder = TempFile(u"no such folder\\Receipt1.bmp");
  const OutcomeCase cases[] = {
      {"missing source", false, target_, kWatermarkBitmapRefused, false},
      {"target folder missing", true, missingFolder, kWatermarkBitmapTargetFailed, false},
      {"both", false, missingFolder, kWatermarkBitmapRefused, false},
      {"target is the source, held open for reading", true, source_, kWatermarkBitmapTargetFailed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed first so that Exists reflects only what this call created.
    DeleteFileW(source_.c_str());
    DeleteFileW(target_.c_str());
    if (c.sourceExists) WriteBytes(source_, TwoColourSource(2));
    EXPECT_EQ(ConvertWatermarkBitmap(source_.c_str(), c.target.c_str()), c.expected);
    EXPECT_EQ(Exists(c.target), c.targetCreated);
  }
  // After the last case, which targeted the source itself, the source must still hold its original
  // bytes.
  EXPECT_EQ(ReadBytes(source_), TwoColourSource(2));
}

class WatermarkFileTest : public ImagingTest {
 protected:
  std::unique_ptr<DibCanvas> Rendered() const {
    // The canvas is 300 x 300 because the encoder accepts no other size. Red at the top-left pixel
    // and blue at the bottom-right one mark the row order.
    auto canvas = DibCanvas::Create(300, 300);
    EXPECT_TRUE(canvas);
    PatBlt(canvas->Dc(), 0, 0, 300, 300, WHITENESS);
    SetPixel(canvas->Dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(canvas->Dc(), 299, 299, RGB(0, 0, 255));
    return canvas;
  }
};

TEST_F(WatermarkFileTest, TheRenderedTextFileHas270054BytesBottomRowFirst) {
  const Bytes file = EncodeWatermarkBitmapFile(*Rendered());
  // 54 + 300 * 900 = 270054. A 300-pixel row is 900 bytes, already a multiple of four, so there is
  // no padding.
  ASSERT_EQ(file.size(), 270054u);
  const Bytes headers(file.begin(), file.begin() + 54);
  // 0x041EE6 is 270054 and 0x012C is 300. The positive height marks a bottom-up file, and the last
  // 24 bytes are all zero.
  EXPECT_EQ(headers,
            Join({Bytes{'B', 'M'}, Bytes{0xE6, 0x1E, 0x04, 0x00}, Repeat(0, 4), Bytes{54, 0, 0, 0}, Bytes{40, 0, 0, 0},
                  Bytes{0x2C, 0x01, 0, 0}, Bytes{0x2C, 0x01, 0, 0}, Bytes{1, 0}, Bytes{24, 0}, Repeat(0, 24)}));
  // The top row comes last in the file. Pixels are stored blue, green, red, so red reads 0, 0,
  // 255.
  const std::size_t topRow = 54 + 299 * 900, bottomRow = 54;
  EXPECT_EQ(Bytes(file.begin() + topRow, file.begin() + topRow + 6), (Bytes{0, 0, 255, 255, 255, 255}));
  EXPECT_EQ(Bytes(file.begin() + bottomRow + 897, file.begin() + bottomRow + 900), (Bytes{255, 0, 0}));
}

TEST_F(WatermarkFileTest, WritesTheFileOrFails) {
  const auto rendered = Rendered();
  const std::u16string path = TempFile(u"Receipt1.bmp");
  // A longer existing file checks that writing replaces and truncates it rather than leaving old
  // bytes at the end.
  WriteBytes(path, Repeat(7, 300000));
  SetLastError(kSentinel);
  EXPECT_TRUE(WriteWatermarkBitmapFile(*rendered, path.c_str()));
  EXPECT_EQ(ReadBytes(path), EncodeWatermarkBitmapFile(*rendered));

  SetLastError(kSentinel);
  EXPECT_FALSE(WriteWatermarkBitmapFile(*rendered, TempFile(u"no such folder\\Receipt1.bmp").c_str()));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});

  const auto wrongSize = DibCanvas::Create(300, 299);
  ASSERT_TRUE(wrongSize);
  // A canvas one row short encodes to nothing, and writing it fails with ERROR_INVALID_PARAMETER.
  EXPECT_TRUE(EncodeWatermarkBitmapFile(*wrongSize).empty());
  SetLastError(kSentinel);
  EXPECT_FALSE(WriteWatermarkBitmapFile(*wrongSize, path.c_str()));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

}  // namespace
}  // namespace imaging_testing
