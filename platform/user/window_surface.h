// The pixels of windows. Each top-level window draws into a surface of its own size; its children draw
// into the same surface, through device contexts whose origin is their client (or window) origin and
// whose clip is their area cut by their parents' client areas.
#pragma once

#include <memory>

#include "gdi/gdi.h"
#include "winuser.h"

namespace vwin::user {

// The surface of a top-level window, made or remade at the window's size; nullptr when the window has
// no area (or is minimised).
std::shared_ptr<gdi::Surface> top_level_surface(HWND top);
void release_surface(HWND top);
enum class DcArea { client, window };
// A device context on the window's surface; `limit` (in the area's coordinates) narrows the clip.
HDC window_dc(HWND hwnd, DcArea area, const RECT* limit = nullptr);
// A device context for GetDC(NULL): the screen, for measuring.
HDC screen_dc();

}  // namespace vwin::user
