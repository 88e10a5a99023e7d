/*
 * Produces preview bitmaps of a source picture, either an 8-bit gray file or a 1-bit
 * black-and-white file, under the path LogoPreviewPath gives. WritePreview drives each conversion:
 * it reads and checks the source at one depth and hands the parsed picture to a converter that
 * builds the whole output file in memory. It then writes the file and reports failed, refused or
 * written. Both converters turn each source row into 8-bit levels through precomputed contrast and
 * brightness tables; the mono converter then halftones each row by a threshold matrix or by error
 * diffusion.
 */
#include "logo_preview.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "logo_halftone.h"
#include "logo_levels.h"

namespace {

constexpr DWORD kInfoHeaderSize = 40;

void PutWord(std::vector<BYTE>& out, std::size_t offset, WORD value) {
  out[offset] = static_cast<BYTE>(value);
  out[offset + 1] = static_cast<BYTE>(value >> 8);
}

void PutDword(std::vector<BYTE>& out, std::size_t offset, DWORD value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

// A zero-filled preview file with its headers: the given depth, stride and rows offset.
std::vector<BYTE> PreviewHeaders(const LogoPicture& picture, WORD bitCount, std::size_t stride, DWORD rowsOffset) {
  // Compression, resolution and colour counts stay 0, and the stored rows offset equals the fixed
  // one passed in, so CheckLogoHeader accepts the output at its depth. The palette area is left to
  // the caller.
  const auto imageSize = static_cast<DWORD>(stride * static_cast<std::size_t>(picture.height));
  std::vector<BYTE> file(rowsOffset + imageSize, 0);
  PutWord(file, 0, 0x4D42);
  PutDword(file, 2, rowsOffset + imageSize);
  PutDword(file, 10, rowsOffset);
  PutDword(file, 14, kInfoHeaderSize);
  PutDword(file, 18, static_cast<DWORD>(picture.width));
  PutDword(file, 22, static_cast<DWORD>(picture.height));
  PutWord(file, 26, 1);
  PutWord(file, 28, bitCount);
  PutDword(file, 34, imageSize);
  return file;
}

// The weighted channel tables of a 24-bit picture: gray = (blue[B] + green[G] + red[R]) / 1000.
struct WeightedTables {
  std::array<int, 256> blue{};
  std::array<int, 256> green{};
  std::array<int, 256> red{};
};

WeightedTables Weighted(const LevelTable& blue, const LevelTable& green, const LevelTable& red) {
  // The entries use GrayLevel's weights, so each pixel costs three lookups and one division. A
  // pixel at table level 255 in every channel gives (114 + 587 + 299) * 255 / 1000 = 255.
  WeightedTables tables;
  for (int v = 0; v < 256; ++v) {
    tables.blue[v] = 114 * blue[v];
    tables.green[v] = 587 * green[v];
    tables.red[v] = 299 * red[v];
  }
  return tables;
}

void WeightedRow(const BYTE* row, int width, const WeightedTables& tables, BYTE* levels) {
  for (int i = 0; i < width; ++i, row += 3) {
    levels[i] = static_cast<BYTE>((tables.blue[row[0]] + tables.green[row[1]] + tables.red[row[2]]) / 1000);
  }
}

void TableRow(const BYTE* row, int width, const LevelTable& table, BYTE* levels) {
  // Each 8-bit pixel value is taken as its own level; the source palette is not read.
  for (int i = 0; i < width; ++i) levels[i] = table[row[i]];
}

void BitRow(const BYTE* row, int width, const LevelTable& table, BYTE* levels) {
  // A set bit becomes level 255 and a clear bit 0 before the table is applied; the palette is not
  // read.
  for (int i = 0; i < width; ++i) levels[i] = table[(row[i >> 3] >> (7 - (i & 7))) & 1 ? 255 : 0];
}

std::uint64_t PixelCount(const LogoPicture& picture) {
  // This is non-zero for any readable picture, since width and height are positive, so the mean
  // divisions never divide by zero.
  return static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
}

// Integer means of the blue, green and red bytes of a 24-bit picture, each passed through `table`.
std::array<int, 3> ChannelMeans(const LogoPicture& picture, const LevelTable& table) {
  std::array<std::uint64_t, 3> sums{};
  for (int r = 0; r < picture.height; ++r) {
    const BYTE* row = picture.Row(r);
    for (int i = 0; i < 3 * picture.width; i += 3) {
      sums[0] += table[row[i]];
      sums[1] += table[row[i + 1]];
      sums[2] += table[row[i + 2]];
    }
  }
  const std::uint64_t count = PixelCount(picture);
  return {static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count), static_cast<int>(sums[2] / count)};
}

int MeanLevel8(const LogoPicture& picture, const LevelTable& table) {
  std::uint64_t sum = 0;
  for (int r = 0; r < picture.height; ++r) {
    const BYTE* row = picture.Row(r);
    for (int i = 0; i < picture.width; ++i) sum += table[row[i]];
  }
  return static_cast<int>(sum / PixelCount(picture));
}

LevelTable Identity() {
  LevelTable table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<BYTE>(v);
  return table;
}

// White-from levels per matrix cell for the threshold methods.
HalftoneThresholds MethodThresholds(const LogoPicture& picture, HalftoneMethod method, const LevelTable& adjusted,
                                    int contrast, int brightness) {
  // With no halftone, a pixel is white only above the mean: mean 128 gives white from 129.
  // Dithering is strict (1) for 8-bit sources and not (0) for 24-bit ones. Error diffusion never
  // reaches this function.
  const bool trueColour = picture.bitCount == 24;
  switch (method) {
    case kHalftoneNone:
      return FixedThreshold((trueColour ? MeanGray(picture, contrast, brightness) : MeanLevel8(picture, adjusted)) + 1);
    case kHalftoneDitherM3:
      return Dither8Thresholds(trueColour ? 0 : 1);
    default:
      return Dither16Thresholds(trueColour ? 0 : 1);
  }
}

// Clears the kLogoPathSize-byte buffer and copies `path` into it when it fits.
void CopyPath(char* buffer, const std::string& path) {
  // The buffer stays all zero when the path does not fit, so it always holds a terminated string.
  std::memset(buffer, 0, kLogoPathSize);
  if (path.size() < kLogoPathSize) std::memcpy(buffer, path.data(), path.size());
}

int WritePreview(const char* source, char* preview, int bitCount,
                 const std::function<std::vector<BYTE>(const LogoPicture&)>& convert) {
  // The buffer is cleared first, so every failure leaves an empty path. kPreviewFailed covers no
  // preview path, a source that cannot be opened, a failed write and lack of memory.
  // kPreviewRefused covers a source the checks reject.
  std::memset(preview, 0, kLogoPathSize);
  const std::string previewPath = LogoPreviewPath(source);
  if (previewPath.empty()) return kPreviewFailed;
  try {
    std::vector<BYTE> bytes;
    LogoPictureCheck check = LogoPictureCheck::kReadable;
    if (!ReadLogoFile(source, bitCount, bytes, check)) {
      return check == LogoPictureCheck::kReadable ? kPreviewFailed : kPreviewRefused;
    }
    LogoPicture picture;
    // Parses the bytes again to point a LogoPicture at rows inside `bytes`, which outlives
    // convert.
    if (ReadLogoPicture(bytes, bitCount, picture) != LogoPictureCheck::kReadable) return kPreviewRefused;
    if (!WriteLogoFile(previewPath.c_str(), convert(picture))) return kPreviewFailed;
  } catch (const std::bad_alloc&) {
    return kPreviewFailed;  // no memory for the source or the preview
  }
  CopyPath(preview, previewPath);
  return kPreviewWritten;
}

int GrayVariant(const char* source, char* preview, int bitCount, int contrast, int brightness) {
  return WritePreview(source, preview, bitCount,
                      [&](const LogoPicture& picture) { return GrayPreviewFile(picture, contrast, brightness); });
}

}  // namespace

int MeanGray(const LogoPicture& picture, int contrast, int brightness) {
  // The gray level comes from the three adjusted channel means, each truncated, not from the grays
  // of single pixels.
  const std::array<int, 3> means = ChannelMeans(picture, AdjustLevelTable(contrast, brightness));
  return GrayLevel(means[0], means[1], means[2]);
}

std::vector<BYTE> GrayPreviewFile(const LogoPicture& picture, int contrast, int brightness) {
  const std::size_t stride = LogoStride(8, picture.width);
  std::vector<BYTE> file = PreviewHeaders(picture, 8, stride, kGrayRowsOffset);
  // Palette entry i is gray i, with blue, green and red all i and the reserved byte 0, so each
  // output byte is its own level. Rows keep the source's bottom-up order, and padding bytes stay
  // 0.
  for (int i = 0; i < 256; ++i) std::memset(&file[54 + 4 * i], i, 3);
  const LevelTable table = AdjustLevelTable(contrast, brightness);
  const WeightedTables weighted = Weighted(table, table, table);
  for (int r = 0; r < picture.height; ++r) {
    BYTE* out = &file[kGrayRowsOffset + static_cast<std::size_t>(r) * stride];
    if (picture.bitCount == 24) WeightedRow(picture.Row(r), picture.width, weighted, out);
    if (picture.bitCount == 8) TableRow(picture.Row(r), picture.width, table, out);
    if (picture.bitCount == 1) BitRow(picture.Row(r), picture.width, table, out);
  }
  return file;
}

std::vector<BYTE> MonoPreviewFile(const LogoPicture& picture, HalftoneMethod method, int contrast, int brightness) {
  if ((picture.bitCount != 24 && picture.bitCount != 8) || method < kHalftoneNone || method > kHalftoneErrorDiffuse) {
    return {};
  }
  const std::size_t stride = LogoStride(1, picture.width);
  std::vector<BYTE> file = PreviewHeaders(picture, 1, stride, kTwoColourRowsOffset);
  // Palette entry 0 stays black and entry 1 becomes white, which matches the halftone rule that a
  // set bit is white.
  std::memset(&file[58], 255, 3);
  const LevelTable adjusted = AdjustLevelTable(contrast, brightness);
  WeightedTables weighted = Weighted(adjusted, adjusted, adjusted);
  // For DitherM4 on a 24-bit source, each channel is scaled around its own unadjusted mean instead
  // of being stretched. The thresholds and 8-bit sources still use the plain adjusted table.
  if (method == kHalftoneDitherM4 && picture.bitCount == 24) {
    const std::array<int, 3> means = ChannelMeans(picture, Identity());
    weighted = Weighted(AdjustAroundMeanTable(contrast, brightness, means[0]),
                        AdjustAroundMeanTable(contrast, brightness, means[1]),
                        AdjustAroundMeanTable(contrast, brightness, means[2]));
  }
  std::vector<BYTE> levels(static_cast<std::size_t>(picture.width));
  ErrorDiffusion diffusion(picture.width, picture.height);
  HalftoneThresholds thresholds{};
  if (method != kHalftoneErrorDiffuse) thresholds = MethodThresholds(picture, method, adjusted, contrast, brightness);
  // Rows go in file order from 0. ErrorDiffusion requires this order, and it also fixes which
  // matrix row each threshold row uses.
  for (int r = 0; r < picture.height; ++r) {
    if (picture.bitCount == 24) WeightedRow(picture.Row(r), picture.width, weighted, levels.data());
    if (picture.bitCount == 8) TableRow(picture.Row(r), picture.width, adjusted, levels.data());
    BYTE* out = &file[kTwoColourRowsOffset + static_cast<std::size_t>(r) * stride];
    if (method == kHalftoneErrorDiffuse) {
      diffusion.Row(r, levels.data(), out);
    } else {
      ThresholdRow(thresholds, r, levels.data(), picture.width, out);
    }
  }
  return file;
}

int ConvertToGrayPreview24(const char* source, char* preview, int contrast, int brightness) {
  return GrayVariant(source, preview, 24, contrast, brightness);
}

int ConvertToGrayPreview8(const char* source, char* preview, int contrast, int brightness) {
  return GrayVariant(source, preview, 8, contrast, brightness);
}

int ConvertToGrayPreview1(const char* source, char* preview, int contrast, int brightness) {
  return GrayVariant(source, preview, 1, contrast, brightness);
}

int ConvertToMonoPreview(const char* source, char* preview, HalftoneMethod method, int contrast, int brightness) {
  std::memset(preview, 0, kLogoPathSize);
  if (method < kHalftoneNone || method > kHalftoneErrorDiffuse) return kPreviewFailed;
  LogoHeader header;
  // Only the header is read first, to choose 24 or 8 bits for WritePreview. Other depths, a bad
  // magic or compression give kPreviewFailed rather than kPreviewRefused.
  if (!ReadLogoFileHeader(source, header) || !IsBitmapMagic(header) || header.compression != 0 ||
      (header.bitCount != 24 && header.bitCount != 8)) {
    return kPreviewFailed;
  }
  const int result = WritePreview(source, preview, header.bitCount, [&](const LogoPicture& picture) {
    return MonoPreviewFile(picture, method, contrast, brightness);
  });
  // For a refused source, the buffer gets the source's own path instead of a preview path.
  if (result == kPreviewRefused) CopyPath(preview, source);
  return result;
}
