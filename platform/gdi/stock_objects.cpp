// The stock objects: created once, never deleted.
#include <array>
#include <cstring>
#include <mutex>

#include "gdi/device_context.h"
#include "gdi/drawing_objects.h"
#include "gdi/font.h"

namespace vwin::gdi {
namespace {

// The stock indices serve directly as array positions up to DEFAULT_GUI_FONT; any index in between
// that gets no object stays null.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

std::shared_ptr<GdiObject> solid_brush(COLORREF color) {
  return std::make_shared<Brush>(LOGBRUSH{BS_SOLID, color, 0});
}

std::shared_ptr<GdiObject> pen(UINT style, COLORREF color) {
  // The POINT's x holds the pen width: 0 for a null pen, 1 for any other.
  return std::make_shared<Pen>(LOGPEN{style, POINT{style == PS_NULL ? 0 : 1, 0}, color});
}

std::shared_ptr<GdiObject> font(LONG height, LONG width, LONG weight, BYTE charset, BYTE pitch_and_family,
                                const char16_t* face) {
  LOGFONTW log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfWeight = weight;
  log.lfCharSet = charset;
  log.lfPitchAndFamily = pitch_and_family;
  // Copies the characters without a terminator; the zero-initialised LOGFONTW supplies it, so a
  // face name must be shorter than lfFaceName.
  std::char_traits<char16_t>::copy(log.lfFaceName, face, std::char_traits<char16_t>::length(face));
  return std::make_shared<Font>(log);
}

std::array<std::shared_ptr<GdiObject>, kStockCount> make_stock_objects() {
  std::array<std::shared_ptr<GdiObject>, kStockCount> stock{};
  stock[WHITE_BRUSH] = solid_brush(RGB(255, 255, 255));
  stock[LTGRAY_BRUSH] = solid_brush(RGB(192, 192, 192));
  stock[GRAY_BRUSH] = solid_brush(RGB(128, 128, 128));
  stock[DKGRAY_BRUSH] = solid_brush(RGB(64, 64, 64));
  stock[BLACK_BRUSH] = solid_brush(RGB(0, 0, 0));
  stock[NULL_BRUSH] = std::make_shared<Brush>(LOGBRUSH{BS_NULL, 0, 0});
  stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
  stock[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
  stock[NULL_PEN] = pen(PS_NULL, RGB(0, 0, 0));
  stock[OEM_FIXED_FONT] = font(12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, u"Terminal");
  stock[ANSI_FIXED_FONT] = font(12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier");
  stock[ANSI_VAR_FONT] = font(12, 5, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif");
  stock[SYSTEM_FONT] = font(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System");
  // Same description as SYSTEM_FONT, but a separate object with its own handle.
  stock[DEVICE_DEFAULT_FONT] = font(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System");
  stock[SYSTEM_FIXED_FONT] = font(15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Fixedsys");
  stock[DEFAULT_GUI_FONT] = font(-11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS Shell Dlg");
  for (auto& object : stock) {
    // Registers each object that was made and skips the empty slots between indices.
    if (object) insert_object(object, true);
  }
  return stock;
}

const std::array<std::shared_ptr<GdiObject>, kStockCount>& stock_objects() {
  // Built on the first call, which thread-safe static initialisation guards. It is allocated with
  // new and never deleted, so the objects outlive static destruction and their handles stay valid
  // until exit.
  static const auto* objects = new std::array<std::shared_ptr<GdiObject>, kStockCount>(make_stock_objects());
  return *objects;
}

}  // namespace

std::shared_ptr<GdiObject> stock_object(int index) {
  // An out-of-range index gives nullptr; an in-range index without an object gives the empty slot,
  // also nullptr.
  if (index < 0 || index >= kStockCount) return nullptr;
  return stock_objects()[static_cast<std::size_t>(index)];
}

std::shared_ptr<Bitmap> default_bitmap() {
  static const auto* bitmap = [] {
    // 1 × 1, 1 bit, top-down, rows aligned to 2 bytes, monochrome: the format of a device bitmap.
    auto surface = Surface::create(SurfaceFormat{1, 1, 1, RowOrder::top_down, 2, {}, true});
    auto* holder = new std::shared_ptr<Bitmap>(std::make_shared<Bitmap>(surface));
    insert_object(*holder, true);
    return holder;
  }();
  return *bitmap;
}

}  // namespace vwin::gdi

extern "C" HGDIOBJ WINAPI GetStockObject(int index) {
  const auto object = vwin::gdi::stock_object(index);
  // An invalid or empty index returns a null handle.
  return object ? object->handle() : nullptr;
}
