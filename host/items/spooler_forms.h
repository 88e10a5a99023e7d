// The paper forms of the spooler's forms database, as the host offers them for the paper size.
#pragma once

#include <string>
#include <vector>

#include "winspool.h"

namespace vwin::host {

struct FormInfo {
  std::u16string name;
  SIZEL size{};          // thousandths of a millimetre
  short paper_code = 0;  // DMPAPER_* of a built-in form (its place in the database), else DMPAPER_USER
};

// Every form, in the database's order; empty when the spooler cannot list them.
std::vector<FormInfo> spooler_forms(HANDLE printer);

}  // namespace vwin::host
