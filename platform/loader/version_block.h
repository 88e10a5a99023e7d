// VS_VERSIONINFO blocks: the tree of records (length, value length, type, key, value, children) a
// version resource holds, and the layout of the buffer that GetFileVersionInfo fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vwin::loader {

constexpr std::size_t align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

struct VersionRecord {
  std::size_t offset;  // of the record within the block
  std::size_t end;     // offset + wLength
  std::u16string key;
  std::size_t value_offset;
  std::size_t value_bytes;     // what the record holds of its value
  std::uint16_t value_length;  // wValueLength: characters for text, bytes otherwise
  bool text;
  std::size_t children;  // offset of the first child record
};

// The length of the block at `block`, from its root record's header; 0 when too short to tell.
std::size_t version_block_length(const void* block);

// The root record when the block starts with a "VS_VERSION_INFO" record lying inside it.
std::optional<VersionRecord> version_root(std::span<const std::uint8_t> block);
// The record a sub-block path names: "\" (the root), "\VarFileInfo\Translation",
// "\StringFileInfo\040904B0\FileVersion". Keys compare without case; empty path parts are skipped.
std::optional<VersionRecord> find_version_record(std::span<const std::uint8_t> block, std::u16string_view path);
// The text of a text record, up to its first terminator.
std::u16string record_text(std::span<const std::uint8_t> block, const VersionRecord& record);

// The buffer is the block followed, from align4(length), by room where VerQueryValueA writes the ANSI
// copy of each text value at the offset its UTF-16 text has in the block (an ANSI text never needs
// more bytes than its UTF-16 form, so the copies cannot overlap). A marker in the padding after the
// root's key says that the room is there.
std::size_t version_buffer_size(std::size_t block_length);
// Copies as much of the block as fits; a cut block gets its root length reduced to what was copied.
void fill_version_buffer(std::span<const std::uint8_t> block, std::span<std::uint8_t> buffer);
bool has_ansi_room(std::span<const std::uint8_t> block);

}  // namespace vwin::loader
