/*
 * Finds the host file behind a name a program passes to GetFileVersionInfo and extracts its
 * version resource, reporting failures through the last error. read_file_version_block resolves
 * the name (a bare name through the library search, any other name through full_path and
 * host_path), opens the file and hands its bytes to read_version_block. read_version_block takes
 * the version resource and cuts it to the root record's length.
 */
#include "loader/version_file.h"

#include <filesystem>

#include "errhandlingapi.h"
#include "loader/byte_source.h"
#include "loader/library_search.h"
#include "loader/pe_resources.h"
#include "loader/version_block.h"
#include "machine/machine.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::loader {
namespace {

// A version block's length is a 16-bit count.
constexpr std::uint32_t kMaxVersionBlock = 0xFFFF;

std::optional<std::filesystem::path> version_file(std::u16string_view name) {
  if (is_bare_name(name)) {
    auto found = search_library(name);
    if (!found) SetLastError(ERROR_FILE_NOT_FOUND);
    return found ? std::optional(std::move(found->host)) : std::nullopt;
  }
  const auto full = full_path(name);
  return full ? host_path(*full) : std::nullopt;
}

}  // namespace

VersionBlock read_version_block(const ByteSource& image) {
  // The resource is read only up to 0xFFFF bytes, since wLength cannot describe a larger block.
  ResourceData resource = read_resource(image, VS_FILE_INFO, VS_VERSION_INFO, kMaxVersionBlock);
  if (resource.error) return {{}, resource.error};
  const auto root = version_root(resource.bytes);
  // A version resource that does not start with a valid root record counts as a bad format.
  if (!root) return {{}, ERROR_BAD_FORMAT};
  // Bytes after the root's end are dropped; version_root already bounds root->end by the resource
  // size.
  resource.bytes.resize(root->end);
  return {std::move(resource.bytes), 0};
}

std::optional<std::vector<std::uint8_t>> read_file_version_block(std::u16string_view name) {
  // An empty name reports ERROR_FILE_NOT_FOUND without any search.
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  const auto host = version_file(name);
  if (!host) return std::nullopt;
  int err = 0;
  const auto source = FileSource::open(*host, err);
  if (!source) {
    SetLastError(error_from_errno(err, *host));
    return std::nullopt;
  }
  VersionBlock block = read_version_block(*source);
  if (block.error) {
    SetLastError(block.error);
    return std::nullopt;
  }
  return std::move(block.bytes);
}

}  // namespace vwin::loader
