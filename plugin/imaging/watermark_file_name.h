// Where the Water Mark page keeps its bitmap: the user's temporary folder, a file named after the printer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "windef.h"

// At most this many UTF-16 units of the printer name go into the file name.
inline constexpr std::size_t kWatermarkNameLimit = 128;

// The file name for a printer: the printer name followed by "1.bmp", in a form that is always one plain
// file name: characters a file name cannot hold (\ / : * ? " < > |, control characters, unpaired surrogates)
// become '_', the name is cut to kWatermarkNameLimit units (never inside a surrogate pair), and a name that
// would be a device name (COM1.bmp, LPT1.bmp, NUL.x1.bmp...) gets a leading '_'.
std::u16string WatermarkFileName(std::u16string_view printerName);

// The user's temporary folder (GetTempPathW) joined with WatermarkFileName. Empty when the temporary folder
// cannot be read.
std::u16string WatermarkBitmapPath(const WCHAR* printerName);
