// The Water Mark page's live preview: the image's pixels loaded from the page's bitmap file, the brightness,
// and the drawing of the image or the rendered text into the preview area at its placement.
#pragma once

#include <cstddef>
#include <memory>

#include "dib_canvas.h"
#include "windef.h"
#include "wingdi.h"

// Adds `brightness` (taken within 0..255) to each of `count` bytes, stopping at 255.
void AddBrightness(BYTE* bytes, std::size_t count, int brightness);

// Bitmaps whose row bytes times height reach this (more than 10 MiB of pixels) are too big to preview.
inline constexpr unsigned long long kPreviewPixelLimit = 0xa00001;

enum class PreviewLoad { kLoaded, kNotLoaded, kTooBig };

struct LoadedPreview {
  PreviewLoad result = PreviewLoad::kNotLoaded;
  std::unique_ptr<DibCanvas> pixels;  // the bitmap as 24-bit pixels when kLoaded
};

// Loads a bitmap file (the page's 24-bit file) for the preview.
LoadedPreview LoadPreviewPixels(const WCHAR* bitmapFile);

struct WatermarkPreview {
  const DibCanvas* picture = nullptr;  // the image's pixels or the rendered text; nullptr shows nothing
  int stretchMode = COLORONCOLOR;      // COLORONCOLOR for an image, BLACKONWHITE for text
  int position = 0;                    // 0..9, see PlaceWatermark
  int size = 0;                        // percent
  int brightness = 0;                  // 0..255
};

// Fills `area` of `dc` white, then stretches a copy of the picture with the brightness added onto each
// cell of PlaceWatermark in the preview's stretch mode. The picture itself stays unchanged and the DC's
// stretch mode is restored. FALSE when a stretch fails.
BOOL DrawWatermarkPreview(HDC dc, const RECT& area, const WatermarkPreview& preview);
