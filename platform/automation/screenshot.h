// Pictures of windows: a top-level window (or one of its controls) rendered in the classic look, with
// every pending WM_PAINT and frame painted first, written as a PNG file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "gdi/gdi.h"
#include "winuser.h"

namespace vwin::user {

// Paints what is pending in the window's top-level window and returns the pixels of `hwnd` (its whole
// window rectangle); nullptr with `error` set when it has none (hidden, minimised, no size).
std::shared_ptr<gdi::Surface> render_window(HWND hwnd, std::string& error);
bool save_screenshot(HWND hwnd, const std::filesystem::path& file, std::string& error);

}  // namespace vwin::user
