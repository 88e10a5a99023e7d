// The Water Mark page's bitmap file: the bitmap the user picks, made 24-bit, or the rendered text
// watermark, written as a 300 x 300 24-bit file.
#pragma once

#include <vector>

#include "dib_canvas.h"
#include "windef.h"

// Results of ConvertWatermarkBitmap; the page chooses its message by them.
enum WatermarkConversion : int {
  kWatermarkBitmapRefused = 0,  // unreadable, not an uncompressed 1, 8 or 24-bit bitmap, or malformed
  kWatermarkBitmapConverted = 1,
  kWatermarkBitmapTargetFailed = 2,  // the target file could not be created
};

// Converts the bitmap file `source` into the 24-bit bitmap file `target`:
// - pixel data at 54 with 24 bits: the file is copied byte for byte and the copy's attributes set to archive;
// - pixel data at 62 with 1 bit (two-colour palette): each pixel becomes its palette colour, rows padded
//   with 0xFF bytes; the source information header is kept but for the bit count;
// - pixel data at 1078 with 8 bits (256-colour palette): the same with rows padded with zero bytes and the
//   image size set to 0.
// The source is opened first, then the target created (truncated), then the source checked. Anything else
// (another offset or bit count, compression, a header that does not fit the file, a truncated file, a
// width or height of zero or beyond 65535 pixels, a result of 2 GiB or more) is refused before a byte is
// written, leaving the target empty. Top-down sources (negative height) keep their row order.
int ConvertWatermarkBitmap(const WCHAR* source, const WCHAR* target);

// Side and file size of the rendered text watermark's file.
inline constexpr int kWatermarkFileSide = 300;
inline constexpr DWORD kWatermarkFileSize = 270054;

// The rendered text (a 300 x 300 canvas) as a standard 24-bit bitmap file of 270054 bytes: "BM", size,
// offset 54; a 40-byte information header (300 x 300, one plane, 24 bits, BI_RGB, other fields 0); the
// pixels bottom row first. Empty when the canvas is not 300 x 300.
std::vector<BYTE> EncodeWatermarkBitmapFile(const DibCanvas& rendered);
// Writes that file to `path` (created or replaced). FALSE when the file cannot be created or written.
BOOL WriteWatermarkBitmapFile(const DibCanvas& rendered, const WCHAR* path);
