// The test data of the barcode pages: the text of a "Data:" box as bytes of the machine's ANSI code page,
// as the printer receives them. With a double-byte code page (936 on a Simplified Chinese machine) a
// character may take two bytes, so the byte length can exceed the character count.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "windef.h"

// The "Data:" box is read into a buffer of this many characters, its terminating NUL included.
inline constexpr std::size_t kTestDataChars = 400;
// The converted bytes, with their terminating NUL, live in a buffer of this size.
inline constexpr std::size_t kTestDataBufferSize = 500;

// Converted test data: `length` bytes followed by NUL. A copy of it is the rewritable buffer that
// validateBarcodeData packs in place.
struct TestDataBytes {
  std::array<BYTE, kTestDataBufferSize> bytes{};
  DWORD length = 0;
};

// Converts the text to the ANSI code page. Nothing when the text is longer than kTestDataChars - 1
// characters, when its bytes and their NUL do not fit the buffer, or when a character has no form in the
// code page (it would reach the printer as '?'). An empty text gives length 0, which no rule accepts.
std::optional<TestDataBytes> testDataBytes(std::u16string_view text);
