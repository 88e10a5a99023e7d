/*
 * Parses an INI file once, at construction: the bytes are split into decoded lines, then parse
 * sorts each line into a comment, a section header or a key. Sections and entries are kept in file
 * order. Upper-case name maps point at the first index of each name, so a later duplicate never
 * replaces the one found. Each section's end_line is set when the next header appears, or after
 * the last line.
 */
#include "profile/ini_document.h"

#include "base/base.h"

namespace vwin::profile {
namespace {

// A line's text up to its first NUL, without leading blanks.
std::u16string_view significant_text(std::u16string_view text) {
  // The NUL is cut before leading blanks are skipped, so for "a\0=1" only "a" remains and the line
  // becomes a key without a value.
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

bool is_blank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x1A;
}

std::u16string_view trim_blanks(std::u16string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

IniDocument::IniDocument(std::string bytes, UINT code_page)
    : bytes_(std::move(bytes)), encoding_(detect_encoding(bytes_)), code_page_(code_page) {
  lines_ = split_lines(bytes_, encoding_, code_page_);
  parse();
}

void IniDocument::parse() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::u16string_view text = significant_text(lines_[i].text);
    if (text.empty() || text.front() == u';') continue;
    // The last "]" closes the name, so "[a]b]" names the section "a]b"; a line that starts with
    // "[" but has no "]" falls through and is read as a key.
    const std::size_t close = text.rfind(u']');
    if (text.front() == u'[' && close != std::u16string_view::npos) {
      if (!sections_.empty()) sections_.back().end_line = i;
      add_section(std::u16string(trim_blanks(text.substr(1, close - 1))), i);
      continue;
    }
    // Keys before the first header go into one nameless section with no header line; it is made
    // only once, because afterwards sections_ is not empty.
    if (sections_.empty()) add_section(u"", kNoLine);
    add_entry(text, i);
  }
  if (!sections_.empty()) sections_.back().end_line = lines_.size();
}

void IniDocument::add_section(std::u16string name, std::size_t header_line) {
  // try_emplace keeps the first index of a repeated name, so later duplicates are stored but never
  // found.
  first_section_.try_emplace(upcase(name), sections_.size());
  IniSection section;
  section.name = std::move(name);
  section.header_line = header_line;
  sections_.push_back(std::move(section));
}

void IniDocument::add_entry(std::u16string_view text, std::size_t line) {
  IniSection& section = sections_.back();
  IniEntry entry;
  entry.line = line;
  const std::size_t equals = text.find(u'=');
  if (equals == std::u16string_view::npos) {
    entry.name = trim_blanks(text);
  } else {
    entry.name = trim_blanks(text.substr(0, equals));
    entry.value = std::u16string(trim_blanks(text.substr(equals + 1)));
  }
  section.first_entry.try_emplace(upcase(entry.name), section.entries.size());
  section.entries.push_back(std::move(entry));
}

const IniSection* IniDocument::find_section(std::u16string_view name) const {
  const auto it = first_section_.find(upcase(trim_blanks(name)));
  return it == first_section_.end() ? nullptr : &sections_[it->second];
}

const IniEntry* IniDocument::find_entry(const IniSection& section, std::u16string_view name) {
  const auto it = section.first_entry.find(upcase(trim_blanks(name)));
  return it == section.first_entry.end() ? nullptr : &section.entries[it->second];
}

}  // namespace vwin::profile
