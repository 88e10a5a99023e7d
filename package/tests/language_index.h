// Every section and key a language file of the plug-in must have, with the capacity (UTF-16 units,
// terminator included) of the buffer the plug-in reads the key into, in the order the files list them.
#pragma once

#include <span>
#include <string_view>

namespace package::testing {

struct IndexedKey {
  std::u16string_view name;
  int capacity;  // 0 for a number ("INIVERSION")
};

struct IndexedSection {
  std::u16string_view name;
  std::span<const IndexedKey> keys;
};

std::span<const IndexedSection> language_file_index();

}  // namespace package::testing
