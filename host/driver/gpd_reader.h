// A minimal reader of the driver's data file (GPD): the features and their options, with the display
// names and default choices the host shows as option items. Other constructs (commands, fonts, switches,
// cases) are read only far enough to skip their braces.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vwin::host {

struct GpdOption {
  std::string keyword;                            // the symbol after *Option
  std::u16string name;                            // *Name, else empty
  std::map<std::string, std::string> attributes;  // every other "*Key: value" of the option, as written
};

struct GpdFeature {
  std::string keyword;  // the symbol after *Feature
  std::u16string name;  // *Name, else empty
  std::string default_option;
  std::vector<GpdOption> options;

  // The index of the option with this keyword; nullopt when there is none.
  std::optional<std::size_t> option_index(std::string_view option) const;
  // The index of *DefaultOption, else 0.
  std::size_t default_index() const;
};

struct GpdDocument {
  std::map<std::string, std::string> root_attributes;  // "*Key: value" outside every construct
  std::vector<GpdFeature> features;                    // in the order the file first names them

  const GpdFeature* feature(std::string_view keyword) const;
};

struct GpdResult {
  std::optional<GpdDocument> document;
  std::string error;  // "line N: reason" when the text is malformed
};

// Reads GPD text. Names are converted from the machine's ANSI code page.
GpdResult parse_gpd(std::string_view text);
// Reads the file at a Windows path; a file that cannot be read gives "cannot read <path>".
GpdResult read_gpd_file(std::u16string_view path);

// The display text of an option: its *Name, else the platform's name of a standard keyword (A4, LETTER,
// PORTRAIT...), else the keyword itself.
std::u16string option_display_name(const GpdOption& option);
std::u16string feature_display_name(const GpdFeature& feature);

}  // namespace vwin::host
