// Resources of PE images (PE32 and PE32+): the section table, the resource directory tree and the
// data of one resource, read with every offset checked, so that a damaged file only fails.
#pragma once

#include <cstdint>
#include <vector>

#include "loader/byte_source.h"
#include "windef.h"

namespace vwin::loader {

struct ResourceData {
  std::vector<std::uint8_t> bytes;
  // 0, or why there is no data: ERROR_BAD_FORMAT (no PE image, or a damaged one),
  // ERROR_RESOURCE_DATA_NOT_FOUND (no resources), ERROR_RESOURCE_TYPE_NOT_FOUND,
  // ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_LANG_NOT_FOUND.
  DWORD error = 0;
};

// The resource of numeric type and name, in the first language the image lists. At most `max_size`
// bytes of it are read.
ResourceData read_resource(const ByteSource& image, std::uint16_t type, std::uint16_t name, std::uint32_t max_size);

}  // namespace vwin::loader
