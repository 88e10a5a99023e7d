// Draws laid-out text on a device context: the alignment point placed by the text alignment, the baseline
// turned counter-clockwise by the font's escapement about that point, the character cell filled with the
// background colour when asked, glyphs blended in the text colour by their coverage (on palette and
// monochrome surfaces a pixel takes the text colour when at least half covered), then underline and
// strike-out.
#pragma once

#include <optional>

#include "gdi/device_context.h"
#include "gdi/text_layout.h"

namespace vwin::gdi {

struct TextPlacement {
  POINT reference{};  // device coordinates
  UINT align = TA_LEFT | TA_TOP;
  bool fill_background = false;
  std::optional<RECT> clip;  // device rectangle, on top of the device context's clip
};

// Returns the device displacement from the start of the baseline to its end (for TA_UPDATECP).
POINT paint_text(DeviceContext& dc, RealizedFont& font, const TextRun& run, const TextPlacement& placement);
// The underline of the units [first, last) of a run (the "&" prefix of DrawText), horizontal text only.
void paint_underline(DeviceContext& dc, RealizedFont& font, const TextRun& run, const TextPlacement& placement,
                     std::size_t first, std::size_t last);

}  // namespace vwin::gdi
