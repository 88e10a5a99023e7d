// The top-level windows of the machine's processes. Each process publishes its own in
// state/windows/<pid>.list (rewritten whenever one is created, destroyed, shown, hidden or retitled);
// a list whose process has ended is ignored and removed. A window of another process is reached through
// a handle of this process that stands for it (FindWindow returns such handles).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace vwin::user {

struct SharedWindow {
  DWORD process_id = 0;
  std::uintptr_t handle = 0;  // the handle in its own process
  bool visible = false;
  std::u16string class_name;
  std::u16string title;
};

void publish_shared_windows();
std::vector<SharedWindow> other_process_windows();
HWND foreign_handle(const SharedWindow& window);
bool is_foreign_handle(HWND hwnd);
// The window behind a foreign handle, while its process still lists it.
std::optional<SharedWindow> foreign_window(HWND hwnd);

}  // namespace vwin::user
