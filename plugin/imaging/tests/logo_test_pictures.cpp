/*
 * Builds whole BMP files byte by byte for the logo tests. Each picture builder writes a file
 * header and an information header, then for the palette formats a colour table, then one row
 * after another as the `at` callback gives them. Every row is padded to a multiple of four bytes.
 * The preview builders write the header fields one by one and take finished row bytes from the
 * caller, so the expected output of a conversion can be compared with a plain byte equality.
 */
#include "logo_test_pictures.h"

namespace imaging_testing {
namespace {

// Rows are padded to whole 32-bit words. For example, width 10 at 24 bits gives (240 + 31) / 32 *
// 4 = 32 bytes, and at 1 bit gives (10 + 31) / 32 * 4 = 4 bytes.
std::size_t Stride(int bits, LONG width) {
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

Bytes Headers(LONG width, LONG height, WORD bits, DWORD offset, std::size_t imageSize) {
  // The file-size field is the pixel offset plus the image size. It therefore only matches the
  // real length when nothing but headers and palette sit before the offset.
  return Join({FileHeader(static_cast<DWORD>(offset + imageSize), offset),
               InfoHeader({.width = width, .height = height, .bitCount = bits})});
}

Bytes PreviewHeaders(LONG width, LONG height, WORD bits, DWORD offset, std::size_t imageSize) {
  // Unlike Headers, this spells out all 40 bytes of the information header: planes 1, compression
  // 0, and the image size written into its field, with the remaining four fields zero.
  return Join({FileHeader(static_cast<DWORD>(offset + imageSize), offset), Dword(40), Dword(static_cast<DWORD>(width)),
               Dword(static_cast<DWORD>(height)), Word(1), Word(bits), Dword(0), Dword(static_cast<DWORD>(imageSize)),
               Dword(0), Dword(0), Dword(0), Dword(0)});
}

}  // namespace

Bytes Picture24(LONG width, LONG height, const std::function<Pixel(int, int)>& at, BYTE padding) {
  const std::size_t stride = Stride(24, width);
  Bytes file = Headers(width, height, 24, 54, stride * static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) {
    // Each row starts as all padding bytes, and only the first 3 * width bytes are overwritten.
    // For width 10 the last 2 of the 32 bytes keep `padding`.
    Bytes row(stride, padding);
    for (int i = 0; i < width; ++i) {
      const Pixel p = at(r, i);
      row[3 * i] = p.blue;
      row[3 * i + 1] = p.green;
      row[3 * i + 2] = p.red;
    }
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

Bytes Picture8(LONG width, LONG height, const std::function<BYTE(int, int)>& at, BYTE padding) {
  const std::size_t stride = Stride(8, width);
  Bytes file = Headers(width, height, 8, 1078, stride * static_cast<std::size_t>(height));
  for (int i = 0; i < 256; ++i) {
    // Entry i runs from one colour extreme to the other as i rises, so an 8-bit conversion that
    // looked colours up would not produce gray values.
    const Bytes entry = Colour(static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i));
    file.insert(file.end(), entry.begin(), entry.end());
  }
  for (int r = 0; r < height; ++r) {
    Bytes row(stride, padding);
    for (int i = 0; i < width; ++i) row[i] = at(r, i);
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

Bytes Picture1(LONG width, LONG height, const std::function<bool(int, int)>& at, const Bytes& palette) {
  const std::size_t stride = Stride(1, width);
  // The fixed pixel offset 62 leaves exactly 8 bytes after the 54 header bytes, so the palette
  // passed in must be two 4-byte entries for the file to be consistent.
  Bytes file = Join({Headers(width, height, 1, 62, stride * static_cast<std::size_t>(height)), palette});
  for (int r = 0; r < height; ++r) {
    Bytes row(stride, 0);
    // The loop runs over every bit of the padded row, not just the width, so bits past the width
    // are set as well. Bits go most significant first: pixel 9 sets byte 1 with mask 0x80 >> 1 =
    // 0x40.
    for (int i = 0; i < static_cast<int>(stride * 8); ++i) {
      if (i >= width || at(r, i)) row[i / 8] |= static_cast<BYTE>(0x80 >> (i % 8));
    }
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

Bytes GrayPreview(LONG width, LONG height, const Bytes& rows) {
  // The palette is 256 gray entries, each the same value in all three channels, and the caller's
  // rows follow unchanged.
  Bytes file = PreviewHeaders(width, height, 8, 1078, rows.size());
  for (int i = 0; i < 256; ++i) {
    const Bytes entry = Colour(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i));
    file.insert(file.end(), entry.begin(), entry.end());
  }
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

Bytes MonoPreview(LONG width, LONG height, const Bytes& rows) {
  return Join({PreviewHeaders(width, height, 1, 62, rows.size()), Colour(0, 0, 0), Colour(255, 255, 255), rows});
}

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  // Two characters make one byte. A trailing odd character is ignored, and a non-hex pair makes
  // std::stoi throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<BYTE>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

}  // namespace imaging_testing
