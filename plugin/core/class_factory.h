// The class factory of the plug-in's one class: it makes OemUiPlugin objects.
#pragma once

#include <atomic>

#include "objbase.h"

// A COM object that ends its own life through Release, so copying is disabled.
class OemUiClassFactory final : public IClassFactory {
 public:
  OemUiClassFactory();
  ~OemUiClassFactory();
  OemUiClassFactory(const OemUiClassFactory&) = delete;
  OemUiClassFactory& operator=(const OemUiClassFactory&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
  STDMETHOD(LockServer)(BOOL fLock) override;

 private:
  // Starts at 1 for the creator's reference, which the creator drops once QueryInterface has added
  // the caller's.
  std::atomic<LONG> refCount_{1};
};
