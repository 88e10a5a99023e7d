// Bitmaps from and to files of the machine, and the hook through which bitmap resources will be found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::gdi {

// A resource name: an integer id (MAKEINTRESOURCE) or a string.
struct ResourceName {
  std::optional<WORD> id;
  std::u16string name;
};

// Finds the packed DIB (BITMAPINFOHEADER, palette, pixels) of a bitmap resource of a module; nullopt
// when the module has none of that name. LoadImage without LR_LOADFROMFILE asks it; until one is set,
// such loads fail with ERROR_RESOURCE_TYPE_NOT_FOUND.
using BitmapResourceFinder = std::function<std::optional<std::vector<BYTE>>(HINSTANCE, const ResourceName&)>;
void set_bitmap_resource_finder(BitmapResourceFinder finder);

// Writes the bitmap as a 24-bit BMP file (see encode_bmp24) at a Windows path; last error set on failure.
bool save_bitmap_as_bmp(HBITMAP bitmap, std::u16string_view windows_path);

}  // namespace vwin::gdi
