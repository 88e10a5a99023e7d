/*
 * Turns a checked bitmap into printer logo bytes. The monochrome path copies the 1-bit rows into a
 * buffer padded to whole 8-row bands and makes a set bit mean a dot. It then transposes the buffer
 * into vertical bytes, column by column. The gray path walks an 8-bit picture from its top row and
 * splits bits 7 to 4 of each level into inverted planes. The path and handle entry points only
 * read the file for the byte versions, and the record builders put the dimensions in front.
 */
#include "logo_pack.h"

#include <algorithm>

#include "logo_picture.h"

namespace {

enum class PaletteOrder { kSetIsWhite, kSetIsDot, kOther };

PaletteOrder ReadPaletteOrder(std::span<const BYTE> file) {
  // Palette entries 0 and 1 follow the headers at offset 54, four bytes each. The caller has
  // already checked that the file reaches offset 62. Only pure black and pure white are accepted,
  // in either order.
  const auto colour = [&](std::size_t entry, BYTE level) {
    const std::size_t at = kTrueColourRowsOffset + 4 * entry;
    return file[at] == level && file[at + 1] == level && file[at + 2] == level;
  };
  if (colour(0, 0) && colour(1, 255)) return PaletteOrder::kSetIsWhite;
  if (colour(0, 255) && colour(1, 0)) return PaletteOrder::kSetIsDot;
  return PaletteOrder::kOther;
}

// Inverts the used bytes of each row so that a set bit is a dot; padding bytes and bits become 0.
void InvertRows(std::vector<BYTE>& rows, std::size_t stride, int width, int height) {
  // Width 10 uses two bytes. Its tail mask 0xFF00 >> 2 truncates to 0xC0, which keeps the last
  // byte's two pixel bits.
  const std::size_t used = (static_cast<std::size_t>(width) + 7) / 8;
  const int tailBits = width % 8;
  for (int r = 0; r < height; ++r) {
    BYTE* row = rows.data() + static_cast<std::size_t>(r) * stride;
    for (std::size_t b = 0; b < used; ++b) row[b] = static_cast<BYTE>(~row[b]);
    std::fill(row + used, row + stride, BYTE{0});
    if (tailBits != 0) row[used - 1] &= static_cast<BYTE>(0xFF00 >> tailBits);
  }
}

// Writes the low 16 bits of value, low byte first.
void PutWord(std::vector<BYTE>& out, DWORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// Four plane rows (bits 7, 6, 5, 4) of one picture row whose padding is already 255.
void PlaneRows(const BYTE* row, std::size_t stride, std::vector<BYTE>& out) {
  // An 8-bit stride is a multiple of 4, so each plane row ends with 0 or 4 leftover levels. For
  // example, stride 12 gives one byte of 8 levels, then a byte whose high nibble holds the last 4
  // and whose low nibble is 0. Inverting turns a padding level of 255 into clear bits.
  for (int bit = 7; bit >= 4; --bit) {
    std::size_t n = 0;
    for (; n + 8 <= stride; n += 8) {
      BYTE packed = 0;
      for (int l = 0; l < 8; ++l) packed = static_cast<BYTE>(packed << 1 | ((row[n + l] >> bit) & 1));
      out.push_back(static_cast<BYTE>(~packed));
    }
    if (n < stride) {
      BYTE packed = 0;
      for (int l = 0; l < 4; ++l) packed = static_cast<BYTE>(packed << 1 | ((row[n + l] >> bit) & 1));
      out.push_back(static_cast<BYTE>(~packed << 4));
    }
  }
}

}  // namespace

BOOL PackMonoLogoBytes(std::span<const BYTE> file, LogoData& logo) {
  logo = {};
  LogoPicture picture;
  if (file.size() < kTwoColourRowsOffset || ReadLogoPicture(file, 1, picture) != LogoPictureCheck::kReadable) {
    return FALSE;
  }
  const PaletteOrder order = ReadPaletteOrder(file);
  if (order == PaletteOrder::kOther) return FALSE;
  const std::size_t stride = picture.stride;
  const int bands = (picture.height + 7) / 8;
  // The buffer is rounded up to whole bands of 8 rows. The extra rows sit above the picture's top
  // row and stay 0, so they carry no dots.
  std::vector<BYTE> rows(stride * static_cast<std::size_t>(bands) * 8, 0);
  std::copy_n(picture.rows, stride * static_cast<std::size_t>(picture.height), rows.begin());
  if (order == PaletteOrder::kSetIsWhite) InvertRows(rows, stride, picture.width, picture.height);

  logo.x = static_cast<DWORD>(stride);
  logo.y = static_cast<DWORD>(bands);
  logo.bytes.assign(rows.size(), 0);
  // Rows are stored bottom-up, so band j starts at buffer row topRow - 8j and reads downward.
  // Height 10 gives 2 bands and topRow 15; band 0 covers rows 15 to 8, six padding rows and then
  // the picture's top two. The output is column-major, with bands bytes per dot column.
  const int topRow = 8 * bands - 1;
  for (std::size_t c = 0; c < 8 * stride; ++c) {
    const int shift = 7 - static_cast<int>(c % 8);
    for (int j = 0; j < bands; ++j) {
      BYTE column = 0;
      for (int k = 0; k < 8; ++k) {
        const BYTE source = rows[static_cast<std::size_t>(topRow - 8 * j - k) * stride + c / 8];
        column = static_cast<BYTE>(column << 1 | ((source >> shift) & 1));
      }
      logo.bytes[c * static_cast<std::size_t>(bands) + static_cast<std::size_t>(j)] = column;
    }
  }
  return TRUE;
}

BOOL PackMonoLogo(const char* path, LogoData& logo) {
  logo = {};
  std::vector<BYTE> file;
  LogoPictureCheck check = LogoPictureCheck::kReadable;
  if (!ReadLogoFile(path, 1, file, check)) return FALSE;
  return PackMonoLogoBytes(file, logo);
}

BOOL PackGrayLogoBytes(std::span<const BYTE> file, LogoData& logo) {
  logo = {};
  LogoPicture picture;
  if (ReadLogoPicture(file, 8, picture) != LogoPictureCheck::kReadable) return FALSE;
  const std::size_t stride = picture.stride;
  const DWORD rowBytes = static_cast<DWORD>((stride + 7) / 8);
  logo.x = rowBytes;
  // Each picture row yields four plane rows of x bytes each. y rounds 4 * height up to whole
  // groups of 8, and the final resize appends zero plane rows; height 3 gives 12 plane rows,
  // padded to 16.
  logo.y = static_cast<DWORD>((4 * picture.height + 7) / 8);
  logo.bytes.reserve(static_cast<std::size_t>(logo.x) * logo.y * 8);
  std::vector<BYTE> row(stride);
  for (int r = picture.height - 1; r >= 0; --r) {
    std::copy_n(picture.Row(r), stride, row.begin());
    std::fill(row.begin() + picture.width, row.end(), BYTE{255});
    PlaneRows(row.data(), stride, logo.bytes);
  }
  logo.bytes.resize(static_cast<std::size_t>(logo.x) * logo.y * 8, 0);
  return TRUE;
}

BOOL PackGrayLogo(HANDLE file, LogoData& logo) {
  logo = {};
  std::vector<BYTE> bytes;
  LogoPictureCheck check = LogoPictureCheck::kReadable;
  if (!ReadLogoFromHandle(file, 8, bytes, check)) return FALSE;
  return PackGrayLogoBytes(bytes, logo);
}

std::vector<BYTE> MonoLogoRecord(const LogoData& logo) {
  std::vector<BYTE> record;
  PutWord(record, logo.x);
  PutWord(record, logo.y);
  record.insert(record.end(), logo.bytes.begin(), logo.bytes.end());
  return record;
}

std::vector<BYTE> GrayLogoRecord(const LogoData& logo) {
  std::vector<BYTE> record{1, 0};
  PutWord(record, logo.x);
  PutWord(record, logo.y);
  record.insert(record.end(), logo.bytes.begin(), logo.bytes.end());
  return record;
}
