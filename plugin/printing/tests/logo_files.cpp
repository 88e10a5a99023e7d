/*
 * Builds BMP files in memory for tests, writes them to the host's disk and reads them back.
 * LogoFile lays out the 14-byte file header and the 40-byte info header little-endian with Put,
 * then an optional palette, then the pixel rows. Each row is padded to a 4-byte stride, and the
 * unused tail bytes are filled so padding differs from pixel data.
 */
#include "logo_files.h"

#include <fstream>
#include <iterator>

namespace download_testing {
namespace {

// Writes the low `bytes` bytes of value, low byte first; for example, Put(out, 0x1234, 2) appends
// 0x34 then 0x12.
void Put(FileBytes& out, DWORD value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Rounds a row's bit length up to a multiple of 32 bits and returns it in bytes: width 10 at 1 bit
// gives 4, and width 3 at 24 bits gives 12.
std::size_t Stride(LONG width, WORD bitCount) {
  return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// The pattern byte at a row: a diagonal mix that differs from row to row; padding bytes are 0xA5.
BYTE PatternByte(LONG row, std::size_t column) {
  return static_cast<BYTE>((column * 37 + static_cast<std::size_t>(row) * 11 + 5) & 0xFF);
}

}  // namespace

FileBytes LogoFile(const LogoFileFields& fields) {
  // Two 4-byte entries for 1-bit and 256 for 8-bit; any other bit count, or palette false, gets
  // none.
  const std::size_t paletteSize = !fields.palette ? 0 : fields.bitCount == 1 ? 8 : fields.bitCount == 8 ? 1024 : 0;
  // The row count is the magnitude, while the signed height is written unchanged into the header.
  const LONG rows = fields.height < 0 ? -fields.height : fields.height;
  const std::size_t stride = Stride(fields.width, fields.bitCount);
  // Bytes of a row that carry pixels. Width 10 at 1 bit uses 2 of the 4-byte stride, leaving 2
  // padding bytes.
  const std::size_t used = (static_cast<std::size_t>(fields.width) * fields.bitCount + 7) / 8;
  // The pixels follow the two headers (14 + 40 bytes) and the palette.
  const auto offset = static_cast<DWORD>(54 + paletteSize);
  const auto imageSize = static_cast<DWORD>(stride * static_cast<std::size_t>(rows));
  FileBytes file{'B', 'M'};
  Put(file, offset + imageSize, 4);
  // Reserved field, always zero.
  Put(file, 0, 4);
  Put(file, offset, 4);
  // Info header size, then width, signed height, one plane, bit count and compression, in that
  // order.
  Put(file, 40, 4);
  Put(file, static_cast<DWORD>(fields.width), 4);
  Put(file, static_cast<DWORD>(fields.height), 4);
  Put(file, 1, 2);
  Put(file, fields.bitCount, 2);
  Put(file, fields.compression, 4);
  Put(file, imageSize, 4);
  // Both resolution fields get the same value; the colour-used and colour-important counts are
  // zero.
  Put(file, 2835, 4);
  Put(file, 2835, 4);
  Put(file, 0, 4);
  Put(file, 0, 4);
  if (paletteSize == 8) {
    Put(file, 0x00000000, 4);
    Put(file, 0x00FFFFFF, 4);
  } else if (paletteSize == 1024) {
    // Each gray entry repeats the level in three bytes with a zero fourth byte; level 128 gives 80
    // 80 80 00.
    for (DWORD level = 0; level < 256; ++level) Put(file, level * 0x010101, 4);
  }
  for (LONG row = 0; row < rows; ++row)
    for (std::size_t column = 0; column < stride; ++column)
      file.push_back(column < used ? PatternByte(row, column) : 0xA5);
  return file;
}

void WriteHostFile(const std::filesystem::path& path, const FileBytes& bytes) {
  // Parent directories are created first so a path in a fresh folder can be written; trunc
  // replaces any earlier file.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

FileBytes ReadHostFile(const std::filesystem::path& path) {
  // Returns the whole file as bytes; a file that cannot be opened yields an empty vector.
  std::ifstream in(path, std::ios::binary);
  return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace download_testing
