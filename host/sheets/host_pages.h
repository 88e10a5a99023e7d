// The host's own property pages: "Layout" (orientation) and "Paper/Quality" (paper size and the data
// file's features) first on a document sheet, "General" (printer, driver, port, plug-in) first on a
// device sheet. The item pages show each option item's current name and value texts, so an item a
// plug-in relabels shows its new texts once the host is told (DrvUpdateUISetting).
#pragma once

#include "host/sheets/host_page_site.h"
#include "prsht.h"

namespace vwin::host {

enum class HostPage { layout, paper, general };

// The page, made with CreatePropertySheetPageW from the host's resources; nullptr when it cannot be made.
HPROPSHEETPAGE create_host_page(HostPage page, HostPageSite& site);

// The module whose resources hold the host's pages.
HINSTANCE host_instance();

}  // namespace vwin::host
