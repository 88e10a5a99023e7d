// PNG images of surfaces (8-bit RGB, no interlace) and of gray pictures, written with libpng: how screenshots of
// windows and rendered bitmaps are saved.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "gdi/surface.h"

namespace vwin::gdi {

// The PNG file's bytes; nullopt when libpng reports an error.
std::optional<std::vector<BYTE>> encode_png(const Surface& surface);
// Writes the PNG to a file of the Linux disk; false when it cannot be encoded or written.
bool write_png(const Surface& surface, const std::filesystem::path& host_file);

// 8-bit gray pictures (width bytes a row, top row first, 0 black): receipts of the virtual printer.
std::optional<std::vector<BYTE>> encode_gray_png(const BYTE* pixels, int width, int height);
bool write_gray_png(const BYTE* pixels, int width, int height, const std::filesystem::path& host_file);

}  // namespace vwin::gdi
