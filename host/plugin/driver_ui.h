// The host's services to the plug-in: the IPrintOemDriverUI object published with
// PublishDriverInterface, and the procedures of the OEMUIOBJ the host hands out. Both take the OEMUIOBJ
// (pci, pdriverobj) as their first argument and pass the call to the sheet that owns that object.
#pragma once

#include <atomic>

#include "printoem.h"

namespace vwin::host {

// What a sheet answers for its OEMUIOBJ.
class DriverUiServices {
 public:
  // The plug-in changed an option item (its Sel, name or value texts).
  virtual HRESULT update_ui_setting(POPTITEM item, DWORD previous_selection, DWORD mode) = 0;
  // The keyword of the option chosen for a feature of the driver's data file, as a list ending in an
  // empty string.
  virtual HRESULT get_driver_setting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD returned) = 0;

 protected:
  ~DriverUiServices() = default;
};

// The OEMUIOBJ of one sheet; while it is registered, calls that name it reach its services.
struct HostUiObject {
  OEMUIOBJ object{};
  DriverUiServices* services = nullptr;
};

void register_ui_object(HostUiObject& ui_object, DriverUiServices& services);
void unregister_ui_object(HostUiObject& ui_object);

class HostDriverUi final : public IPrintOemDriverUI {
 public:
  // A new object with one reference, the caller's.
  static HostDriverUi* create() { return new HostDriverUi(); }

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(DrvGetDriverSetting)
  (PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) override;

 private:
  HostDriverUi() = default;
  ~HostDriverUi() = default;
  std::atomic<ULONG> references_{1};
};

}  // namespace vwin::host
