// The host's side of a document sheet for the Main page's tests: option items as the host builds them
// (a name, a level, a DMPubID, value texts and a selection), and the host's IPrintOemDriverUI recording
// every DrvUpdateUISetting it is given.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "compstui.h"
#include "printoem.h"

struct FakeOption {
  std::u16string name;
  BYTE level;
  BYTE dmPubId;
  std::vector<std::u16string> values;
  LONG selection = 0;
};

// The host's form option (DMPUB_FORMNAME) and its print density option (level 2, no DMPubID).
FakeOption PaperOption(LONG selection = 0);
FakeOption DensityOption();

class FakeOptionItems {
 public:
  explicit FakeOptionItems(const std::vector<FakeOption>& options);
  FakeOptionItems(const FakeOptionItems&) = delete;
  FakeOptionItems& operator=(const FakeOptionItems&) = delete;

  POPTITEM items() { return items_.data(); }
  DWORD count() const { return static_cast<DWORD>(items_.size()); }
  OPTITEM& item(std::size_t index) { return items_[index]; }
  // The texts the item points at now (a plug-in may have pointed it at its own).
  std::u16string name(std::size_t index) const;
  std::vector<std::u16string> values(std::size_t index) const;

 private:
  std::deque<std::u16string> texts_;
  std::vector<std::vector<OPTPARAM>> params_;
  std::vector<OPTTYPE> types_;
  std::vector<OPTITEM> items_;
};

struct UiSettingUpdate {
  PVOID object;
  const OPTITEM* item;
  DWORD mode;
  LONG selection;       // the item's selection when the host was told
  std::u16string name;  // and its name
};

class RecordingDriverUi final : public IPrintOemDriverUI {
 public:
  std::vector<UiSettingUpdate> updates;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID object, PVOID item, DWORD previous, DWORD mode) override;

 private:
  ULONG references_ = 0;
};
