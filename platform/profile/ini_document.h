// A parsed INI file: its sections in file order, each with its keys, and where each lies in the file.
// Lines are read as the platform reads them: blanks around names and values do not count, ";" starts a
// comment line, "[name]" starts a section, "name=value" is a key, a line without "=" is a key without a
// value, and a NUL character ends the line's text. Names match without regard to case; the first of
// duplicate sections or keys is the one found.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/ini_text.h"

namespace vwin::profile {

inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

struct IniEntry {
  std::u16string name;
  std::optional<std::u16string> value;  // nullopt: a line without "="
  std::size_t line = 0;
};

struct IniSection {
  std::u16string name;
  std::size_t header_line = kNoLine;  // kNoLine: the keys before the first section header
  std::size_t end_line = 0;           // the line after the section's last line
  std::vector<IniEntry> entries;
  std::unordered_map<std::u16string, std::size_t> first_entry;  // upper-case name -> entries index

  // The line after which a new key goes: the last key, else the header.
  std::size_t insert_after_line() const { return entries.empty() ? header_line : entries.back().line; }
};

// Blanks that surround names and values.
bool is_blank(char16_t c);
std::u16string_view trim_blanks(std::u16string_view text);

class IniDocument {
 public:
  IniDocument(std::string bytes, UINT code_page);

  const std::string& bytes() const { return bytes_; }
  IniEncoding encoding() const { return encoding_; }
  UINT code_page() const { return code_page_; }
  const std::vector<IniLine>& lines() const { return lines_; }
  const std::vector<IniSection>& sections() const { return sections_; }

  // Blanks around the names given are ignored.
  const IniSection* find_section(std::u16string_view name) const;
  static const IniEntry* find_entry(const IniSection& section, std::u16string_view name);

 private:
  void parse();
  void add_section(std::u16string name, std::size_t header_line);
  void add_entry(std::u16string_view text, std::size_t line);

  std::string bytes_;
  IniEncoding encoding_;
  UINT code_page_;
  std::vector<IniLine> lines_;
  std::vector<IniSection> sections_;
  std::unordered_map<std::u16string, std::size_t> first_section_;  // upper-case name -> sections index
};

}  // namespace vwin::profile
