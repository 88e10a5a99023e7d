// The 2D Code page's logic apart from its dialog: the symbologies of the "Type:" list with the group of
// controls each shows, the ranges of the numeric fields, and the test print's byte blocks.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/private_settings.h"
#include "pages/barcode_fields.h"
#include "windef.h"

// The group of controls a type shows; Maxi Code shows none.
enum class Code2DGroup { pdf417, gs1DataBar, qrCode, none };

struct Symbology2D {
  LPCWSTR name;  // the "Type:" list's text
  Code2DGroup group;
  int code;  // the validation code
};

inline constexpr std::size_t k2DTypeCount = 6;
inline constexpr BYTE kPdf417Type = 0;
inline constexpr BYTE kGs1ExpandedStackedType = 3;
extern const std::array<Symbology2D, k2DTypeCount> k2DSymbologies;

// The symbology of a stored type; an out-of-range type reads as PDF417.
const Symbology2D& SymbologyOf2DType(BYTE type);

// The test data every font and type change puts into "Data:".
inline constexpr LPCWSTR k2DSampleData = u"01234567890123";
// Both fonts are used at this size in applications.
inline constexpr LPCWSTR k2DPointSize = u"9.5";

inline constexpr FieldRange kPdfColumns{1, 30};
inline constexpr FieldRange kPdfElementWidth{1, 7};
inline constexpr FieldRange kPdfRows{3, 90};
inline constexpr FieldRange kPdfElementHeight{2, 25};
inline constexpr FieldRange kGs1Segments{2, 20};
inline constexpr FieldRange kGs1CompositeSegments{4, 20};
inline constexpr FieldRange kQrElementWidth{1, 24};

// Converts and validates the "Data:" text for the entry's symbology and builds the test print "2Dcode"
// sends; nothing when the data is refused.
std::optional<TestPrintBlocks> Build2DTestPrint(const Barcode2DSettings& entry, std::u16string_view data);
