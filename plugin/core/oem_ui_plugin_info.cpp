// OemUiPlugin's answers about itself: GetInfo (signature and version) and the colour profile it names.
#include <cstring>

#include "core/oem_ui_plugin.h"
#include "core/private_settings.h"
#include "errhandlingapi.h"

namespace {

// Signature and version are one DWORD each, so every answered GetInfo needs 4 bytes.
constexpr DWORD kInfoSize = sizeof(DWORD);
constexpr DWORD kPluginVersion = 1;
constexpr WCHAR kColorProfileName[] = u"OEMPROFILE.icm";
constexpr ULONG kColorProfileBytes = 32;
// The name's 15 two-byte units, 30 bytes, must fit within the 32 bytes reported to the host.
static_assert(sizeof kColorProfileName <= kColorProfileBytes);

HRESULT FailWith(DWORD error) {
  SetLastError(error);
  return E_FAIL;
}

}  // namespace

STDMETHODIMP OemUiPlugin::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  if (!pcbNeeded || (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION && dwMode != OEMGI_GETPUBLISHERINFO))
    return FailWith(ERROR_INVALID_PARAMETER);
  *pcbNeeded = kInfoSize;
  // pcbNeeded is already 4 here, so a caller with no buffer or a small one still learns the size
  // it needs.
  if (cbSize < kInfoSize || !pBuffer) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  switch (dwMode) {
    case OEMGI_GETSIGNATURE:
      std::memcpy(pBuffer, &kPrivateSettingsSignature, kInfoSize);
      return S_OK;
    case OEMGI_GETVERSION:
      std::memcpy(pBuffer, &kPluginVersion, kInfoSize);
      return S_OK;
    // Publisher info passes the checks above but is not supplied, so the needed size is reset to
    // 0.
    default:
      *pcbNeeded = 0;
      return FailWith(ERROR_NOT_SUPPORTED);
  }
}

STDMETHODIMP OemUiPlugin::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODE, PVOID, ULONG ulQueryMode, VOID* pvProfileData,
                                            ULONG* pcbProfileData, FLONG* pflProfileData) {
  if (ulQueryMode != QCP_DEVICEPROFILE) return E_FAIL;
  if (!pcbProfileData) return FailWith(ERROR_INVALID_PARAMETER);
  // A null buffer or one under 32 bytes gets back the required size and ERROR_INSUFFICIENT_BUFFER,
  // so the caller can ask again.
  if (!pvProfileData || *pcbProfileData < kColorProfileBytes) {
    *pcbProfileData = kColorProfileBytes;
    return FailWith(ERROR_INSUFFICIENT_BUFFER);
  }
  // Only the 30 name bytes are written, while the size reported stays 32.
  std::memcpy(pvProfileData, kColorProfileName, sizeof kColorProfileName);
  *pcbProfileData = kColorProfileBytes;
  if (pflProfileData) *pflProfileData = QCP_PROFILEDISK;
  return S_OK;
}
