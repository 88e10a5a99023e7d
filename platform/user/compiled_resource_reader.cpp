// Lets the loader read the resources compiled into a module (a manifest for an activation context).
#include <cstdint>
#include <optional>
#include <vector>

#include "loader/loader.h"
#include "user/resource_table.h"

namespace vwin::user {
namespace {

std::optional<std::vector<std::uint8_t>> read_compiled_resource(HMODULE module, WORD type, WORD name) {
  const auto bytes = resource_bytes(module, type, ResourceId{name, {}});
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

const bool kReaderInstalled = [] {
  loader::compiled_resource_reader() = read_compiled_resource;
  return true;
}();

}  // namespace
}  // namespace vwin::user
