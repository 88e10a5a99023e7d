// A UI plug-in object living in the test program: it records every call the host makes, keeps a small
// private part (header, then a counter), adds one page of its own to either sheet, and on request
// relabels the host's density item the way a plug-in does and tells the host.
#pragma once

#include <string>
#include <vector>

#include "printoem.h"

namespace vwin::host::testing {

struct FakePart {
  OEM_DMEXTRAHEADER header;
  DWORD counter;  // 7 by default; the fake page adds 1 when it applies
};

inline constexpr DWORD kFakeSignature = 0x46414B45;  // "FAKE"
inline constexpr DWORD kFakeVersion = 2;
inline constexpr DWORD kFakeDefaultCounter = 7;

class FakePlugin final : public IPrintOemUI {
 public:
  std::vector<std::string> calls;
  ULONG references = 1;  // the one the host adopts
  bool relabel_density = false;
  // What the host gave and answered.
  POEMUIPSPARAM sheet_param = nullptr;
  POEMCUIPPARAM common_param = nullptr;
  HANDLE com_prop_sheet = nullptr;
  PFNCOMPROPSHEET callback = nullptr;
  std::vector<HRESULT> update_results;  // of each DrvUpdateUISetting made while relabelling

  IPrintOemDriverUI* host_ui() const { return host_ui_; }
  // Renames the host's density item and its values and tells the host, as a plug-in's page does.
  void relabel();
  // Calls the host's callback for this plug-in's sheet.
  LONG_PTR call_host(UINT function, LPARAM lparam1, LPARAM lparam2) const;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) override;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevQueryPrintEx)(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODE, PVOID) override { return E_NOTIMPL; }
  STDMETHOD(DeviceCapabilities)(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODE, PVOID, DWORD, DWORD*) override {
    return E_NOTIMPL;
  }
  STDMETHOD(UpgradePrinter)(DWORD, PBYTE) override { return E_NOTIMPL; }
  STDMETHOD(PrinterEvent)(PWSTR, INT, DWORD, LPARAM) override { return E_NOTIMPL; }
  STDMETHOD(DriverEvent)(DWORD, DWORD, LPBYTE, LPARAM) override { return E_NOTIMPL; }
  STDMETHOD(QueryColorProfile)(HANDLE, POEMUIOBJ, PDEVMODE, PVOID, ULONG, VOID*, ULONG*, FLONG*) override {
    return E_NOTIMPL;
  }
  STDMETHOD(FontInstallerDlgProc)(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  STDMETHOD(UpdateExternalFonts)(HANDLE, HANDLE, PWSTR) override { return E_NOTIMPL; }

 private:
  HRESULT sheet(const char* name, PPROPSHEETUI_INFO info, LPARAM lparam);
  void initialise(PPROPSHEETUI_INFO info);

  IPrintOemDriverUI* host_ui_ = nullptr;
  std::u16string density_name_ = u"Dichte";
  std::vector<std::u16string> density_values_;
};

}  // namespace vwin::host::testing
