/*
 * Registers the system's window classes from one table, in table order, through
 * register_system_class. The root classes use root_proc, the dialog class uses DefDlgProcW, and
 * each control class uses the procedure from its own file. ComboLBox shares list_box_proc with
 * ListBox. Every control reserves one pointer of window extra bytes. Edit takes the beam cursor
 * and the rest of the cursor-bearing classes take the arrow.
 */
#include "user/system_classes.h"

#include "user/def_window_proc.h"
#include "user/window_class.h"

namespace vwin::user {
namespace {

// The root classes have no behaviour of their own: every message goes to the default procedure.
LRESULT CALLBACK root_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return default_window_proc(hwnd, message, wparam, lparam);
}

// Cursors are named by integer resource ids packed with MAKEINTRESOURCEA, not by strings.
const LPCSTR kArrow = MAKEINTRESOURCEA(32512);
const LPCSTR kBeam = MAKEINTRESOURCEA(32513);

}  // namespace

void register_builtin_classes() {
  const SystemClass classes[] = {
      {u"#32769", 0, root_proc, 0, kArrow, COLOR_BACKGROUND + 1, 0x8001},
      {u"Message", 0, root_proc, 0, nullptr, 0, 0},
      {u"#32770", CS_DBLCLKS | CS_SAVEBITS, DefDlgProcW, DLGWINDOWEXTRA, kArrow, 0, 0x8002},
      {u"Button", CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC, button_proc, sizeof(void*), kArrow, 0, 0},
      {u"Static", CS_DBLCLKS | CS_PARENTDC, static_proc, sizeof(void*), kArrow, 0, 0},
      {u"Edit", CS_DBLCLKS | CS_PARENTDC, edit_proc, sizeof(void*), kBeam, 0, 0},
      {u"ListBox", CS_DBLCLKS | CS_PARENTDC, list_box_proc, sizeof(void*), kArrow, 0, 0},
      {u"ComboLBox", CS_DBLCLKS | CS_SAVEBITS, list_box_proc, sizeof(void*), kArrow, 0, 0},
      {u"ComboBox", CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, combo_box_proc, sizeof(void*), kArrow, 0, 0},
  };
  for (const SystemClass& system_class : classes) register_system_class(system_class);
}

}  // namespace vwin::user
