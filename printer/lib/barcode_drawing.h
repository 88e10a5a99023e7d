// Barcode symbols drawn by libzint at the printer's dot size.
#pragma once

#include <string>

#include "barcode_request.h"
#include "gray_bitmap.h"

namespace vwin::printer {

struct SymbolPicture {
  bool ok = false;
  GrayBitmap picture;  // the bars or modules, black on white, no quiet zone
  std::string hri;     // the human-readable text of the symbol
  std::string note;    // why it could not be drawn, or what was drawn differently
};

SymbolPicture draw_symbol(const BarcodeRequest& request);

}  // namespace vwin::printer
