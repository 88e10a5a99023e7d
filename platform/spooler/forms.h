// Paper forms: the built-in forms every spooler has (FORM_BUILTIN), and the forms users and drivers add,
// kept as binary values of Control\Print\Forms (name -> size, imageable area, flags) in the order they
// were added. Lengths are in thousandths of a millimetre.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winspool.h"

namespace vwin::spooler {

struct FormRecord {
  std::u16string name;
  DWORD flags = FORM_USER;
  SIZEL size{};
  RECTL imageable_area{};
};

const std::vector<FormRecord>& builtin_forms();

// The built-in forms first, then the added ones.
std::vector<FormRecord> list_forms();
std::optional<FormRecord> find_form(std::u16string_view name);

// ERROR_INVALID_FORM_NAME for an empty name or one with control characters, ERROR_INVALID_FORM_SIZE for an empty size
// or an imageable area outside the sheet, ERROR_FILE_EXISTS for a name in use.
DWORD add_form(const FormRecord& form);
// ERROR_INVALID_FORM_NAME for an unknown form, ERROR_INVALID_PARAMETER for a built-in one.
DWORD change_form(std::u16string_view name, const FormRecord& form);
DWORD delete_form(std::u16string_view name);

}  // namespace vwin::spooler
