/*
 * Reads a dialog template in either the plain or the extended binary layout, starting from a raw
 * pointer, into DialogTemplate and its list of items. Reader is a forward-only cursor. It copies
 * each field with memcpy, so the fields need not be aligned in memory, and it also reads
 * zero-terminated UTF-16 strings and name-or-ordinal fields. It reads exactly the fields it is
 * asked for and never checks a size, so the caller must pass a complete template.
 * parse_dialog_template reads the header and the optional font block, then passes the same reader
 * to read_item once per item.
 */
#include "user/dialog_template.h"

#include <cstring>

namespace vwin::user {
namespace {

class Reader {
 public:
  // base_ stays fixed at the start of the template, so align() measures offsets from the template
  // rather than from the address in memory.
  explicit Reader(const BYTE* data) : base_(data), at_(data) {}

  template <typename T>
  T take() {
    T value{};
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  std::u16string string() {
    std::u16string text;
    // The terminating zero unit is consumed but not stored, so an empty string still advances the
    // cursor by two bytes.
    for (char16_t unit = take<char16_t>(); unit != 0; unit = take<char16_t>()) text.push_back(unit);
    return text;
  }

  NameOrOrdinal name_or_ordinal() {
    NameOrOrdinal result;
    char16_t first = 0;
    // Peeks without advancing: a 0xFFFF unit means a 16-bit ordinal follows. An empty string gives
    // ordinal 0 and no name, so empty() is true for it.
    std::memcpy(&first, at_, sizeof(first));
    if (first == 0xFFFF) {
      at_ += 2;
      result.ordinal = take<WORD>();
    } else {
      result.name = string();
    }
    return result;
  }

  void align(std::size_t to) {
    const auto offset = static_cast<std::size_t>(at_ - base_);
    // Example with to = 4: at offset 6, (4 - 6 % 4) % 4 = 2, so the cursor moves to 8. At offset 8
    // the result is 0 and the cursor stays put.
    at_ += (to - offset % to) % to;
  }

  const BYTE* here() const { return at_; }
  void skip(std::size_t count) { at_ += count; }

 private:
  const BYTE* base_;
  const BYTE* at_;
};

DialogItemTemplate read_item(Reader& reader, bool extended) {
  DialogItemTemplate item;
  // Every item starts on a four-byte boundary counted from the template start, whichever layout is
  // used.
  reader.align(4);
  if (extended) {
    item.help_id = reader.take<DWORD>();
    item.ex_style = reader.take<DWORD>();
    item.style = reader.take<DWORD>();
  } else {
    item.style = reader.take<DWORD>();
    item.ex_style = reader.take<DWORD>();
  }
  item.x = reader.take<short>();
  item.y = reader.take<short>();
  item.cx = reader.take<short>();
  item.cy = reader.take<short>();
  // The extended layout stores a 32-bit id; the plain layout stores 16 bits.
  item.id = extended ? reader.take<DWORD>() : reader.take<WORD>();
  item.class_name = reader.name_or_ordinal();
  item.title = reader.name_or_ordinal();
  // The count of creation bytes that follow; the plain layout hands the count word itself to WM_CREATE.
  const BYTE* count_at = reader.here();
  const WORD count = reader.take<WORD>();
  // A zero count leaves creation_data as nullptr. In both layouts the reader then moves past count
  // bytes after the count word.
  if (count) item.creation_data = extended ? reader.here() : count_at;
  reader.skip(count);
  return item;
}

}  // namespace

// Only ordinals 0x80 through 0x85 have names here; any other value returns nullptr.
const char16_t* predefined_class_name(WORD ordinal) {
  switch (ordinal) {
    case 0x80:
      return u"Button";
    case 0x81:
      return u"Edit";
    case 0x82:
      return u"Static";
    case 0x83:
      return u"ListBox";
    case 0x84:
      return u"ScrollBar";
    case 0x85:
      return u"ComboBox";
    default:
      return nullptr;
  }
}

std::optional<DialogTemplate> parse_dialog_template(const void* data) {
  // Only a null pointer is rejected; any other pointer is read as a template.
  if (!data) return std::nullopt;
  Reader reader(static_cast<const BYTE*>(data));
  DialogTemplate result;
  WORD version = 0, signature = 0;
  // Peeks at the first two words without moving the reader. An extended template begins with
  // version 1 and signature 0xFFFF, and skip(4) then steps over both words.
  std::memcpy(&version, data, 2);
  std::memcpy(&signature, static_cast<const BYTE*>(data) + 2, 2);
  result.extended = version == 1 && signature == 0xFFFF;
  if (result.extended) {
    reader.skip(4);
    result.help_id = reader.take<DWORD>();
    result.ex_style = reader.take<DWORD>();
    result.style = reader.take<DWORD>();
  } else {
    result.style = reader.take<DWORD>();
    result.ex_style = reader.take<DWORD>();
  }
  const WORD count = reader.take<WORD>();
  result.x = reader.take<short>();
  result.y = reader.take<short>();
  result.cx = reader.take<short>();
  result.cy = reader.take<short>();
  result.menu = reader.name_or_ordinal();
  result.class_name = reader.name_or_ordinal();
  // The dialog title is always read as a string, never as an ordinal.
  result.title = reader.string();
  // The font block is present only with DS_SETFONT, and weight, italic and charset appear only in
  // the extended layout. Fields that are not read keep their struct defaults, FW_NORMAL and
  // DEFAULT_CHARSET.
  if (result.style & DS_SETFONT) {
    result.point_size = reader.take<WORD>();
    if (result.extended) {
      result.weight = reader.take<WORD>();
      result.italic = reader.take<BYTE>();
      result.charset = reader.take<BYTE>();
    }
    result.face = reader.string();
  }
  // Items are read in template order, each call advancing the shared reader past the item it
  // reads.
  for (WORD i = 0; i < count; ++i) result.items.push_back(read_item(reader, result.extended));
  return result;
}

}  // namespace vwin::user
