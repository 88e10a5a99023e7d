// Values as text the way the platform's command-line registry tool shows and takes them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/base.h"
#include "registry/internal.h"
#include "registry/registry.h"

namespace vwin::registry {

// Indexes by type number, so the table order must follow the REG_ constants from REG_NONE at 0 up
// to REG_QWORD at 11. Any larger number reads REG_UNKNOWN.
const char* type_name(DWORD type) {
  static const char* const names[] = {"REG_NONE",
                                      "REG_SZ",
                                      "REG_EXPAND_SZ",
                                      "REG_BINARY",
                                      "REG_DWORD",
                                      "REG_DWORD_BIG_ENDIAN",
                                      "REG_LINK",
                                      "REG_MULTI_SZ",
                                      "REG_RESOURCE_LIST",
                                      "REG_FULL_RESOURCE_DESCRIPTOR",
                                      "REG_RESOURCE_REQUIREMENTS_LIST",
                                      "REG_QWORD"};
  return type < std::size(names) ? names[type] : "REG_UNKNOWN";
}

// Compares case-insensitively against every table name, so "reg_expand_sz" gives REG_EXPAND_SZ.
// REG_UNKNOWN and any other name give nullopt.
std::optional<DWORD> type_of(std::string_view name) {
  for (DWORD type = 0; type <= REG_QWORD; ++type)
    if (iequals_ascii(name, type_name(type))) return type;
  return std::nullopt;
}

std::string format_value_text(DWORD type, const std::vector<BYTE>& data) {
  char number[32];
  unsigned long long n = 0;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::u16string text = text_of(data);
      // The text stops at the first terminator, so anything after it is not shown.
      return to_utf8(text.substr(0, text.find(u'\0')));
    }
    case REG_MULTI_SZ: {
      // Trailing terminators are dropped, and each inner one is shown as the two characters \0.
      // For example, a and b stored as "a\0b\0\0" show as a\0b.
      std::u16string text = text_of(data);
      while (!text.empty() && text.back() == u'\0') text.pop_back();
      std::string out;
      for (char c : to_utf8(text)) out += c == '\0' ? std::string("\\0") : std::string(1, c);
      return out;
    }
    case REG_DWORD:
    case REG_QWORD:
      // The bytes are little-endian, so they are combined from last to first: 0A 00 00 00 gives
      // 0xa.
      for (std::size_t i = data.size(); i-- > 0;) n = (n << 8) | data[i];
      std::snprintf(number, sizeof number, "0x%llx", n);
      return number;
    case REG_DWORD_BIG_ENDIAN:
      // Big-endian bytes are combined in their stored order.
      for (BYTE b : data) n = (n << 8) | b;
      std::snprintf(number, sizeof number, "0x%llx", n);
      return number;
    // Binary and every other type print each byte as two upper-case hex digits: 01 02 FF gives
    // 0102FF.
    default: {
      std::string out;
      for (BYTE b : data) {
        std::snprintf(number, sizeof number, "%02X", b);
        out += number;
      }
      return out;
    }
  }
}

std::optional<std::vector<BYTE>> parse_value_text(DWORD type, const std::string& text, const std::string& separator) {
  if (type == REG_DWORD || type == REG_QWORD || type == REG_DWORD_BIG_ENDIAN) {
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, 0x hex or leading-zero octal. The value is rejected when it is
    // empty, has trailing characters, is out of range, or exceeds 32 bits for a four-byte type.
    const unsigned long long n = std::strtoull(text.c_str(), &end, 0);
    const std::size_t size = type == REG_QWORD ? 8 : 4;
    if (text.empty() || *end || errno || (size == 4 && n > 0xFFFFFFFFull)) return std::nullopt;
    std::vector<BYTE> bytes;
    // Written least significant byte first, then reversed for the big-endian type: 10 as REG_DWORD
    // gives 0A 00 00 00.
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(n >> (8 * i)));
    if (type == REG_DWORD_BIG_ENDIAN) std::reverse(bytes.begin(), bytes.end());
    return bytes;
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) return bytes_of(to_utf16(text) + u'\0');
  if (type == REG_MULTI_SZ) {
    std::u16string list;
    std::size_t start = 0;
    // Splits on separator and ends each piece with a terminator, then ends the list with one more.
    // Empty text becomes a list holding only that final terminator.
    for (std::size_t at; !text.empty() && (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
      list += to_utf16(text.substr(start, at - start)) + u'\0';
    if (!text.empty()) list += to_utf16(text.substr(start)) + u'\0';
    return bytes_of(list + u'\0');
  }
  // Other types take pairs of hex digits. An odd digit count, or a pair that strtoul can't fully
  // read, gives nullopt.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    char* end = nullptr;
    const std::string pair = text.substr(i, 2);
    const unsigned long b = std::strtoul(pair.c_str(), &end, 16);
    if (*end) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(b));
  }
  return bytes;
}

}  // namespace vwin::registry
