// Receipt pictures as 8-bit gray PNG files, through the graphics module's PNG writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "gray_bitmap.h"

namespace vwin::printer {

std::optional<std::vector<std::uint8_t>> encode_png(const GrayBitmap& picture);
bool write_png(const GrayBitmap& picture, const std::filesystem::path& file);

}  // namespace vwin::printer
