// Dialog templates in the platform's binary layouts, DLGTEMPLATE and DLGTEMPLATEEX, read into a
// structured form. Names are strings or ordinals (0xFFFF followed by a number).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user {

struct NameOrOrdinal {
  WORD ordinal = 0;  // when nonzero the name is this number
  std::u16string name;
  bool empty() const { return ordinal == 0 && name.empty(); }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NameOrOrdinal class_name;  // ordinals 0x80..0x85: Button, Edit, Static, ListBox, ScrollBar, ComboBox
  NameOrOrdinal title;
  const BYTE* creation_data = nullptr;  // what WM_CREATE receives as lpCreateParams, or nullptr
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal class_name;
  std::u16string title;
  WORD point_size = 0;  // with DS_SETFONT
  WORD weight = FW_NORMAL;
  BYTE italic = 0;
  BYTE charset = DEFAULT_CHARSET;
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> parse_dialog_template(const void* data);
// The class name of a predefined control ordinal (0x80..0x85).
const char16_t* predefined_class_name(WORD ordinal);

}  // namespace vwin::user
