// Logo data in the printer's two logo formats: column-ordered monochrome data from a 1-bit bitmap, and
// bit-plane gray data (16 levels) from a gray preview file.
#pragma once

#include <span>
#include <vector>

#include "windef.h"

struct LogoData {
  DWORD x = 0;              // monochrome: width in bytes (8 dot columns each); gray: plane-row length in bytes
  DWORD y = 0;              // height in units of 8 dot rows (monochrome) or 8 plane rows (gray)
  std::vector<BYTE> bytes;  // x * y * 8 bytes
};

// A 1-bit bitmap whose palette is black and white (either order) as monochrome logo data: 8 * x dot
// columns left to right, each y bytes from the top, topmost dot in the most significant bit, a set bit a dot.
// FALSE for a file that is missing, not a readable 1-bit "BM" bitmap, or has another palette.
BOOL PackMonoLogo(const char* path, LogoData& logo);
BOOL PackMonoLogoBytes(std::span<const BYTE> file, LogoData& logo);

// An 8-bit gray preview as gray logo data: from the top row, four plane rows per picture row for bits 7, 6,
// 5 and 4 of each level, a set bit where that bit is 0. FALSE when the file is not a readable 8-bit picture
// (its pixel rows short, among others).
BOOL PackGrayLogo(HANDLE file, LogoData& logo);
BOOL PackGrayLogoBytes(std::span<const BYTE> file, LogoData& logo);

// The logo as the download job sends it: a monochrome header xL xH yL yH, or a gray header
// 01 00 XL XH YL YH, then the data bytes.
std::vector<BYTE> MonoLogoRecord(const LogoData& logo);
std::vector<BYTE> GrayLogoRecord(const LogoData& logo);
