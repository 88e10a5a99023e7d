/*
 * Draws a barcode request as a black-and-white gray bitmap through libzint. The request's
 * symbology, options and dot heights go onto a zint symbol, the content is trimmed, and zint
 * encodes it into its intermediate raster, where each cell becomes a 0 or 255 pixel. Heights are
 * divided by the module width because zint measures height in modules. Anything zint refuses or
 * draws differently is reported in the picture's note, and ok stays false on failure.
 */
#include "barcode_drawing.h"

#include <zint.h>

#include <memory>

namespace vwin::printer {
namespace {

// The symbol is freed with ZBarcode_Delete on every return path, including when a re-encode
// replaces it.
struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// EAN-13 and EAN-8 share EANX, which zint tells apart by the 12 or 7 digits zint_input keeps.
// DataBar omni and truncated share one type. A value outside the switch falls back to Code 128.
int zint_symbology(Symbology symbology) {
  switch (symbology) {
    case Symbology::upc_a:
      return BARCODE_UPCA;
    case Symbology::upc_e:
      return BARCODE_UPCE;
    case Symbology::ean13:
    case Symbology::ean8:
      return BARCODE_EANX;
    case Symbology::code39:
      return BARCODE_CODE39;
    case Symbology::itf:
      return BARCODE_C25INTER;
    case Symbology::codabar:
      return BARCODE_CODABAR;
    case Symbology::code93:
      return BARCODE_CODE93;
    case Symbology::code128:
      return BARCODE_CODE128;
    case Symbology::databar_omni:
    case Symbology::databar_truncated:
      return BARCODE_DBAR_OMN;
    case Symbology::databar_stacked:
      return BARCODE_DBAR_STK;
    case Symbology::databar_stacked_omni:
      return BARCODE_DBAR_OMNSTK;
    case Symbology::databar_limited:
      return BARCODE_DBAR_LTD;
    case Symbology::databar_expanded:
      return BARCODE_DBAR_EXP;
    case Symbology::databar_expanded_stacked:
      return BARCODE_DBAR_EXPSTK;
    case Symbology::pdf417:
      return BARCODE_PDF417;
    case Symbology::qr:
      return BARCODE_QRCODE;
    case Symbology::maxicode:
      return BARCODE_MAXICODE;
  }
  return BARCODE_CODE128;
}

// This relies on the enum order: every DataBar value lies between omni and expanded stacked.
bool is_databar(Symbology s) {
  return s >= Symbology::databar_omni && s <= Symbology::databar_expanded_stacked;
}

// The data zint takes: the check digit of EAN and UPC is left for zint to compute (it is the same).
std::string zint_input(const BarcodeRequest& request) {
  switch (request.symbology) {
    case Symbology::upc_a:
      // A 12-digit UPC-A keeps its first 11 digits, and zint appends the check digit itself; the
      // non-expanded DataBar types keep 13 digits.
      return request.content.substr(0, 11);
    case Symbology::upc_e:
      return request.content.substr(0, 7);
    case Symbology::ean13:
      return request.content.substr(0, 12);
    case Symbology::ean8:
      return request.content.substr(0, 7);
    case Symbology::databar_omni:
    case Symbology::databar_truncated:
    case Symbology::databar_stacked:
    case Symbology::databar_stacked_omni:
    case Symbology::databar_limited:
      return request.content.substr(0, 13);
    default:
      return request.content;
  }
}

SymbolPtr configured(const BarcodeRequest& request, int module_width, std::string& note) {
  SymbolPtr symbol(ZBarcode_Create());
  symbol->symbology = zint_symbology(request.symbology);
  symbol->show_hrt = 0;
  symbol->guard_descent = 0;
  // The intermediate buffer holds one character per pixel, which draw_symbol reads back.
  symbol->output_options = OUT_BUFFER_INTERMEDIATE | BARCODE_NO_QUIET_ZONES;
  // A module width of 3 dots gives scale 1.5, which is 3 pixels per module.
  symbol->scale = static_cast<float>(module_width) / 2.0f;  // zint's raster scale 0.5 is one pixel per module
  symbol->input_mode = DATA_MODE;
  switch (request.symbology) {
    case Symbology::pdf417:
      symbol->option_1 = request.pdf417.error_level;
      // More than 30 columns, or rows outside 3 to 90, become 0, which leaves the choice to zint.
      symbol->option_2 = request.pdf417.columns <= 30 ? request.pdf417.columns : 0;
      symbol->option_3 = request.pdf417.rows >= 3 && request.pdf417.rows <= 90 ? request.pdf417.rows : 0;
      break;
    case Symbology::qr: {
      const char level = request.qr.error_level;
      // L, M and Q map to 1, 2 and 3; any other level, H included, maps to 4.
      symbol->option_1 = level == 'L' ? 1 : level == 'M' ? 2 : level == 'Q' ? 3 : 4;
      if (request.qr.model == 1) note = "QR Code model 1 was asked for; drawn as model 2";
      break;
    }
    case Symbology::maxicode:
      symbol->option_1 = request.maxicode_mode >= 4 ? request.maxicode_mode : 4;
      if (request.maxicode_mode < 4)
        note = "MaxiCode mode " + std::to_string(request.maxicode_mode) + " needs a postcode; drawn in mode 4";
      break;
    case Symbology::databar_expanded:
    case Symbology::databar_expanded_stacked:
      symbol->input_mode = GS1_MODE;
      if (request.symbology == Symbology::databar_expanded_stacked) {
        // The segment count is halved and kept within 1 to 11: 8 segments give 4, and 30 give 11.
        symbol->option_2 = std::max(1, std::min(11, request.databar.segments / 2));
      }
      break;
    default:
      break;
  }
  if (is_databar(request.symbology)) {
    // A DataBar row height of 34 dots at element width 2 becomes 17 modules; the 2D symbols keep
    // zint's own height.
    symbol->height = static_cast<float>(request.databar.row_height) / static_cast<float>(module_width);
  } else if (request.symbology != Symbology::pdf417 && request.symbology != Symbology::qr &&
             request.symbology != Symbology::maxicode) {
    symbol->height = static_cast<float>(request.height) / static_cast<float>(module_width);
  }
  return symbol;
}

bool encode(zint_symbol* symbol, const std::string& input, std::string& note) {
  const int result = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(input.data()),
                                                static_cast<int>(input.size()), 0);
  // Warnings below ZINT_ERROR still count as success, and on failure zint's error text replaces
  // any earlier note.
  if (result >= ZINT_ERROR) {
    note = symbol->errtxt;
    return false;
  }
  return true;
}

int module_width_of(const BarcodeRequest& request) {
  if (is_databar(request.symbology)) return request.databar.element_width;
  if (request.symbology == Symbology::pdf417) return request.pdf417.module_width;
  if (request.symbology == Symbology::qr) return request.qr.module_width;
  if (request.symbology == Symbology::maxicode) return 2;  // a MaxiCode symbol is about one inch across
  return request.module_width;
}

}  // namespace

SymbolPicture draw_symbol(const BarcodeRequest& request) {
  SymbolPicture out;
  const int module_width = module_width_of(request);
  const std::string input = zint_input(request);
  SymbolPtr symbol = configured(request, module_width, out.note);
  // On failure, out keeps ok false and carries zint's error text.
  if (!encode(symbol.get(), input, out.note)) return out;
  // Stacked symbols take their height per row: encode again now that the number of rows is known.
  const bool stacked = request.symbology == Symbology::databar_stacked ||
                       request.symbology == Symbology::databar_stacked_omni ||
                       request.symbology == Symbology::databar_expanded_stacked;
  if (request.symbology == Symbology::pdf417 || stacked) {
    // Stacked DataBar rasters include separator rows between data rows, so 3 zint rows count as 2
    // data rows.
    const int rows = stacked ? (symbol->rows + 1) / 2 : symbol->rows;  // stacked DataBar: separator rows between
    const int row_height = stacked ? request.databar.row_height : request.pdf417.module_height;
    symbol = configured(request, module_width, out.note);
    // A PDF417 of 10 rows at a module height of 6 dots and module width 2 gets height 30 modules,
    // that is 60 dots.
    symbol->height = static_cast<float>(rows * row_height) / static_cast<float>(module_width);
    if (!encode(symbol.get(), input, out.note)) return out;
  }
  out.picture = GrayBitmap(symbol->bitmap_width, symbol->bitmap_height);
  const unsigned char* source = symbol->bitmap;
  // A '0' cell is white (255) and any other cell black; the bitmap size is taken from zint's
  // raster width and height.
  for (std::uint8_t& pixel : out.picture.pixels) pixel = *source++ == '0' ? 255 : 0;
  // zint fills text with the human-readable line even though show_hrt keeps it out of the picture.
  out.hri = reinterpret_cast<const char*>(symbol->text);
  out.ok = true;
  return out;
}

}  // namespace vwin::printer
