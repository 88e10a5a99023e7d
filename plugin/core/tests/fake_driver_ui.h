// A stand-in for the host's IPrintOemDriverUI: it counts the queries for its interface and the references
// it holds, and can refuse to be the host's interface.
#pragma once

#include "printoem.h"

// Answers IUnknown always and IPrintOemDriverUI only when built with Answer::driverUi. Each
// successful query adds a reference, so references() after a test shows how many the code under
// test still holds.
class FakeDriverUi final : public IPrintOemDriverUI {
 public:
  enum class Answer { driverUi, refuse };
  explicit FakeDriverUi(Answer answer = Answer::driverUi) : answer_(answer) {}

  int driverUiQueries() const { return driverUiQueries_; }
  LONG references() const { return references_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override {
    // The count is taken before the answer is chosen, so refused queries are counted too.
    if (IsEqualIID(riid, IID_IPrintOemDriverUI)) ++driverUiQueries_;
    const bool answers =
        IsEqualIID(riid, IID_IUnknown) || (IsEqualIID(riid, IID_IPrintOemDriverUI) && answer_ == Answer::driverUi);
    *ppvObject = answers ? static_cast<IPrintOemDriverUI*>(this) : nullptr;
    if (!answers) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
  // Release only lowers the count and never deletes the object, so the object can live on the
  // test's stack.
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references_); }
  // The three driver-setting methods always return E_NOTIMPL.
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

 private:
  Answer answer_;
  int driverUiQueries_ = 0;
  LONG references_ = 0;
};
