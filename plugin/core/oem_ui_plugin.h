// The object the host talks to: IPrintOemUI with the host's interface it keeps and the contexts of the
// document and device sheets.
#pragma once

#include <atomic>

#include "core/sheet_context.h"
#include "printoem.h"

// One object serves both sheets and keeps a separate context for each, so document and device
// pages never share a context.
class OemUiPlugin final : public IPrintOemUI {
 public:
  OemUiPlugin();
  // Deletion happens only in Release, on this concrete final type.
  ~OemUiPlugin();
  OemUiPlugin(const OemUiPlugin&) = delete;
  OemUiPlugin& operator=(const OemUiPlugin&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // Defined in oem_ui_plugin_info.cpp, together with QueryColorProfile.
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) override;

  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) override;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevQueryPrintEx)
  (POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODE pPublicDM, PVOID pOEMDM) override;
  STDMETHOD(DeviceCapabilities)
  (POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability, PVOID pOutput, PDEVMODE pPublicDM,
   PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) override;
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) override;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) override;
  STDMETHOD(QueryColorProfile)
  (HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODE pPublicDM, PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
   ULONG* pcbProfileData, FLONG* pflProfileData) override;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;

  // The contexts the sheets' pages receive (read by tests and by the pages through their page parameter).
  const DeviceSheetContext& deviceSheet() const { return deviceSheet_; }
  const DocSheetContext& documentSheet() const { return documentSheet_; }

 private:
  // Starts at one because the creator owns the first reference, so it must call Release rather
  // than delete.
  std::atomic<LONG> refCount_{1};
  // Null until PublishDriverInterface succeeds, then set once and released when the count reaches
  // zero.
  IPrintOemDriverUI* hostUi_ = nullptr;
  // Each context receives hostUi_ before its sheet runs and the common UI parameter on every
  // CommonUIProp call.
  DeviceSheetContext deviceSheet_;
  DocSheetContext documentSheet_;
};
