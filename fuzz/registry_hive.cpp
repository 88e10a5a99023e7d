// Registry hive text (the .reg export format of system.reg and user.reg, and of `vwin reg import`):
// parsed, applied to a key tree, written out as a hive and parsed again. The hive we write must always
// read back: a hive that cannot be read is a machine that cannot start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "registry/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto keys = vwin::registry::parse_reg_file(bytes, "fuzz.reg", error);
  if (!keys) return 0;
  vwin::registry::Key root;
  for (const auto& key : *keys) vwin::registry::apply_reg_key(root, key.path, key);
  const std::string written = vwin::registry::format_hive(root, u"HKEY_LOCAL_MACHINE");
  if (!vwin::registry::parse_reg_file(written, "written.reg", error)) {
    std::fprintf(stderr, "a written hive does not read back: %s\n", error.c_str());
    __builtin_trap();
  }
  return 0;
}
