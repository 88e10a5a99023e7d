// Bitmap files for the download tests, built field by field: 1-bit pictures with a black-and-white palette,
// 8-bit pictures with a gray palette and 24-bit pictures, each with a fixed pattern and non-zero padding.
#pragma once

#include <filesystem>
#include <vector>

#include "windef.h"

namespace download_testing {

using FileBytes = std::vector<BYTE>;

struct LogoFileFields {
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 1;
  DWORD compression = 0;
  bool palette = true;  // false leaves the palette out (the pixels then start at the end of the headers)
};

// A bottom-up bitmap of the fields: 1-bit palette black then white, 8-bit gray levels, 24-bit none.
FileBytes LogoFile(const LogoFileFields& fields);
inline FileBytes MonoFile(LONG width, LONG height) {
  return LogoFile({width, height, 1});
}
inline FileBytes GrayFile(LONG width, LONG height) {
  return LogoFile({width, height, 8});
}
inline FileBytes ColourFile(LONG width, LONG height) {
  return LogoFile({width, height, 24});
}

void WriteHostFile(const std::filesystem::path& path, const FileBytes& bytes);
FileBytes ReadHostFile(const std::filesystem::path& path);

}  // namespace download_testing
