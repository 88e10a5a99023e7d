/*
 * Parses VS_VERSIONINFO blocks as little-endian records with a 6-byte header, a zero-terminated
 * UTF-16 key, a 4-aligned value and 4-aligned children, and lays out the buffer GetFileVersionInfo
 * fills. read_record confines each record to its parent's end and clamps the value and children
 * offsets to the record's own end, so a damaged or cut block yields nullopt or a shortened value.
 * find_version_record starts at the root and goes down one path part at a time through find_child.
 * fill_version_buffer writes the root length and a room marker into the caller's buffer, and
 * has_ansi_room reads that marker back for VerQueryValueA.
 */
#include "loader/version_block.h"

#include <algorithm>
#include <cstring>

#include "base/base.h"

namespace vwin::loader {
namespace {

// The header is wLength, wValueLength and wType, 2 bytes each.
constexpr std::size_t kHeaderSize = 6;
constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";
// The two padding bytes between the root's key and its value.
constexpr std::size_t kRootPaddingOffset = kHeaderSize + 2 * (kRootKey.size() + 1);
constexpr std::uint16_t kAnsiRoomMarker = 0x5641;
constexpr std::uint16_t kTextType = 1;

std::uint16_t u16_at(std::span<const std::uint8_t> block, std::size_t offset) {
  return static_cast<std::uint16_t>(block[offset] | (block[offset + 1] << 8));
}

void put_u16(std::span<std::uint8_t> block, std::size_t offset, std::uint16_t value) {
  block[offset] = static_cast<std::uint8_t>(value & 0xFF);
  block[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The record at `offset`, which must lie before `limit`.
std::optional<VersionRecord> read_record(std::span<const std::uint8_t> block, std::size_t offset, std::size_t limit) {
  if (offset + kHeaderSize > limit) return std::nullopt;
  const std::size_t length = u16_at(block, offset);
  // A length under 6 cannot even hold the header; it would also give an end that find_child's
  // align4 would not move past.
  if (length < kHeaderSize || offset + length > limit) return std::nullopt;
  VersionRecord record{};
  record.offset = offset;
  record.end = offset + length;
  record.value_length = u16_at(block, offset + 2);
  record.text = u16_at(block, offset + 4) == kTextType;
  std::size_t position = offset + kHeaderSize;
  for (;; position += 2) {
    // A key with no terminator inside the record makes the whole record unreadable.
    if (position + 2 > record.end) return std::nullopt;
    const char16_t unit = u16_at(block, position);
    if (unit == 0) break;
    record.key += unit;
  }
  // The value starts at the first 4-aligned offset after the key's terminator, clamped for records
  // that end there.
  record.value_offset = std::min(align4(position + 2), record.end);
  // Text value lengths count UTF-16 characters, so 8 characters declare 16 bytes.
  const std::size_t declared = record.text ? 2 * std::size_t{record.value_length} : record.value_length;
  record.value_bytes = std::min(declared, record.end - record.value_offset);
  // A record's children follow its value at the next 4-aligned offset.
  record.children = std::min(align4(record.value_offset + record.value_bytes), record.end);
  return record;
}

std::optional<VersionRecord> find_child(std::span<const std::uint8_t> block, const VersionRecord& parent,
                                        std::u16string_view key) {
  for (std::size_t offset = parent.children; offset < parent.end;) {
    const auto child = read_record(block, offset, parent.end);
    // A damaged sibling ends the search, even if a later sibling might match.
    if (!child) return std::nullopt;
    if (iequals(child->key, key)) return child;
    // Siblings are 4-aligned, so the next one starts at align4 of this one's end.
    offset = align4(child->end);
  }
  return std::nullopt;
}

}  // namespace

// Reads only the root's wLength, so the caller must supply at least two readable bytes; in a
// filled buffer this excludes the ANSI room.
std::size_t version_block_length(const void* block) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  return bytes[0] | (bytes[1] << 8);
}

std::optional<VersionRecord> version_root(std::span<const std::uint8_t> block) {
  auto root = read_record(block, 0, block.size());
  // The root key is compared exactly, unlike child keys, which find_child compares without case.
  if (!root || root->key != kRootKey) return std::nullopt;
  return root;
}

std::optional<VersionRecord> find_version_record(std::span<const std::uint8_t> block, std::u16string_view path) {
  auto record = version_root(block);
  while (record && !path.empty()) {
    // Without a backslash, find gives npos, and the min makes the whole remainder the part.
    const std::size_t separator = std::min(path.find(u'\\'), path.size());
    const std::u16string_view part = path.substr(0, separator);
    // For "\StringFileInfo", the first part is empty and the second is "StringFileInfo"; a
    // trailing backslash consumes nothing further.
    path.remove_prefix(std::min(separator + 1, path.size()));
    if (!part.empty()) record = find_child(block, *record, part);
  }
  return record;
}

std::u16string record_text(std::span<const std::uint8_t> block, const VersionRecord& record) {
  std::u16string text;
  // Stops at a terminator, and ignores a trailing odd byte.
  for (std::size_t i = 0; i + 1 < record.value_bytes; i += 2) {
    const char16_t unit = u16_at(block, record.value_offset + i);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

std::size_t version_buffer_size(std::size_t block_length) {
  // For example, a 301-byte block aligns to 304 and asks for 608, leaving room at least as large
  // as the block.
  return 2 * align4(block_length);
}

void fill_version_buffer(std::span<const std::uint8_t> block, std::span<std::uint8_t> buffer) {
  const std::size_t copied = std::min(block.size(), buffer.size());
  std::memcpy(buffer.data(), block.data(), copied);
  // A cut block gets a root length equal to what was copied, so later walks stay inside the
  // caller's buffer.
  if (copied < block.size() && copied >= 2) put_u16(buffer, 0, static_cast<std::uint16_t>(copied));
  if (copied >= kRootPaddingOffset + 2) {
    // The marker is set only for a whole block in a buffer of full size; otherwise 0 overwrites
    // whatever the block had in that padding.
    const bool room = copied == block.size() && buffer.size() >= version_buffer_size(block.size());
    put_u16(buffer, kRootPaddingOffset, room ? kAnsiRoomMarker : 0);
  }
}

bool has_ansi_room(std::span<const std::uint8_t> block) {
  return block.size() >= kRootPaddingOffset + 2 && version_root(block) &&
         u16_at(block, kRootPaddingOffset) == kAnsiRoomMarker;
}

}  // namespace vwin::loader
