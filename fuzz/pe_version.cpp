// Version resources, as GetFileVersionInfo and VerQueryValue read them from a package's DLLs and
// programs: the input is taken both as a whole PE image and as a version block on its own, and the
// records a setup program asks for are looked up in it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loader/byte_source.h"
#include "loader/version_block.h"
#include "loader/version_file.h"

namespace {

void query_block(std::span<const std::uint8_t> block) {
  if (!vwin::loader::version_root(block)) return;
  for (const auto path : {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904B0\\FileVersion",
                          u"\\StringFileInfo\\040904E4\\ProductName", u"\\StringFileInfo"}) {
    if (const auto record = vwin::loader::find_version_record(block, path)) {
      if (record->value_offset + record->value_bytes > block.size()) __builtin_trap();
      if (record->text) vwin::loader::record_text(block, *record);
    }
  }
  std::vector<std::uint8_t> buffer(vwin::loader::version_buffer_size(block.size()));
  vwin::loader::fill_version_buffer(block, buffer);
  vwin::loader::has_ansi_room(buffer);
  std::vector<std::uint8_t> cut(block.size() / 2);
  vwin::loader::fill_version_buffer(block, cut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const vwin::loader::MemorySource image(bytes);
  const vwin::loader::VersionBlock from_image = vwin::loader::read_version_block(image);
  if (from_image.error == 0) query_block(from_image.bytes);
  query_block(bytes);
  return 0;
}
