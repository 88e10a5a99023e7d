// Stand-in for Wvx3364.dll, the driver's rendering plug-in. On Windows the Unidrv rendering module loads
// it while documents print, and it turns the private settings record into printer commands (event
// operations, barcode fonts, watermark, logs). Rendering is outside this system, so this stand-in only
// has the shape of an in-process server: it loads, offers no class object, and may always be unloaded.
#include "objbase.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

STANDIN_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID, LPVOID* ppv) {
  if (ppv) *ppv = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

STANDIN_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return S_OK;
}
