// Fixture of the imaging tests: a fresh machine, files in the user's temporary folder read and written
// byte by byte, and bitmap files built field by field.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "temp_machine.h"
#include "windef.h"
#include "wingdi.h"

namespace imaging_testing {

using Bytes = std::vector<BYTE>;

inline constexpr DWORD kSentinel = 0xDEADBEEF;

// Little-endian fields, joined.
Bytes Word(WORD value);
Bytes Dword(DWORD value);
Bytes Join(std::initializer_list<Bytes> parts);
Bytes Repeat(BYTE value, std::size_t count);

// UTF-8 of a UTF-16 text, for test messages.
std::string Utf8(std::u16string_view text);

// "BM", file size, two reserved words 0, pixel offset.
Bytes FileHeader(DWORD fileSize, DWORD pixelOffset);

struct InfoFields {
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 24;
  DWORD sizeImage = 0;
  DWORD colorsUsed = 0;
  DWORD compression = BI_RGB;
  DWORD headerSize = 40;
};
// A BITMAPINFOHEADER with one plane and 2835 pixels per metre both ways.
Bytes InfoHeader(const InfoFields& fields);
// Palette entries blue, green, red, 0.
Bytes Colour(BYTE blue, BYTE green, BYTE red);

class ImagingTest : public vwin::testing::MachineTest {
 protected:
  // The user's temporary folder with a trailing separator.
  static std::u16string TempFolder();
  static std::u16string TempFile(std::u16string_view name) { return TempFolder() + std::u16string(name); }

  void WriteBytes(std::u16string_view windowsPath, const Bytes& bytes) const;
  Bytes ReadBytes(std::u16string_view windowsPath) const;
  bool Exists(std::u16string_view windowsPath) const;
};

}  // namespace imaging_testing
