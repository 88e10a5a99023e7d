// What a resource script compiles to: resources identified by type, name and language, each holding
// its bytes in the platform's binary layout; and the dialog model the parser fills in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rc_source.h"

namespace vwin::rc {

using Bytes = std::vector<std::uint8_t>;

// An id or an upper-case name.
struct ResourceName {
  std::uint16_t id = 0;
  std::u16string name;
};

struct CompiledResource {
  ResourceName type;
  ResourceName name;
  std::uint16_t language = 0x0409;
  Bytes data;
};

constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeMenu = 4;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeString = 6;
constexpr std::uint16_t kTypeRcData = 10;
constexpr std::uint16_t kTypeGroupIcon = 14;
constexpr std::uint16_t kTypeManifest = 24;
constexpr std::uint16_t kTypeDlgInit = 240;

// A class or title: a string or an ordinal.
struct NameOrOrdinal {
  bool is_ordinal = false;
  std::uint16_t ordinal = 0;
  std::u16string text;
};

struct DialogControl {
  NameOrOrdinal class_name;
  NameOrOrdinal title;
  std::uint32_t id = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t help_id = 0;
};

struct Dialog {
  bool extended = false;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t help_id = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  bool style_given = false;
  bool has_caption = false;
  std::u16string caption;
  bool has_font = false;
  std::uint16_t point_size = 0;
  std::u16string face;
  std::uint16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t charset = 1;
  NameOrOrdinal menu;
  NameOrOrdinal class_name;
  std::vector<DialogControl> controls;
};

// A MENU item: a command (id, text, MF_ state flags), a separator (no text, id 0) or a popup with items.
struct MenuNode {
  std::u16string text;
  std::uint16_t id = 0;
  std::uint16_t flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBREAK, MF_MENUBARBREAK, MF_HELP
  bool popup = false;
  std::vector<MenuNode> items;
};

// The standard menu template: a header of two zero words, then the items, each list's last marked MF_END.
Bytes encode_menu(const std::vector<MenuNode>& items);
// DLGTEMPLATE or DLGTEMPLATEEX bytes.
Bytes encode_dialog(const Dialog& dialog);
// A bitmap resource: the .bmp file without its 14-byte file header.
Bytes bitmap_resource(const Bytes& file, const Origin& origin);
// An .ico file as one RT_ICON resource per image (ids from `next_icon_id`) and the RT_GROUP_ICON directory.
std::vector<CompiledResource> icon_resources(const Bytes& file, const ResourceName& name, std::uint16_t language,
                                             std::uint16_t& next_icon_id, const Origin& origin);
// STRINGTABLE blocks of 16 strings each (block id = string id / 16 + 1).
struct StringEntry {
  std::uint16_t id;
  std::u16string text;
  std::uint16_t language;
};
std::vector<CompiledResource> string_table_resources(const std::vector<StringEntry>& strings);

std::u16string utf8_to_utf16(const std::string& text);

}  // namespace vwin::rc
