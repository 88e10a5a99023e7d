// The caller buffers of the spooler's info functions: the fixed records at the front, their strings
// and other variable data after them. A first pass that writes nothing measures the size, so one fill
// function both answers the size question (ERROR_INSUFFICIENT_BUFFER with the size needed) and fills
// the buffer. Char is char for the A functions (text in the ANSI code page) and WCHAR for the W ones.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "windef.h"
#include "winerror.h"
#include "winspool.h"

namespace vwin::spooler {

template <typename Char>
class InfoPacker {
 public:
  explicit InfoPacker(BYTE* buffer) : base_(buffer) {}

  // Room for `count` zeroed records; in the measuring pass they point into a scratch area.
  template <typename Record>
  Record* records(std::size_t count) {
    offset_ = align(offset_, alignof(Record));
    BYTE* place;
    if (base_) {
      place = base_ + offset_;
    } else {
      scratch_.assign(count * sizeof(Record) + alignof(Record), 0);
      place = scratch_.data();
    }
    std::memset(place, 0, count * sizeof(Record));
    offset_ += count * sizeof(Record);
    return reinterpret_cast<Record*>(place);
  }

  Char* text(std::u16string_view value) {
    const std::basic_string<Char> converted = convert(value);
    return static_cast<Char*>(bytes(converted.c_str(), (converted.size() + 1) * sizeof(Char), alignof(Char)));
  }
  // Null for an empty value, as the platform reports fields that are not set.
  Char* text_or_null(std::u16string_view value) { return value.empty() ? nullptr : text(value); }
  // A list of names, each ending with a NUL, and a final NUL; null for an empty list.
  Char* texts(const std::vector<std::u16string>& values) {
    if (values.empty()) return nullptr;
    std::u16string joined;
    for (const auto& value : values) {
      joined += value;
      joined += u'\0';
    }
    const std::basic_string<Char> converted = convert(joined);
    return static_cast<Char*>(bytes(converted.c_str(), (converted.size() + 1) * sizeof(Char), alignof(Char)));
  }
  void* bytes(const void* data, std::size_t size, std::size_t alignment) {
    offset_ = align(offset_, alignment);
    void* place = base_ ? base_ + offset_ : nullptr;
    if (base_) std::memcpy(place, data, size);
    offset_ += size;
    return place;
  }

  std::size_t size() const { return offset_; }

 private:
  static std::size_t align(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
  }
  static std::basic_string<Char> convert(std::u16string_view value) {
    if constexpr (sizeof(Char) == 1) {
      return wide_to_ansi(value);
    } else {
      return std::basic_string<Char>(value);
    }
  }

  BYTE* base_;
  std::size_t offset_ = 0;
  std::vector<BYTE> scratch_;
};

// The two-call protocol: measures with `fill`, reports the size in *needed, and fills the caller's
// buffer when it is large enough. ERROR_INVALID_USER_BUFFER for a null buffer with a size,
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small.
template <typename Char, typename Fill>
DWORD pack_info(LPBYTE buffer, DWORD size, LPDWORD needed, Fill&& fill) {
  if (!needed) return RPC_X_NULL_REF_POINTER;
  if (!buffer && size > 0) return ERROR_INVALID_USER_BUFFER;
  InfoPacker<Char> measure(nullptr);
  fill(measure);
  if (measure.size() > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
  *needed = static_cast<DWORD>(measure.size());
  if (measure.size() > size) return ERROR_INSUFFICIENT_BUFFER;
  if (measure.size() == 0) return ERROR_SUCCESS;
  InfoPacker<Char> write(buffer);
  fill(write);
  return ERROR_SUCCESS;
}

// The same for enumerations: *returned is the number of records written, 0 on failure.
template <typename Char, typename Fill>
DWORD pack_enumeration(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned, std::size_t count, Fill&& fill) {
  if (!returned) return RPC_X_NULL_REF_POINTER;
  *returned = 0;
  const DWORD error = pack_info<Char>(buffer, size, needed, fill);
  if (error == ERROR_SUCCESS) *returned = static_cast<DWORD>(count);
  return error;
}

}  // namespace vwin::spooler
