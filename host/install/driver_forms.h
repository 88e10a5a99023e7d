// The data file's own paper sizes as forms of the spooler: every PaperSize option with *PageDimensions
// (in the file's *MasterUnits, dots per inch) whose name the forms database lacks is added as a printer
// form, as the driver does when a printer of it is set up, so the host can offer it.
#pragma once

#include <string>
#include <vector>

#include "host/driver/gpd_reader.h"
#include "windef.h"

namespace vwin::host {

struct FormsAdded {
  std::vector<std::u16string> names;
  std::string error;
};

FormsAdded add_driver_forms(HANDLE printer, const GpdDocument& gpd);

// The two numbers of a "PAIR(x, y)" value; false when the value is not of that form.
bool parse_pair(const std::string& value, long& first, long& second);

}  // namespace vwin::host
