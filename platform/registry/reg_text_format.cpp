// Writing keys in the text export format, as the platform's registry editor exports them.
#include <cstdio>
#include <optional>

#include "base/base.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

constexpr std::size_t kLineWidth = 80;

// Quotes a name or string: backslash and quote escaped; line breaks as \n and \r so that every value
// name fits on one line.
std::string quote_text(std::u16string_view text) {
  std::string out = "\"";
  for (char c : to_utf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// The text of a REG_SZ that the quoted form can carry exactly: one terminating zero, no other zero,
// no line break, valid UTF-16.
std::optional<std::u16string> plain_string(const std::vector<BYTE>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text = text_of(data);
  if (text.back() != u'\0') return std::nullopt;
  text.pop_back();
  for (char16_t c : text)
    if (c == u'\0' || c == u'\n' || c == u'\r') return std::nullopt;
  if (to_utf16(to_utf8(text)) != text) return std::nullopt;
  return text;
}

// hex:01,02,... wrapped with a trailing backslash and two spaces of indent, as the editor does.
void append_hex(std::string& out, std::string line, const std::vector<BYTE>& data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    char piece[4];
    std::snprintf(piece, sizeof piece, "%02x", data[i]);
    const bool last = i + 1 == data.size();
    if (line.size() + 3 + (last ? 0 : 1) > kLineWidth) {
      out += line + "\\\n";
      line = "  ";
    }
    line += piece;
    if (!last) line += ',';
  }
  out += line + "\n";
}

void append_value(std::string& out, const Value& value) {
  std::string line = value.name.empty() ? "@=" : quote_text(value.name) + "=";
  if (value.type == REG_SZ) {
    if (auto text = plain_string(value.data)) {
      out += line + quote_text(*text) + "\n";
      return;
    }
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    char number[16];
    const DWORD n = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (DWORD{value.data[3]} << 24);
    std::snprintf(number, sizeof number, "dword:%08x", n);
    out += line + number + "\n";
    return;
  }
  if (value.type == REG_BINARY) {
    append_hex(out, line + "hex:", value.data);
    return;
  }
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
  append_hex(out, line + prefix, value.data);
}

void append_block(const Key& key, const std::u16string& full_path, std::string& out) {
  out += "[" + to_utf8(full_path) + "]\n";
  for (const auto& value : key.values) append_value(out, value);
  out += "\n";
}

}  // namespace

void format_key_tree(const Key& key, const std::u16string& full_path, std::string& out) {
  append_block(key, full_path, out);
  for (const auto& subkey : key.subkeys) format_key_tree(subkey, full_path + u"\\" + subkey.name, out);
}

// The root itself gets a block only when it holds values: its subkeys' blocks already make it exist.
std::string format_hive(const Key& root, std::u16string_view root_name) {
  std::string out = std::string(kRegFileHeader) + "\n\n";
  const std::u16string name(root_name);
  if (!root.values.empty()) append_block(root, name, out);
  for (const auto& subkey : root.subkeys) format_key_tree(subkey, name + u"\\" + subkey.name, out);
  return out;
}

}  // namespace vwin::registry
