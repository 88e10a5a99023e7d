// The 1D Code page's logic apart from its dialog: the symbologies of the "Type:" list, the ranges of the
// numeric fields, the symbol height in dots and points, and the test print's byte blocks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/private_settings.h"
#include "pages/barcode_fields.h"
#include "windef.h"

struct Symbology1D {
  LPCWSTR name;    // the "Type:" list's text
  int code;        // the printer's system number (GS k m), also the validation code; the type for GS1
  LPCWSTR sample;  // the test data put into "Data:" when the type is chosen
};

inline constexpr std::size_t k1DTypeCount = 13;
inline constexpr BYTE kFirstGs1DataBar1DType = 9;
inline constexpr BYTE kGs1DataBarExpanded1DType = 12;
extern const std::array<Symbology1D, k1DTypeCount> k1DSymbologies;

bool IsGs1DataBar1DType(BYTE type);
// The symbology of a stored type; an out-of-range type reads as UPC-A.
const Symbology1D& SymbologyOf1DType(BYTE type);

inline constexpr FieldRange kElementWidth1D{2, 6};
inline constexpr FieldRange kElementHeight1D{1, 255};

// HRI positions as hriPosition stores them.
inline constexpr BYTE kHriNotPrinted = 0;
inline constexpr BYTE kHriBoth = 3;

// The symbol's height in dots (1/180 inch): the bar height and the HRI lines, brought to the nearest
// half point an application can choose, as totalHeight stores it.
DWORD TotalHeightDots(const Barcode1DSettings& entry);
// A height in dots as the point size to choose: dots x 72 / 180 brought to a half point (a fraction
// below .4 drops, .4 up to below .7 becomes .5, from .7 the next point), in half points.
DWORD QuantisedHalfPoints(DWORD dots);
// The millimetre and point boxes' texts for a stored totalHeight, each as "%5.1f" writes it.
std::u16string MillimetreText(DWORD totalHeight);
std::u16string PointText(DWORD totalHeight);

// Converts and validates the "Data:" text for the entry's symbology and builds the test print "Barcode"
// sends; nothing when the data is refused (not convertible, too long, or against the symbology's rule).
std::optional<TestPrintBlocks> Build1DTestPrint(const Barcode1DSettings& entry, std::u16string_view data);
