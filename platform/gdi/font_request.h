// How a LOGFONT becomes a fontconfig request: the platform's usual face names mapped to the installed
// families that stand in for them, and unknown names matched by pitch, family and character set.
#pragma once

#include "gdi/font_engine.h"
#include "wingdi.h"

namespace vwin::gdi {

FaceRequest face_request_for(const LOGFONTW& log);

}  // namespace vwin::gdi
