/*
 * Supplies the imaging tests with byte builders and file access. It joins little-endian words and
 * double words into bitmap headers and palette entries, makes UTF-8 copies of UTF-16 paths for the
 * narrow-path calls under test and for messages, and reads and writes whole files. The file
 * helpers take Windows paths and turn each one into a host path through machine_.host before
 * opening it.
 */
#include "imaging_fixture.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fileapi.h"
#include "stringapiset.h"

namespace imaging_testing {

std::string Utf8(std::u16string_view text) {
  const int length = static_cast<int>(text.size());
  // Three bytes per UTF-16 unit is the most UTF-8 any unit needs (a surrogate pair's two units
  // make four bytes), so the buffer cannot be too short.
  std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
  const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), static_cast<int>(utf8.size()),
                                          nullptr, nullptr);
  // A failed conversion returns 0, which leaves an empty string.
  utf8.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return utf8;
}

Bytes Word(WORD value) {
  // Low byte first, as bitmap fields are stored; Dword orders its four bytes the same way.
  return Bytes{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
}

Bytes Dword(DWORD value) {
  return Bytes{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
               static_cast<BYTE>(value >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes Repeat(BYTE value, std::size_t count) {
  return Bytes(count, value);
}

Bytes FileHeader(DWORD fileSize, DWORD pixelOffset) {
  return Join({Bytes{'B', 'M'}, Dword(fileSize), Word(0), Word(0), Dword(pixelOffset)});
}

Bytes InfoHeader(const InfoFields& f) {
  // Negative widths and heights go in as their two's-complement bytes. colorsUsed fills both the
  // used and the important colour counts.
  return Join({Dword(f.headerSize), Dword(static_cast<DWORD>(f.width)), Dword(static_cast<DWORD>(f.height)), Word(1),
               Word(f.bitCount), Dword(f.compression), Dword(f.sizeImage), Dword(2835), Dword(2835),
               Dword(f.colorsUsed), Dword(f.colorsUsed)});
}

Bytes Colour(BYTE blue, BYTE green, BYTE red) {
  return Bytes{blue, green, red, 0};
}

std::u16string ImagingTest::TempFolder() {
  std::array<WCHAR, MAX_PATH + 1> folder{};
  // GetTempPathW returns the length without the terminating null, so the string stops before it.
  // On failure the expectation fails and an empty folder is returned.
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  EXPECT_GT(length, 0u);
  return std::u16string(folder.data(), length);
}

void ImagingTest::WriteBytes(std::u16string_view windowsPath, const Bytes& bytes) const {
  std::ofstream out(machine_.host(windowsPath), std::ios::binary | std::ios::trunc);
  // std::ios::trunc replaces any earlier contents, so a shorter file leaves no old tail.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

Bytes ImagingTest::ReadBytes(std::u16string_view windowsPath) const {
  std::ifstream in(machine_.host(windowsPath), std::ios::binary);
  // A file that cannot be opened reads as no bytes.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ImagingTest::Exists(std::u16string_view windowsPath) const {
  return std::filesystem::exists(machine_.host(windowsPath));
}

}  // namespace imaging_testing
