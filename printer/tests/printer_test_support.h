// Helpers of the printer tests: byte strings as the package builds them, a job interpreted and drawn,
// and a barcode read back from the picture with zxing-cpp.
#pragma once

#define ZX_USE_UTF8 1

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "interpreter.h"
#include "renderer.h"

namespace vwin::printer::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}
inline Bytes bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}
template <typename... Parts>
Bytes join(const Parts&... parts) {
  Bytes out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

struct Printed {
  PrintJob job;
  Receipt receipt;
};

inline Printed print(const Bytes& job_bytes, LogoMemory& memory) {
  Printed out{interpret(job_bytes, memory), {}};
  out.receipt = render(out.job);
  return out;
}

// The symbol's area with a white quiet zone around it, read by zxing; empty when nothing is found.
inline std::string read_back(const Receipt& receipt, const PlacedSymbol& symbol, ZXing::BarcodeFormat format) {
  constexpr int kQuiet = 40;
  GrayBitmap crop(symbol.width + 2 * kQuiet, symbol.height + 2 * kQuiet);
  for (int y = 0; y < symbol.height; ++y) {
    const std::uint8_t* from = receipt.picture.row(symbol.y + y) + symbol.x;
    std::copy(from, from + symbol.width, crop.row(y + kQuiet) + kQuiet);
  }
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  hints.setIsPure(format == ZXing::BarcodeFormat::MaxiCode);
  const ZXing::ImageView image(crop.pixels.data(), crop.width, crop.height, ZXing::ImageFormat::Lum);
  const ZXing::Result result = ZXing::ReadBarcode(image, hints);
  return result.isValid() ? result.text() : std::string();
}

}  // namespace vwin::printer::testing
