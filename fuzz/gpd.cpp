// GPD files, the driver's data files the host reads for its option items: any text either parses or is
// refused with "line N: reason"; the display names of what parsed are asked for as the host does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "host/driver/gpd_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();  // names are converted from the machine's code page
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vwin::host::GpdResult result = vwin::host::parse_gpd(text);
  if (!result.document) {
    if (result.error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const auto& feature : result.document->features) {
    vwin::host::feature_display_name(feature);
    if (feature.default_index() >= feature.options.size() && !feature.options.empty()) __builtin_trap();
    for (const auto& option : feature.options) vwin::host::option_display_name(option);
  }
  return 0;
}
