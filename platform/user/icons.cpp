// Icons and cursors. An icon is a colour bitmap (black where transparent) and a monochrome mask (set
// where transparent), drawn as the platform draws them: the mask ANDed, then the colour XORed. Icons
// come from a module's icon resources or are the system icons (IDI_*), drawn here in the classic
// colours. Cursors are recorded by name: there is no pointer to show.
#include "user/icons.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "errhandlingapi.h"
#include "gdi/gdi.h"
#include "user/resource_table.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// An icon has both bitmaps, while a cursor entry has neither and only a name, which is why
// draw_icon rejects cursors.
struct Icon {
  HBITMAP color = nullptr;
  HBITMAP mask = nullptr;
  int width = 0;
  int height = 0;
  std::string cursor_name;  // for cursors
  bool shared = false;      // system icons and cursors live for good
};

// One process-wide table under one mutex holds every icon and cursor; system maps a key to a
// handle that is also in table.
struct Icons {
  std::mutex mutex;
  std::map<HICON, Icon> table;
  std::map<ULONG_PTR, HICON> system;  // IDI_ and IDC_ ids
  // Handles come from a counter stepped by 4 that only grows; they are keys into table, not GDI
  // objects.
  std::uintptr_t next = 0x60010;
  HCURSOR current_cursor = nullptr;
};

Icons& icons() {
  static Icons instance;
  return instance;
}

HICON insert_icon(Icon icon) {
  std::lock_guard lock(icons().mutex);
  const HICON handle = reinterpret_cast<HICON>(icons().next);
  icons().next += 4;
  icons().table.emplace(handle, std::move(icon));
  return handle;
}

// Both surfaces are top-down like RgbaImage rows, so pixel (x, y) maps directly.
gdi::SurfaceFormat format(int width, int height, bool mono) {
  if (mono) return gdi::SurfaceFormat{width, height, 1, gdi::RowOrder::top_down, 2, gdi::monochrome_palette(), true};
  return gdi::SurfaceFormat{width, height, 32, gdi::RowOrder::top_down, 4, {}, false};
}

}  // namespace

// Alpha is thresholded at 128 without blending: 0x80FF0000 is stored as opaque red with mask 0,
// and 0x7FFF0000 as black with mask 1, the pair that AND then XOR leaves the destination unchanged
// for. If either surface cannot be created, nothing is registered.
HICON make_icon(const RgbaImage& image) {
  auto color = gdi::Surface::create(format(image.width, image.height, false));
  auto mask = gdi::Surface::create(format(image.width, image.height, true));
  if (!color || !mask) return nullptr;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      const bool opaque = (pixel >> 24) >= 128;
      color->set_pixel(x, y, opaque ? color->value_of(pixel & 0xFFFFFF) : 0);
      mask->set_pixel(x, y, opaque ? 0 : 1);
    }
  }
  Icon icon;
  icon.color = gdi::create_bitmap_on_surface(std::move(color));
  icon.mask = gdi::create_bitmap_on_surface(std::move(mask));
  icon.width = image.width;
  icon.height = image.height;
  return insert_icon(std::move(icon));
}

bool icon_size(HICON icon, int& width, int& height) {
  std::lock_guard lock(icons().mutex);
  auto it = icons().table.find(icon);
  if (it == icons().table.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

// The entry is copied out so the mutex is not held during the GDI calls.
bool draw_icon(HDC hdc, int x, int y, HICON handle, int width, int height) {
  Icon icon;
  {
    std::lock_guard lock(icons().mutex);
    auto it = icons().table.find(handle);
    if (it == icons().table.end() || !it->second.color) return false;
    icon = it->second;
  }
  if (width <= 0) width = icon.width;
  if (height <= 0) height = icon.height;
  HDC memory = CreateCompatibleDC(hdc);
  // When a monochrome bitmap is blitted to a colour DC, 0 bits take the text colour and 1 bits the
  // background colour. So mask 1 becomes white and AND keeps the destination, while mask 0 becomes
  // black and clears it for the XOR of the colour bitmap.
  const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(hdc, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(memory, icon.mask);
  StretchBlt(hdc, x, y, width, height, memory, 0, 0, icon.width, icon.height, SRCAND);
  SelectObject(memory, icon.color);
  StretchBlt(hdc, x, y, width, height, memory, 0, 0, icon.width, icon.height, SRCINVERT);
  // The old selection and colours are restored, leaving the caller's DC as it was.
  SelectObject(memory, old);
  SetTextColor(hdc, text);
  SetBkColor(hdc, back);
  DeleteDC(memory);
  return true;
}

namespace {

constexpr struct {
  ULONG_PTR id;
  const char* name;
} kCursorNames[] = {{32512, "arrow"},       {32513, "ibeam"},    {32514, "wait"},     {32515, "cross"},
                    {32516, "uparrow"},     {32642, "sizenwse"}, {32643, "sizenesw"}, {32644, "sizewe"},
                    {32645, "sizens"},      {32646, "sizeall"},  {32648, "no"},       {32649, "hand"},
                    {32650, "appstarting"}, {32651, "help"}};

// Looks up or makes a shared icon or cursor by key.
template <typename Make>
HICON shared(ULONG_PTR key, Make make) {
  {
    std::lock_guard lock(icons().mutex);
    auto it = icons().system.find(key);
    if (it != icons().system.end()) return it->second;
  }
  // make runs outside the lock because make_icon and insert_icon take the mutex themselves;
  // emplace returns whatever handle is already stored under key.
  const HICON icon = make();
  if (!icon) return nullptr;
  std::lock_guard lock(icons().mutex);
  // Marked shared, so destroy_icon reports success for it but keeps it.
  icons().table[icon].shared = true;
  return icons().system.emplace(key, icon).first->second;
}

}  // namespace

// The image is built on every call, even when the shared handle already exists.
HICON system_icon(ULONG_PTR id) {
  const RgbaImage image = system_icon_image(id);
  if (image.pixels.empty()) return nullptr;
  return shared(id, [&] { return make_icon(image); });
}

HCURSOR system_cursor(ULONG_PTR id) {
  for (const auto& entry : kCursorNames) {
    if (entry.id != id) continue;
    // Cursor keys are offset by 0x10000, so an icon id and a cursor id with the same number get
    // separate entries.
    return shared(0x10000 + id, [&] {
      Icon cursor;
      cursor.cursor_name = entry.name;
      return insert_icon(std::move(cursor));
    });
  }
  return nullptr;
}

std::string cursor_name(HCURSOR cursor) {
  std::lock_guard lock(icons().mutex);
  auto it = icons().table.find(cursor);
  return it == icons().table.end() ? std::string() : it->second.cursor_name;
}

// Only the handle is recorded; nothing is displayed.
HCURSOR set_current_cursor(HCURSOR cursor) {
  std::lock_guard lock(icons().mutex);
  const HCURSOR old = icons().current_cursor;
  icons().current_cursor = cursor;
  return old;
}

HCURSOR current_cursor() {
  std::lock_guard lock(icons().mutex);
  return icons().current_cursor;
}

// An unknown handle fails with ERROR_INVALID_CURSOR_HANDLE, and a shared one succeeds without
// being removed. The bitmaps are deleted after the lock is released.
bool destroy_icon(HICON handle) {
  Icon icon;
  {
    std::lock_guard lock(icons().mutex);
    auto it = icons().table.find(handle);
    if (it == icons().table.end()) {
      SetLastError(ERROR_INVALID_CURSOR_HANDLE);
      return false;
    }
    if (it->second.shared) return true;
    icon = it->second;
    icons().table.erase(it);
  }
  if (icon.color) DeleteObject(icon.color);
  if (icon.mask) DeleteObject(icon.mask);
  return true;
}

}  // namespace vwin::user
