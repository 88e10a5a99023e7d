// Device-independent bitmap descriptions: the pixel format a BITMAPINFO describes, and the palettes used
// when pixels are read out at a depth that has none of its own.
#pragma once

#include <optional>
#include <vector>

#include "gdi/surface.h"
#include "wingdi.h"

namespace vwin::gdi {

// The format of an uncompressed DIB (BITMAPINFOHEADER or a later version; 1, 4, 8, 16, 24 or 32 bits;
// colours as RGB values). nullopt for anything else. Rows are DWORD aligned; a negative height means
// top-down rows.
std::optional<SurfaceFormat> dib_format(const BITMAPINFO* info, UINT usage);
// Number of palette entries that follow the header: biClrUsed, or all 2^bits when it is 0.
std::size_t dib_palette_entries(const BITMAPINFOHEADER& header);

// The palette given to pixels read out at `bits` per pixel (<= 8) from a surface without a palette of
// that depth: black and white; the 16 VGA colours; the 6 x 6 x 6 colour cube, a grey ramp and the 16.
std::vector<RGBQUAD> default_palette(int bits);

}  // namespace vwin::gdi
