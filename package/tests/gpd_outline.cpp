/*
 * Reads GPD text line by line into a tree of entries. Each "*Keyword: value" line is appended to
 * the innermost open block, a lone "{" opens the block of the entry just appended, and "}" closes
 * it. Brace errors stop the reading at once. Other stray lines are recorded and skipped.
 * find_entry searches only the level it is given, never nested blocks.
 */
#include "gpd_outline.h"

namespace package::testing {
namespace {

std::string_view trim(std::string_view text) {
  // CR is trimmed too, so CRLF files read like LF files.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string unquote(std::string_view value) {
  // Quotes are removed only as a pair at both ends; a lone '"' stays.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace

GpdOutline read_gpd_outline(std::string_view text) {
  GpdOutline outline;
  // The block each open brace belongs to; the outline's own entries at the bottom.
  std::vector<std::vector<GpdEntry>*> open = {&outline.entries};
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.empty() || line.starts_with("*%")) continue;
    if (line == "{") {
      // A "{" needs an entry before it at the current level to own the block.
      if (open.back()->empty()) {
        outline.errors.push_back(where + "block without an entry");
        return outline;
      }
      // This pointer stays valid because nothing is appended to an outer level until this block
      // closes.
      open.push_back(&open.back()->back().block);
    } else if (line == "}") {
      if (open.size() == 1) {
        outline.errors.push_back(where + "closing brace without a block");
        return outline;
      }
      open.pop_back();
    } else if (const std::size_t colon = line.find(':'); line.starts_with('*') && colon != std::string_view::npos) {
      // The keyword ends at the first ':', so the value may contain colons: *Name: "A:B" gives
      // keyword Name and value A:B.
      open.back()->push_back({std::string(trim(line.substr(1, colon - 1))), unquote(trim(line.substr(colon + 1))), {}});
    } else {
      outline.errors.push_back(where + "not an entry: " + std::string(line));
    }
  }
  // Unclosed blocks are reported once, after the whole text has been read.
  if (open.size() != 1) outline.errors.push_back("end of file inside a block");
  return outline;
}

const GpdEntry* find_entry(const std::vector<GpdEntry>& entries, std::string_view keyword,
                           std::optional<std::string_view> value) {
  for (const GpdEntry& entry : entries) {
    if (entry.keyword == keyword && (!value || entry.value == *value)) return &entry;
  }
  return nullptr;
}

}  // namespace package::testing
