// A barcode as the printer was asked to print it: the symbology, the data content and the settings that
// the barcode commands had set when it arrived.
#pragma once

#include <string>

namespace vwin::printer {

enum class Symbology {
  upc_a,
  upc_e,
  ean13,
  ean8,
  code39,
  itf,
  codabar,
  code93,
  code128,
  databar_omni,
  databar_truncated,
  databar_stacked,
  databar_stacked_omni,
  databar_limited,
  databar_expanded,
  databar_expanded_stacked,
  pdf417,
  qr,
  maxicode,
};

const char* symbology_name(Symbology symbology);

enum class HriPosition { none, above, below, both };
enum class FontId { a, b };

struct DataBarSettings {
  int element_width = 2;
  int row_height = 33;
  int two_d_row_height = 1;
  int separator_height = 1;
  int segments = 2;
  int hri = 1;  // 1 primary and secondary, 2 primary, 3 secondary, 4 none
  int ai = 0;   // 1: the data follows the application identifier rules
};

struct Pdf417Settings {
  int rows = 0;  // 0: as many as the data needs
  int columns = 0;
  int module_width = 3;
  int module_height = 3;
  int error_level = 1;
};

struct QrSettings {
  int module_width = 3;
  int language = 0;  // 0 Chinese, 1 Japanese
  int model = 2;
  char error_level = 'M';
};

struct BarcodeRequest {
  Symbology symbology = Symbology::code128;
  std::string content;  // what the symbol encodes, after the printer's own rules (check digits, code sets)
  int module_width = 3;
  int height = 162;
  HriPosition hri = HriPosition::none;
  FontId hri_font = FontId::a;
  DataBarSettings databar;
  Pdf417Settings pdf417;
  QrSettings qr;
  int maxicode_mode = 4;
};

}  // namespace vwin::printer
