// Draws a job's operations on a strip of receipt paper: text in the resident fonts, barcodes by
// libzint, logos from the NV memory, and each cut as a torn edge.
#pragma once

#include <string>
#include <vector>

#include "gray_bitmap.h"
#include "print_job.h"

namespace vwin::printer {

struct PlacedSymbol {
  Symbology symbology;
  std::string content;
  int x = 0, y = 0, width = 0, height = 0;  // the bars, without HRI text
};

struct Receipt {
  GrayBitmap picture;
  std::vector<PlacedSymbol> symbols;
  std::vector<std::string> notes;  // what could not be drawn as asked
};

Receipt render(const PrintJob& job);

}  // namespace vwin::printer
