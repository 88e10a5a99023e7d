// Icons and cursors: made from RGBA pixels, loaded from icon resources, the system icons and cursors,
// drawn on device contexts, and the cursor the program last set.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "user/resource_table.h"
#include "winuser.h"

namespace vwin::user {

// Pixels 0xAARRGGBB, row by row from the top; alpha below 128 is transparent.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

HICON make_icon(const RgbaImage& image);
bool icon_size(HICON icon, int& width, int& height);
// Draws the icon at its size, or stretched to width x height when they are positive.
bool draw_icon(HDC hdc, int x, int y, HICON icon, int width = 0, int height = 0);
bool destroy_icon(HICON icon);

// IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION; nullptr for other ids.
HICON system_icon(ULONG_PTR id);
RgbaImage system_icon_image(ULONG_PTR id);
// The icon of the group icon resource closest to the size asked for; nullptr (last error set) if none.
HICON load_resource_icon(HINSTANCE module, const ResourceId& name, int size);
// An icon image (RT_ICON data: BITMAPINFOHEADER of double height, colours, AND mask) as pixels.
bool decode_icon_image(std::span<const BYTE> data, RgbaImage& image);

HCURSOR system_cursor(ULONG_PTR id);
std::string cursor_name(HCURSOR cursor);
HCURSOR set_current_cursor(HCURSOR cursor);
HCURSOR current_cursor();

}  // namespace vwin::user
