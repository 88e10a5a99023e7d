/*
 * Reads files of the assembled driver folder as raw bytes and checks their text form.
 * ascii_text_problem and utf16_text_problem both turn the bytes into UTF-16 code units, run their
 * own checks, and then end in line_break_problem. Each checker returns the first problem it finds
 * as a message, or an empty string when there is none. parse_ini splits text into sections,
 * entries and stray lines without going through the Windows layer. read_utf16_ini chains
 * driver_file, read_bytes, utf16_text and parse_ini, and find_section and find_value return the
 * first exact match by name.
 */
#include "driver_folder.h"

#include <fstream>
#include <iterator>

namespace package::testing {
namespace {

bool is_blank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Removes only blanks and tabs. parse_ini has already cut a trailing CR before calling this.
std::u16string_view trim(std::u16string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Every CR is followed by LF and every LF follows a CR; the text ends with a line break.
std::string line_break_problem(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR counts as a problem when it is the last unit or when anything other than LF follows it,
    // so a lone CR inside a line is reported too.
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
      return "CR without LF at unit " + std::to_string(i);
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return "LF without CR at unit " + std::to_string(i);
  }
  // Empty text fails here, and so does "a\r\nb": that text passes the loop but does not end in
  // CRLF.
  if (!text.ends_with(u"\r\n")) return "no line break at the end";
  return {};
}

std::string surrogate_problem(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    // The loop reaches a low surrogate here only when it is unpaired, because a valid high
    // surrogate makes the loop skip its partner.
    if (low) return "unpaired low surrogate at unit " + std::to_string(i);
    if (high && (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF))
      return "unpaired high surrogate at unit " + std::to_string(i);
    // Steps over the low half that was just checked, so the next pass starts at the following
    // character.
    if (high) ++i;
  }
  return {};
}

}  // namespace

std::filesystem::path driver_file(std::string_view name) {
  return std::filesystem::path(PACKAGE_DRIVER_DIR) / name;
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A path that cannot be opened gives an empty string, not an error, so callers report a content
  // problem such as a missing byte-order mark.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string utf16_text(std::string_view bytes) {
  std::u16string text;
  // Starts at 2 to skip the byte-order mark without checking it, and drops a trailing odd byte.
  // Units are little-endian: FF FE 41 00 0D 00 gives "A\r".
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return text;
}

std::string utf16_text_problem(std::string_view bytes) {
  if (!bytes.starts_with("\xFF\xFE")) return "no UTF-16LE byte-order mark";
  // The mark is checked before the size, so an odd-length file without a mark is reported as
  // missing its mark.
  if (bytes.size() % 2 != 0) return "odd number of bytes";
  const std::u16string text = utf16_text(bytes);
  if (text.find(u'\0') != std::u16string::npos) return "NUL character";
  // A U+FEFF anywhere after the leading mark counts as a second mark.
  if (text.find(u'\xFEFF') != std::u16string::npos) return "second byte-order mark";
  if (std::string problem = surrogate_problem(text); !problem.empty()) return problem;
  return line_break_problem(text);
}

std::string ascii_text_problem(std::string_view bytes) {
  std::u16string text;
  for (char c : bytes) {
    // Every other byte becomes one code unit, which lets the ASCII check share the UTF-16
    // line-break check.
    if (c == '\0' || static_cast<unsigned char>(c) > 0x7F) return "byte outside ASCII text";
    text += static_cast<char16_t>(c);
  }
  return line_break_problem(text);
}

IniText parse_ini(std::u16string_view text) {
  IniText ini;
  while (!text.empty()) {
    const std::size_t end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    // When no LF is left, the rest of the text becomes the last line and the loop ends, so a final
    // line without a line break is still read.
    text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
    // Cutting the CR here lets both CRLF and LF files parse alike.
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    line = trim(line);
    // A comment must start the line after blanks. A ';' later in a line stays part of the value.
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[' && line.back() == u']') {
      // The name is trimmed inside the brackets, so "[ GPD ]" gives "GPD"; "[]" gives an empty
      // name.
      ini.sections.push_back({std::u16string(trim(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    const std::size_t equals = line.find(u'=');
    // A key=value line before any header is stray, and so is any line without '='.
    if (equals == std::u16string_view::npos || ini.sections.empty()) {
      ini.stray_lines.emplace_back(line);
      continue;
    }
    // Splits at the first '=', so "A=B=C" gives key "A" and value "B=C". Duplicate keys are all
    // kept in file order.
    ini.sections.back().entries.push_back(
        {std::u16string(trim(line.substr(0, equals))), std::u16string(trim(line.substr(equals + 1)))});
  }
  return ini;
}

IniText read_utf16_ini(std::string_view file_name) {
  // No encoding check happens here; tests that need one call utf16_text_problem on the same bytes.
  return parse_ini(utf16_text(read_bytes(driver_file(file_name))));
}

const IniSection* find_section(const IniText& ini, std::u16string_view name) {
  for (const IniSection& section : ini.sections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

std::optional<std::u16string> find_value(const IniText& ini, std::u16string_view section, std::u16string_view key) {
  const IniSection* found = find_section(ini, section);
  if (!found) return std::nullopt;
  for (const IniEntry& entry : found->entries) {
    // With duplicate keys, the first entry wins.
    if (entry.key == key) return entry.value;
  }
  return std::nullopt;
}

}  // namespace package::testing
