// The two exports of the plug-in and the module-wide counts behind DllCanUnloadNow.
#include "core/com_server.h"

#include <atomic>
#include <new>

#include "core/class_factory.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Objects that called ServerObjectCreated and not yet ServerObjectDestroyed; together with
// g_serverLocks it decides DllCanUnloadNow.
std::atomic<LONG> g_liveObjects{0};
std::atomic<LONG> g_serverLocks{0};

}  // namespace

void ServerObjectCreated() {
  ++g_liveObjects;
}
void ServerObjectDestroyed() {
  --g_liveObjects;
}
void ServerLock() {
  ++g_serverLocks;
}
void ServerUnlock() {
  --g_serverLocks;
}
LONG ServerLiveObjectCount() {
  return g_liveObjects.load();
}
LONG ServerLockCount() {
  return g_serverLocks.load();
}

// Only the one class id is served. The creation reference is released after QueryInterface, so on
// success the caller holds the only reference and on failure the factory is deleted.
PLUGIN_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!IsEqualCLSID(rclsid, CLSID_Wvx3364UI)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) OemUiClassFactory;
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(riid, ppv);
  factory->Release();
  return result;
}

// S_OK only when both counts are zero.
PLUGIN_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return g_liveObjects.load() == 0 && g_serverLocks.load() == 0 ? S_OK : S_FALSE;
}
