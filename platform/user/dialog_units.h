// Dialog units: the font of a dialog template and the base units measured with it, as the platform
// measures them (average width of "A".."Z" "a".."z" and the character height), and conversions.
#pragma once

#include "user/dialog_template.h"
#include "winuser.h"

namespace vwin::user {

struct BaseUnits {
  int x = 8;
  int y = 16;
};

// The font a template asks for (nullptr without DS_SETFONT); the caller owns it.
HFONT create_template_font(const DialogTemplate& dialog);
// Base units of a font; the system font's (8 x 16) for nullptr.
BaseUnits base_units_of(HFONT font);
RECT dialog_units_to_pixels(const BaseUnits& units, int x, int y, int cx, int cy);

}  // namespace vwin::user
