// Gray and monochrome preview files of a logo source picture, written beside it.
#pragma once

#include <span>
#include <vector>

#include "logo_picture.h"
#include "windef.h"

enum HalftoneMethod : int {
  kHalftoneNone = 0,      // threshold at the mean gray level
  kHalftoneDitherM3 = 1,  // 8 x 8 ordered dither on 64 levels
  kHalftoneDitherM4 = 2,  // 16 x 16 ordered dither on 256 levels
  kHalftoneErrorDiffuse = 3,
};

// Results of the converters.
inline constexpr int kPreviewWritten = 1;
inline constexpr int kPreviewFailed = -1;   // source not opened, no memory, preview not created
inline constexpr int kPreviewRefused = -2;  // not a readable picture of the variant's depth

// The preview files' bytes for a readable picture (an 8-bit file with a gray palette, or a 1-bit file with
// black and white entries in which a set bit is white). Contrast and brightness run from -100 to 100.
std::vector<BYTE> GrayPreviewFile(const LogoPicture& picture, int contrast, int brightness);
// For 24-bit and 8-bit pictures; empty for another depth or method.
std::vector<BYTE> MonoPreviewFile(const LogoPicture& picture, HalftoneMethod method, int contrast, int brightness);

// Writes the gray preview of a 24-, 8- or 1-bit source picture. `preview` (kLogoPathSize bytes) is cleared,
// then receives the preview path on success. 1, -1 or -2 as above; nothing is written unless 1.
int ConvertToGrayPreview24(const char* source, char* preview, int contrast, int brightness);
int ConvertToGrayPreview8(const char* source, char* preview, int contrast, int brightness);
int ConvertToGrayPreview1(const char* source, char* preview, int contrast, int brightness);

// Writes the monochrome preview of a 24-bit or 8-bit source. -1 when the source is not an uncompressed
// "BM" bitmap of either depth; else 1, -1 (open, memory or create failure) or -2 (a picture the conversion
// cannot read; the source path is then in `preview`).
int ConvertToMonoPreview(const char* source, char* preview, HalftoneMethod method, int contrast, int brightness);

// Mean gray level of a 24-bit picture with each channel adjusted: the per-channel means of the adjusted
// levels, weighted.
int MeanGray(const LogoPicture& picture, int contrast, int brightness);
