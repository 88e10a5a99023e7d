// The printer being emulated: an 80 mm receipt printer of 180 dots per inch with a 72 mm print area,
// two resident fonts and a non-volatile (NV) logo memory. Every size below is in dots.
#pragma once

#include <cstddef>

namespace vwin::printer {

inline constexpr int kDotsPerInch = 180;
inline constexpr int kPaperWidth = 567;  // 80 mm
inline constexpr int kPrintWidth = 512;  // 72 mm, centred on the paper
inline constexpr int kPrintLeft = (kPaperWidth - kPrintWidth) / 2;

// Font A is 12 x 24 dots, font B 9 x 17 (the HRI heights the barcode pages assume).
struct FontCell {
  int width;
  int height;
};
inline constexpr FontCell kFontA{12, 24};
inline constexpr FontCell kFontB{9, 17};
inline constexpr int kDefaultLineSpacing = 30;  // 1/6 inch
inline constexpr int kCutterDistance = 85;      // from the print head up to the knife (12 mm)

inline constexpr std::size_t kNvLogoCapacity = 256 * 1024;  // bytes of logo data the NV memory holds

// Limits that keep a job's memory bounded whatever it claims.
inline constexpr int kMaxPaperLength = 36000;             // the longest receipt picture drawn (5 m)
inline constexpr std::size_t kMaxListingEntries = 20000;  // entries kept in a job's listing
inline constexpr std::size_t kMaxJobBytes = 256u << 20;   // bytes one connection may deliver

inline int mm_to_dots(double mm) {
  return static_cast<int>(mm * kDotsPerInch / 25.4 + 0.5);
}

}  // namespace vwin::printer
