// Edits of an INI file as the platform makes them: only the lines concerned change, every other byte
// (comments, blank lines, line breaks, the byte-order mark) stays. New lines end with "\r\n" and are
// written in the file's encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/ini_document.h"

namespace vwin::profile {

// Each returns the file's new bytes, or nullopt when the edit changes nothing.

// Replaces the first matching key's line with "name=value" (keeping the name as the file spells it),
// else adds the key after the section's last key, else adds the section and key at the end of the file.
std::optional<std::string> set_value(const IniDocument& document, std::u16string_view section, std::u16string_view key,
                                     std::u16string_view value);
std::optional<std::string> delete_key(const IniDocument& document, std::u16string_view section,
                                      std::u16string_view key);
// Removes the section's header and every line up to the next section header.
std::optional<std::string> delete_section(const IniDocument& document, std::u16string_view section);

}  // namespace vwin::profile
