/*
 * Adds the data file's paper sizes to the spooler's forms database. `add_driver_forms` takes the
 * scale from the root `*MasterUnits` pair. It then adds a printer form for each option of the
 * PaperSize feature that has `*PageDimensions` and whose display name no existing form has
 * (compared without regard to case). It stops at the first `AddFormW` failure, returning the names
 * added so far with the error.
 */
#include "host/install/driver_forms.h"

#include <cstdio>

#include "base/base.h"
#include "errhandlingapi.h"
#include "host/items/option_items.h"
#include "host/items/spooler_forms.h"
#include "winspool.h"

namespace vwin::host {
namespace {

constexpr long kMicronsPerInch = 25400;

bool has_form(const std::vector<FormInfo>& forms, std::u16string_view name) {
  for (const FormInfo& form : forms)
    if (iequals(form.name, name)) return true;
  return false;
}

}  // namespace

bool parse_pair(const std::string& value, long& first, long& second) {
  char closing = 0;
  // The count is 3 only when both numbers and one more character were read, and that character
  // must be `)`. Text after the closing parenthesis is ignored. Requiring positive numbers also
  // keeps the divisions by the master units below from dividing by zero.
  return std::sscanf(value.c_str(), " PAIR ( %ld , %ld %c", &first, &second, &closing) == 3 && closing == ')' &&
         first > 0 && second > 0;
}

FormsAdded add_driver_forms(HANDLE printer, const GpdDocument& gpd) {
  FormsAdded added;
  long units_x = 0, units_y = 0;
  const auto units = gpd.root_attributes.find("MasterUnits");
  // A file without usable `*MasterUnits` adds nothing, and this is not an error.
  if (units == gpd.root_attributes.end() || !parse_pair(units->second, units_x, units_y)) return added;
  // The forms are read once. A form added by this loop is not in `forms`, so later options are
  // checked only against the database as it was at the start.
  const std::vector<FormInfo> forms = spooler_forms(printer);
  for (const GpdFeature& feature : gpd.features) {
    if (!is_form_feature(feature)) continue;
    for (const GpdOption& option : feature.options) {
      const auto dimensions = option.attributes.find("PageDimensions");
      long width = 0, height = 0;
      std::u16string name = option_display_name(option);
      if (dimensions == option.attributes.end() || !parse_pair(dimensions->second, width, height) ||
          has_form(forms, name))
        continue;
      FORM_INFO_1W form{};
      form.Flags = FORM_PRINTER;
      form.pName = name.data();
      // Dots are converted to thousandths of a millimetre. With MasterUnits PAIR(203, 203) and a
      // width of 576, 576 × 25400 / 203 = 72070 after rounding down.
      form.Size = SIZEL{static_cast<LONG>(width * kMicronsPerInch / units_x),
                        static_cast<LONG>(height * kMicronsPerInch / units_y)};
      // The printable area is set to the whole sheet.
      form.ImageableArea = RECTL{0, 0, form.Size.cx, form.Size.cy};
      if (!AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form))) {
        added.error = "AddForm " + to_utf8(name) + " failed (error " + std::to_string(GetLastError()) + ")";
        return added;
      }
      added.names.push_back(std::move(name));
    }
  }
  return added;
}

}  // namespace vwin::host
