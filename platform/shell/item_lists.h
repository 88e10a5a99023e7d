// The item identifier lists this shell makes: one item that holds a file-system path (a tag, then the
// full Windows path in UTF-16 with its terminator), then the zero size that ends every list. Allocated
// with CoTaskMemAlloc, so that CoTaskMemFree and ILFree both free them.
#pragma once

#include <optional>
#include <string>

#include "shtypes.h"

namespace vwin::shell {

PIDLIST_ABSOLUTE make_item_list(std::u16string_view path);
// The path an item list of this shell holds; nullopt for any other list (the empty list included).
std::optional<std::u16string> path_of_item_list(PCIDLIST_ABSOLUTE list);

}  // namespace vwin::shell
