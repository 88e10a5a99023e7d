// The outline of a GPD data file, read as the tests need it: entries "*Keyword: value" with the blocks
// "{ ... }" that follow them, "*%" comments skipped. Enough to check that the file is well formed and
// that its features, options, names and default options fit together.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace package::testing {

struct GpdEntry {
  std::string keyword;  // without the '*'
  std::string value;    // blanks removed around it; a quoted string loses its quotes
  std::vector<GpdEntry> block;
};

struct GpdOutline {
  std::vector<GpdEntry> entries;
  std::vector<std::string> errors;  // "line N: ..." for what is not an entry, a brace or a comment
};

GpdOutline read_gpd_outline(std::string_view text);

// The first entry of `entries` with that keyword (and value, when given).
const GpdEntry* find_entry(const std::vector<GpdEntry>& entries, std::string_view keyword,
                           std::optional<std::string_view> value = std::nullopt);

}  // namespace package::testing
