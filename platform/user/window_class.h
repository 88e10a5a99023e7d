// Window classes: the process's registered classes and the system classes (the desktop, dialogs and the
// standard controls). A class is found by name or atom; local classes of a module come before global
// classes, and those before the system classes, as the platform looks them up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user {

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  bool proc_unicode = true;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menu_name;
  bool system = false;
  std::vector<BYTE> class_bytes;
  int window_count = 0;
};

using ClassPtr = std::shared_ptr<WindowClass>;

// A class name given to the API: an atom (MAKEINTATOM) or a name.
struct ClassName {
  ATOM atom = 0;
  std::u16string name;
};
ClassName class_name_of(const WCHAR* name);

// Looks a class up as CreateWindow does; nullptr when there is none (no last error set).
ClassPtr find_class(const ClassName& name, HINSTANCE instance);
ClassPtr find_class(const char16_t* name, HINSTANCE instance);
// Registers a class; ERROR_CLASS_ALREADY_EXISTS when the module has one of that name.
ATOM register_class(WindowClass window_class);
// Removes a class; fails with ERROR_CLASS_DOES_NOT_EXIST or ERROR_CLASS_HAS_WINDOWS.
bool unregister_class(const ClassName& name, HINSTANCE instance);

// The atom of a name in the process's atom table of class names (added when missing).
ATOM class_atom(const std::u16string& name);

// A system class: a built-in window procedure (always UTF-16) with its class settings.
struct SystemClass {
  const char16_t* name;
  UINT style;
  WNDPROC proc;
  int window_extra;
  LPCSTR cursor;
  int background;   // system colour index + 1, or 0 for none
  ATOM fixed_atom;  // the atoms of the "#3276x" classes; 0 for an atom from the table
};
// Adds a system class; the controls of this module and of the common controls register theirs.
void register_system_class(const SystemClass& system_class);

}  // namespace vwin::user
