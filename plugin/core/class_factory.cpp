/*
 * Implements the class factory. Each factory counts as a live server object from construction to
 * destruction, keeps its own atomic reference count, and makes new OemUiPlugin objects.
 * CreateInstance leaves the caller holding only the reference QueryInterface adds, and LockServer
 * moves the module-wide lock count that the unload check reads.
 */
#include "core/class_factory.h"

#include <new>

#include "core/com_server.h"
#include "core/oem_ui_plugin.h"

OemUiClassFactory::OemUiClassFactory() {
  ServerObjectCreated();
}
OemUiClassFactory::~OemUiClassFactory() {
  ServerObjectDestroyed();
}

STDMETHODIMP OemUiClassFactory::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) OemUiClassFactory::AddRef() {
  return static_cast<ULONG>(++refCount_);
}

STDMETHODIMP_(ULONG) OemUiClassFactory::Release() {
  const LONG count = --refCount_;
  // Deleting at zero runs the destructor, which lowers the live object count.
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

STDMETHODIMP OemUiClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
  if (pUnkOuter) {
    if (ppvObject) *ppvObject = nullptr;
    return CLASS_E_NOAGGREGATION;
  }
  auto* plugin = new (std::nothrow) OemUiPlugin;
  if (!plugin) return E_OUTOFMEMORY;
  const HRESULT result = plugin->QueryInterface(riid, ppvObject);
  plugin->Release();
  return result;
}

STDMETHODIMP OemUiClassFactory::LockServer(BOOL fLock) {
  if (fLock) {
    ServerLock();
  } else {
    ServerUnlock();
  }
  return S_OK;
}
