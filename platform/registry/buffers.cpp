// Caller buffers of the Reg* functions and the conversions of the A functions.
#include <algorithm>
#include <cstring>

#include "base/base.h"
#include "registry/internal.h"

namespace vwin::registry {

// A null size is accepted only when data is null too. A short buffer gets nothing: *size becomes
// the needed count with ERROR_MORE_DATA, so 10 bytes against *size 4 sets *size to 10. Null data
// only reports the size.
LONG copy_data(const std::vector<BYTE>& bytes, BYTE* data, DWORD* size) {
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(bytes.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

namespace {

// Needs room for the terminator, so "Run" needs *count of at least 4. On success *count becomes 3,
// without the terminator; with ERROR_MORE_DATA *count is left as it was.
template <typename Char>
LONG copy_name_of(std::basic_string_view<Char> name, Char* buffer, DWORD* count) {
  if (!buffer || !count) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *count) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size() * sizeof(Char));
  buffer[name.size()] = 0;
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG copy_name(std::u16string_view name, WCHAR* buffer, DWORD* count) {
  return copy_name_of(name, buffer, count);
}
LONG copy_name(std::string_view name, char* buffer, DWORD* count) {
  return copy_name_of(name, buffer, count);
}

bool is_string_type(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Little-endian UTF-16 bytes with no terminator added: u"A" gives 41 00.
std::vector<BYTE> bytes_of(std::u16string_view text) {
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

std::u16string text_of(const std::vector<BYTE>& bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // An odd trailing byte has no partner unit and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

// The code-page bytes can differ in length from the UTF-16 data, which is why report_info converts
// before measuring.
std::vector<BYTE> string_data_to_ansi(const std::vector<BYTE>& wide) {
  const std::string ansi = wide_to_ansi(text_of(wide));
  return {ansi.begin(), ansi.end()};
}

std::vector<BYTE> string_data_from_ansi(const BYTE* data, DWORD size) {
  if (!data) return {};
  return bytes_of(ansi_to_wide(std::string_view(reinterpret_cast<const char*>(data), size)));
}

namespace {

void set_if(LPDWORD target, std::size_t value) {
  if (target) *target = static_cast<DWORD>(value);
}

}  // namespace

// For A callers, name and string data lengths are measured after conversion to the code page.
// Class and security descriptor sizes are always reported as 0, and any null out pointer is
// skipped.
void report_info(const KeyInfo& info, bool ansi, const InfoOut& out) {
  auto length = [&](const std::u16string& name) { return ansi ? wide_to_ansi(name).size() : name.size(); };
  std::size_t max_subkey = 0, max_name = 0, max_data = 0;
  for (const auto& name : info.subkeys) max_subkey = std::max(max_subkey, length(name));
  for (const auto& value : info.values) {
    max_name = std::max(max_name, length(value.name));
    const bool convert = ansi && is_string_type(value.type);
    max_data = std::max(max_data, convert ? string_data_to_ansi(value.data).size() : value.data.size());
  }
  set_if(out.subkeys, info.subkeys.size());
  set_if(out.max_subkey_name, max_subkey);
  set_if(out.max_class, 0);
  set_if(out.values, info.values.size());
  set_if(out.max_value_name, max_name);
  set_if(out.max_value_data, max_data);
  set_if(out.security_descriptor, 0);
  if (out.last_write) *out.last_write = info.last_write;
}

}  // namespace vwin::registry
