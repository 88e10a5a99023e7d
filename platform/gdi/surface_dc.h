// The internal interface that the window system uses to draw: device contexts on a window's surface, the
// surface behind a device context or a bitmap, and the screen size that memory device contexts match.
#pragma once

#include <memory>

#include "gdi/surface.h"
#include "windef.h"

namespace vwin::gdi {

// A device context whose logical (0, 0) lies at `origin` on the surface and which draws only inside `clip`
// (surface coordinates; cut to the surface). DeleteDC releases it. The surface stays alive while the
// device context exists.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip);
// The surface a device context draws on (for a memory device context, that of its selected bitmap).
std::shared_ptr<Surface> dc_surface(HDC hdc);
std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap);
// A device-dependent bitmap that owns `surface`, as a handle the program can select and blit.
HBITMAP create_bitmap_on_surface(std::shared_ptr<Surface> surface);

void set_screen_size(int width, int height);

}  // namespace vwin::gdi
