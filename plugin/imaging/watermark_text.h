// The text watermark rendered into a 300 x 300 bitmap: black text on white, turned by the angle about the
// bitmap's centre.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dib_canvas.h"
#include "windef.h"
#include "wingdi.h"

// Font styles as the style list orders them.
inline constexpr int kWatermarkRegular = 0;
inline constexpr int kWatermarkItalic = 1;
inline constexpr int kWatermarkBold = 2;
inline constexpr int kWatermarkBoldItalic = 3;

struct WatermarkText {
  std::u16string_view text;
  std::u16string_view face;  // a face name of the font list
  int pointSize = 0;
  int fontStyle = kWatermarkRegular;
  int angle = 0;  // degrees, counter-clockwise
};

// The font list's entries: the TrueType faces of the ANSI character set in the order the system
// enumerates them (one entry per face).
std::vector<std::u16string> WatermarkFaceNames(HDC dc);

// The first font of `face` the system enumerates with the ANSI character set, made `pointSize` points high
// on `dc` (height -(points x LOGPIXELSY / 72)), bold for the bold styles, italic for the italic ones, turned
// by `angle` (escapement and orientation in tenths of a degree) with CLIP_LH_ANGLES. Its width follows the
// height. When the face is not enumerated the font mapper chooses a face for the name. The caller deletes
// the font.
HFONT CreateWatermarkFont(HDC dc, const WatermarkText& text);

// Where the baseline of a text of `extent` starts so that the turned text sits about the centre of the
// 300 x 300 bitmap: x = 150 - (cx/2 cos a - cy/2 sin a), y = 150 + (cx/2 sin a + cy/2 cos a), truncated,
// with cx/2 and cy/2 halved as integers.
POINT WatermarkTextOrigin(SIZE extent, int angle);

// A 300 x 300 canvas filled white with the text drawn black on its baseline at WatermarkTextOrigin, with an
// opaque background, clipped to the canvas. nullptr when the canvas or the font cannot be made.
std::unique_ptr<DibCanvas> RenderWatermarkText(const WatermarkText& text);
