// Little-endian output into a growing byte vector, with patching of fields written earlier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pewrite {

// A caller can note size() before writing a placeholder field and later hand that offset to
// patch16 or patch32.
class ByteWriter {
 public:
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u16(std::uint16_t value) { put(value, 2); }
  void u32(std::uint32_t value) { put(value, 4); }
  void u64(std::uint64_t value) { put(value, 8); }
  void raw(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // ASCII text in a fixed-width field, zero-filled.
  void ascii(std::string_view text, std::size_t width) {
    // Text longer than `width` is cut to `width` bytes, with no terminator.
    for (std::size_t i = 0; i < width; ++i) u8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
  // UTF-16 text and its terminator.
  void wide(std::u16string_view text) {
    for (char16_t c : text) u16(c);
    u16(0);
  }
  void zeros(std::size_t count) { bytes_.resize(bytes_.size() + count, 0); }
  // For example, at size 10 with alignment 4 this adds 2 zeros; at size 12 it adds none.
  void align(std::size_t alignment) { zeros((alignment - size() % alignment) % alignment); }
  void pad_to(std::size_t offset) {
    // This never shrinks the buffer; an offset at or below the current size does nothing.
    if (offset > size()) zeros(offset - size());
  }

  void patch16(std::size_t offset, std::uint16_t value) { patch(offset, value, 2); }
  void patch32(std::size_t offset, std::uint32_t value) { patch(offset, value, 4); }

 private:
  void put(std::uint64_t value, int count) {
    // Bytes are written low byte first.
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void patch(std::size_t offset, std::uint64_t value, int count) {
    // This overwrites bytes already written, so offset + count must lie within bytes_.
    for (int i = 0; i < count; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pewrite
