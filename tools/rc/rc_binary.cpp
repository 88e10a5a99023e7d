/*
 * Encodes parsed resources into the little-endian binary layouts that the platform's resource
 * loader reads: dialog templates in classic or extended form, menus, string tables, icon groups
 * and bitmaps. A small Writer appends to a caller's Bytes vector. Names are written either as
 * 0xFFFF followed by an ordinal, or as null-terminated UTF-16 text. BMP and .ico files are checked
 * for their headers and then reshaped. Strings are gathered into blocks of sixteen by id and
 * language.
 */
#include <map>

#include "rc_resources.h"

namespace vwin::rc {
namespace {

// Holds a reference to the caller's vector, so that vector must outlive the Writer; every
// multi-byte value goes out low byte first.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void u8(std::uint8_t value) { out_.push_back(value); }
  void u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value & 0xFF));
    u8(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFF));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void string(const std::u16string& text) {
    for (char16_t c : text) u16(c);
    u16(0);
  }
  void name(const NameOrOrdinal& value) {
    if (value.is_ordinal) {
      u16(0xFFFF);
      u16(value.ordinal);
    } else {
      string(value.text);
    }
  }
  // Pads against the size of the whole vector, so alignment is relative to the start of the
  // resource, not to the current record.
  void align(std::size_t to) {
    while (out_.size() % to) u8(0);
  }

 private:
  Bytes& out_;
};

// Does no bounds checking; callers check the file size before each read, and both at and at + 1
// must lie inside data.
std::uint16_t read16(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

std::uint32_t read32(const Bytes& data, std::size_t at) {
  return static_cast<std::uint32_t>(read16(data, at)) | (static_cast<std::uint32_t>(read16(data, at + 2)) << 16);
}

// Extended controls put the help id first, ex_style before style, and use a 32-bit id; classic
// controls put style first and cut the id to 16 bits.
void encode_control(Writer& out, const DialogControl& control, bool extended) {
  out.align(4);
  if (extended) {
    out.u32(control.help_id);
    out.u32(control.ex_style);
    out.u32(control.style);
  } else {
    out.u32(control.style);
    out.u32(control.ex_style);
  }
  out.s16(control.x);
  out.s16(control.y);
  out.s16(control.cx);
  out.s16(control.cy);
  if (extended)
    out.u32(control.id);
  else
    out.u16(static_cast<std::uint16_t>(control.id));
  out.name(control.class_name);
  out.name(control.title);
  out.u16(0);  // no creation data
}

}  // namespace

// Decodes by the lead byte alone: continuation bytes are not checked, a sequence cut short by the
// end keeps the bits read so far, and a lone byte from 0x80 to 0xBF passes through as its own
// value. Code points from 0x10000 up become surrogate pairs: U+1F600 minus 0x10000 is 0xF600,
// giving 0xD83D then 0xDE00.
std::u16string utf8_to_utf16(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    int extra = 0;
    if (c >= 0xF0) {
      code = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      code = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      code = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

// The extended header starts with version 1 and the 0xFFFF signature. The control count is written
// before the coordinates. The font block appears only when has_font is set, and weight, italic and
// charset appear only in the extended form.
Bytes encode_dialog(const Dialog& dialog) {
  Bytes bytes;
  Writer out(bytes);
  if (dialog.extended) {
    out.u16(1);
    out.u16(0xFFFF);
    out.u32(dialog.help_id);
    out.u32(dialog.ex_style);
    out.u32(dialog.style);
  } else {
    out.u32(dialog.style);
    out.u32(dialog.ex_style);
  }
  out.u16(static_cast<std::uint16_t>(dialog.controls.size()));
  out.s16(dialog.x);
  out.s16(dialog.y);
  out.s16(dialog.cx);
  out.s16(dialog.cy);
  out.name(dialog.menu);
  out.name(dialog.class_name);
  out.string(dialog.caption);
  if (dialog.has_font) {
    out.u16(dialog.point_size);
    if (dialog.extended) {
      out.u16(dialog.weight);
      out.u8(dialog.italic);
      out.u8(dialog.charset);
    }
    out.string(dialog.face);
  }
  for (const DialogControl& control : dialog.controls) encode_control(out, control, dialog.extended);
  return bytes;
}

// Strips the 14-byte file header and keeps the 40-byte (or larger) info header, the palette and
// the pixels; anything shorter than 54 bytes, or without "BM", is rejected.
Bytes bitmap_resource(const Bytes& file, const Origin& origin) {
  if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M') throw ScriptError(origin, "not a BMP file");
  return Bytes(file.begin() + 14, file.end());
}

// Produces one icon resource per image, followed last by the group directory. In each group entry,
// the first 8 bytes are copied, then the size is written, and the 32-bit file offset is replaced
// by a 16-bit id. next_icon_id is advanced per image, so later icons in the same script get
// distinct ids.
std::vector<CompiledResource> icon_resources(const Bytes& file, const ResourceName& name, std::uint16_t language,
                                             std::uint16_t& next_icon_id, const Origin& origin) {
  // The .ico header must have reserved 0 and type 1.
  if (file.size() < 6 || read16(file, 0) != 0 || read16(file, 2) != 1) throw ScriptError(origin, "not an .ico file");
  const std::uint16_t count = read16(file, 4);
  std::vector<CompiledResource> resources;
  Bytes group;
  Writer directory(group);
  directory.u16(0);
  directory.u16(1);
  directory.u16(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Directory entries are 16 bytes each after the 6-byte header; for example, the third image (i
    // = 2) is at offset 38.
    const std::size_t entry = 6 + i * 16u;
    if (entry + 16 > file.size()) throw ScriptError(origin, "truncated .ico file");
    const std::uint32_t size = read32(file, entry + 8);
    const std::uint32_t offset = read32(file, entry + 12);
    if (offset + static_cast<std::size_t>(size) > file.size()) throw ScriptError(origin, "truncated .ico image");
    const std::uint16_t id = next_icon_id++;
    for (std::size_t k = 0; k < 8; ++k) directory.u8(file[entry + k]);
    directory.u32(size);
    directory.u16(id);
    resources.push_back(CompiledResource{ResourceName{kTypeIcon, {}}, ResourceName{id, {}}, language,
                                         Bytes(file.begin() + offset, file.begin() + offset + size)});
  }
  resources.push_back(CompiledResource{ResourceName{kTypeGroupIcon, {}}, name, language, group});
  return resources;
}

// Id 35 goes to block 35 / 16 + 1 = 3, slot 3. Each block holds 16 length-prefixed strings with no
// terminator, and empty slots have length 0. A repeated id and language keeps the last text. The
// map writes blocks ordered by block number, then by language.
std::vector<CompiledResource> string_table_resources(const std::vector<StringEntry>& strings) {
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::map<int, std::u16string>> blocks;
  for (const StringEntry& entry : strings)
    blocks[{static_cast<std::uint16_t>(entry.id / 16 + 1), entry.language}][entry.id % 16] = entry.text;
  std::vector<CompiledResource> resources;
  for (const auto& [key, block] : blocks) {
    Bytes data;
    Writer out(data);
    for (int slot = 0; slot < 16; ++slot) {
      auto it = block.find(slot);
      const std::u16string text = it == block.end() ? std::u16string() : it->second;
      out.u16(static_cast<std::uint16_t>(text.size()));
      for (char16_t c : text) out.u16(c);
    }
    resources.push_back(CompiledResource{ResourceName{kTypeString, {}}, ResourceName{key.first, {}}, key.second, data});
  }
  return resources;
}

namespace {

constexpr std::uint16_t kMenuPopup = 0x0010;
constexpr std::uint16_t kMenuEnd = 0x0080;

// The last item of each level gets the end flag. Popups have no id field and are followed directly
// by their own items.
void write_menu_items(Writer& out, const std::vector<MenuNode>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuNode& item = items[i];
    std::uint16_t flags = item.flags;
    if (item.popup) flags |= kMenuPopup;
    if (i + 1 == items.size()) flags |= kMenuEnd;
    out.u16(flags);
    if (!item.popup) out.u16(item.id);
    out.string(item.text);
    if (item.popup) write_menu_items(out, item.items);
  }
}

}  // namespace

Bytes encode_menu(const std::vector<MenuNode>& items) {
  Bytes data;
  Writer out(data);
  // Both header words are 0, so the items follow the 4-byte header immediately.
  out.u16(0);  // version
  out.u16(0);  // offset of the items after the header
  write_menu_items(out, items);
  return data;
}

}  // namespace vwin::rc
