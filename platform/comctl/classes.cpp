// The registration of the common control classes. InitCommonControls(Ex) registers them as global
// classes through RegisterClassExW. They are also added to the window system's built-in classes when
// the library loads, so that a dialog template naming one of them works in a program that never
// called InitCommonControls.
#include "comctl/common.h"
#include "errhandlingapi.h"
#include "user/user.h"

namespace vwin::comctl {
namespace {

struct CommonClass {
  const char16_t* name;
  DWORD icc;  // the ICC_* flag that registers it
  UINT style;
  WNDPROC proc;
};

const CommonClass kClasses[] = {
    {WC_TABCONTROLW, ICC_TAB_CLASSES, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, tab_control_proc},
    {TRACKBAR_CLASSW, ICC_BAR_CLASSES, CS_DBLCLKS, trackbar_proc},
    {UPDOWN_CLASSW, ICC_UPDOWN_CLASS, CS_HREDRAW | CS_VREDRAW, up_down_proc},
    {PROGRESS_CLASSW, ICC_PROGRESS_CLASS, CS_HREDRAW | CS_VREDRAW, progress_proc},
    {WC_LISTVIEWW, ICC_LISTVIEW_CLASSES, CS_DBLCLKS, list_view_proc},
    {TOOLTIPS_CLASSW, ICC_BAR_CLASSES, CS_DBLCLKS | CS_SAVEBITS, tooltip_proc},
    {WC_TREEVIEWW, ICC_TREEVIEW_CLASSES, CS_DBLCLKS, tree_view_proc},
    {WC_IPADDRESSW, ICC_INTERNET_CLASSES, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ip_address_proc},
};

void register_global(const CommonClass& common) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = common.style | CS_GLOBALCLASS;
  window_class.lpfnWndProc = common.proc;
  window_class.cbWndExtra = sizeof(void*);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  window_class.lpszClassName = common.name;
  RegisterClassExW(&window_class);  // fails harmlessly when already registered
}

// Runs at library load: only the class table of the window system is touched (no cursor is loaded).
bool add_builtin_classes() {
  for (const CommonClass& common : kClasses)
    user::register_system_class({common.name, common.style, common.proc, sizeof(void*), nullptr, 0, 0});
  return true;
}

[[maybe_unused]] const bool builtin_classes_added = add_builtin_classes();

}  // namespace
}  // namespace vwin::comctl

extern "C" {

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  const DWORD last_error = GetLastError();
  for (const auto& common : vwin::comctl::kClasses)
    if (picce->dwICC & common.icc) vwin::comctl::register_global(common);
  SetLastError(last_error);
  return TRUE;
}

void WINAPI InitCommonControls(void) {
  const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&all);
}

}  // extern "C"
