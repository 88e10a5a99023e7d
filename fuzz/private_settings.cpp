// The plug-in's part of a stored printer settings record, from an older or newer driver or damaged: any
// size, any header. The host hands it over as it does (a part that claims more than it holds is cut to
// what it holds) for conversion and for the merge into the current record; the result must always be a
// whole record of this version.
#include "core/private_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_machine.h"

namespace {

void check_whole(const PrivateSettings& record) {
  if (record.dmExtra.dwSize != kPrivateSettingsSize || record.dmExtra.dwSignature != kPrivateSettingsSignature ||
      record.dmExtra.dwVersion != kPrivateSettingsVersion)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();  // the defaults follow the machine's system folder
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(OEM_DMEXTRAHEADER)) return 0;
  // The stored part in a buffer of exactly its size, so that any read beyond it is caught.
  std::vector<std::uint8_t> stored(data, data + size);
  OEM_DMEXTRAHEADER header;
  std::memcpy(&header, stored.data(), sizeof header);
  if (header.dwSize < sizeof header) return 0;
  if (header.dwSize > size) {
    header.dwSize = static_cast<DWORD>(size);
    std::memcpy(stored.data(), &header, sizeof header);
  }

  PrivateSettings current{};
  FillDefaults(current);
  PrivateSettings converted = current;
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.pOEMDMIn = stored.data();
  param.pOEMDMOut = &converted;
  param.cbBufSize = kPrivateSettingsSize;
  if (HandlePrivateSettingsDevMode(OEMDM_CONVERT, &param) != S_OK) __builtin_trap();

  PrivateSettings merged = current;
  param.pOEMDMIn = &converted;
  param.pOEMDMOut = &merged;
  if (HandlePrivateSettingsDevMode(OEMDM_MERGE, &param) != S_OK) __builtin_trap();
  check_whole(merged);
  return 0;
}
