// The class library's initial data for dialog controls (DLGINIT resources): entries of control id (WORD),
// message (WORD: the 16-bit CB_ADDSTRING 0x0403 and LB_ADDSTRING 0x0401, or their 32-bit values), data
// length (DWORD) and the data (an ANSI string), ended by a zero WORD. Applying it adds the strings to the
// dialog's combo and list boxes.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user {

struct DialogInitEntry {
  WORD control_id = 0;
  UINT message = 0;  // as sent: CB_ADDSTRING or LB_ADDSTRING
  std::string text;
};

// The entries of DLGINIT data; false when the data is malformed.
bool parse_dialog_init(const BYTE* data, std::size_t size, std::vector<DialogInitEntry>& entries);
// Applies the DLGINIT resource of the dialog template `name` of the module, if it has one; false when
// the resource is malformed or names a control the dialog lacks.
bool apply_dialog_init(HWND dialog, HINSTANCE instance, const WCHAR* name);

}  // namespace vwin::user
