// GetSysColor and GetSysColorBrush: the colours of the classic Windows theme.
#include "gdi/sys_colors.h"

#include <array>

#include "winuser_gdi.h"

namespace vwin::gdi {
namespace {

// One entry per system colour index from 0 to 30, in index order; GetSysColor indexes this array
// directly.
constexpr std::array<COLORREF, kSysColorCount> kColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // (unused)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

const std::array<std::shared_ptr<Brush>, kSysColorCount>& sys_color_brushes() {
  // Built on first use: one solid brush per colour, each registered and allocated with new but
  // never freed, so the handles from GetSysColorBrush stay valid until exit.
  static const auto* brushes = [] {
    auto* made = new std::array<std::shared_ptr<Brush>, kSysColorCount>;
    for (std::size_t i = 0; i < kColors.size(); ++i) {
      (*made)[i] = std::make_shared<Brush>(LOGBRUSH{BS_SOLID, kColors[i], 0});
      insert_object((*made)[i], true);
    }
    return made;
  }();
  return *brushes;
}

bool valid_index(int index) {
  // Valid indices run from 0 to kSysColorCount - 1, that is 0 to 30.
  return index >= 0 && index < kSysColorCount;
}

}  // namespace

std::shared_ptr<Brush> brush_argument(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Handle values 1 to 31 stand for a system colour index plus one: value 6 gives the brush for
  // index 5, COLOR_WINDOW. Any other value is looked up as a real brush handle.
  if (value >= 1 && value <= kSysColorCount) return sys_color_brushes()[value - 1];
  return get_object<Brush>(brush);
}

}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

DWORD WINAPI GetSysColor(int index) {
  // An out-of-range index gives 0, the same value as black.
  return valid_index(index) ? kColors[static_cast<std::size_t>(index)] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  if (!valid_index(index)) return nullptr;
  // Each call for the same index returns the same handle.
  return static_cast<HBRUSH>(sys_color_brushes()[static_cast<std::size_t>(index)]->handle());
}

}  // extern "C"
