// The host's DevMode calls on the private settings record: size, defaults, conversion and merge.
#include <algorithm>
#include <cstring>

#include "core/private_settings.h"
#include "errhandlingapi.h"

void ConvertPrivateSettings(const PrivateSettings* in, PrivateSettings* out) {
  if (!in || !out) return;
  // What is taken from `in` is read before `out` is touched, so the host may pass one record as both.
  PrivateSettings incoming{};
  const OEM_DMEXTRAHEADER inHeader = in->dmExtra;
  const bool sameSignature = inHeader.dwSignature == out->dmExtra.dwSignature;
  // A size larger than the record itself is never trusted: at most the 1980 bytes of the layout are copied.
  const std::size_t count =
      std::min({static_cast<std::size_t>(inHeader.dwSize), static_cast<std::size_t>(out->dmExtra.dwSize),
                static_cast<std::size_t>(kPrivateSettingsSize)});
  if (sameSignature) std::memcpy(&incoming, in, count);

  FillBodyDefaults(*out);
  if (sameSignature) {
    std::memcpy(out, &incoming, count);
    out->dmExtra.dwSize = kPrivateSettingsSize;
    out->dmExtra.dwVersion = kPrivateSettingsVersion;
  } else {
    out->dmExtra = {kPrivateSettingsSize, kPrivateSettingsSignature, kPrivateSettingsVersion};
  }
}

namespace {

constexpr LONG kLargestReservedValue = 100;

PrivateSettings* OutputRecord(POEMDMPARAM param) {
  return static_cast<PrivateSettings*>(param->pOEMDMOut);
}
const PrivateSettings* InputRecord(POEMDMPARAM param) {
  return static_cast<const PrivateSettings*>(param->pOEMDMIn);
}

// Without an input the conversion does nothing, but the output still gets the header and the check.
void Merge(POEMDMPARAM param) {
  PrivateSettings* out = OutputRecord(param);
  if (!out) return;
  ConvertPrivateSettings(InputRecord(param), out);
  out->dmExtra = {kPrivateSettingsSize, kPrivateSettingsSignature, kPrivateSettingsVersion};
  if (out->reservedValue > kLargestReservedValue) out->reservedValue = 0;
}

}  // namespace

HRESULT HandlePrivateSettingsDevMode(DWORD mode, POEMDMPARAM param) {
  if (!param) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  switch (mode) {
    case OEMDM_SIZE:
      param->cbBufSize = kPrivateSettingsSize;
      return S_OK;
    case OEMDM_DEFAULT:
      if (PrivateSettings* out = OutputRecord(param)) FillDefaults(*out);
      return S_OK;
    case OEMDM_CONVERT:
      ConvertPrivateSettings(InputRecord(param), OutputRecord(param));
      return S_OK;
    case OEMDM_MERGE:
      Merge(param);
      return S_OK;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return E_FAIL;
  }
}
