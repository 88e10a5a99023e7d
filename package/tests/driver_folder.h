// The assembled driver folder as the tests see it: the files' bytes, checks of their text form, and a
// plain reading of an INI text into sections and entries that does not go through the Windows layer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace package::testing {

std::filesystem::path driver_file(std::string_view name);
std::string read_bytes(const std::filesystem::path& path);

// What keeps the bytes from being UTF-16LE text with the byte-order mark FF FE, CRLF line ends and a
// final line break; empty when nothing does.
std::string utf16_text_problem(std::string_view bytes);
// The same for 7-bit ASCII text with CRLF line ends.
std::string ascii_text_problem(std::string_view bytes);

// The text of a UTF-16LE file after its byte-order mark.
std::u16string utf16_text(std::string_view bytes);

struct IniEntry {
  std::u16string key;
  std::u16string value;
};

struct IniSection {
  std::u16string name;
  std::vector<IniEntry> entries;
};

struct IniText {
  std::vector<IniSection> sections;
  std::vector<std::u16string> stray_lines;  // neither blank, comment, header nor key=value
};

// Lines are "[section]", "key=value" (blanks around both removed), blank, or ";" comments.
IniText parse_ini(std::u16string_view text);
IniText read_utf16_ini(std::string_view file_name);

const IniSection* find_section(const IniText& ini, std::u16string_view name);
std::optional<std::u16string> find_value(const IniText& ini, std::u16string_view section, std::u16string_view key);

}  // namespace package::testing
