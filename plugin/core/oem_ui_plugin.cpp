// OemUiPlugin: its lifetime, the host's interface, the option items and the two property sheets.
#include "core/oem_ui_plugin.h"

#include "core/com_server.h"
#include "core/device_sheet.h"
#include "core/document_sheet.h"
#include "core/private_settings.h"
#include "core/sheet_protocol.h"
#include "errhandlingapi.h"

// Each object counts toward the server's live objects; the destructor balances the count.
OemUiPlugin::OemUiPlugin() {
  ServerObjectCreated();
}
OemUiPlugin::~OemUiPlugin() {
  ServerObjectDestroyed();
}

// Both interfaces yield the same pointer. A successful query adds a reference that the caller must
// release.
STDMETHODIMP OemUiPlugin::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI)) {
    *ppvObject = static_cast<IPrintOemUI*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) OemUiPlugin::AddRef() {
  return static_cast<ULONG>(++refCount_);
}

// When the last reference goes, the object first releases the host interface held since
// PublishDriverInterface, then deletes itself.
STDMETHODIMP_(ULONG) OemUiPlugin::Release() {
  const LONG count = --refCount_;
  if (count != 0) return static_cast<ULONG>(count);
  if (hostUi_) hostUi_->Release();
  delete this;
  return 0;
}

STDMETHODIMP OemUiPlugin::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return HandlePrivateSettingsDevMode(dwMode, pOemDMParam);
}

// Only the first successful publication is kept; later calls return S_OK without querying. The
// reference that QueryInterface adds is held until the last Release.
STDMETHODIMP OemUiPlugin::PublishDriverInterface(IUnknown* pIUnknown) {
  if (hostUi_) return S_OK;
  if (!pIUnknown) return E_FAIL;
  void* hostUi = nullptr;
  if (FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &hostUi)) || !hostUi) return E_FAIL;
  hostUi_ = static_cast<IPrintOemDriverUI*>(hostUi);
  return S_OK;
}

STDMETHODIMP OemUiPlugin::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  // Both contexts take the parameter whatever the mode, including one rejected below.
  deviceSheet_.cuiParam = pOemCUIPParam;
  documentSheet_.cuiParam = pOemCUIPParam;
  switch (dwMode) {
    case OEMCUIP_DOCPROP:
      return S_OK;
    case OEMCUIP_PRNPROP:
      // The plug-in adds no option items of its own; its settings live on its pages.
      if (pOemCUIPParam && !pOemCUIPParam->pOEMOptItems) pOemCUIPParam->cOEMOptItems = 0;
      return S_OK;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return E_FAIL;
  }
}

// The host interface is copied into the context before the protocol runs, so the pages can reach
// it. The lambda runs the document sheet's initialisation on the info the protocol passes in.
STDMETHODIMP OemUiPlugin::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  documentSheet_.hostUi = hostUi_;
  return RunSheetProtocol(pPSUIInfo, lParam,
                          [this](PPROPSHEETUI_INFO info) { return InitializeDocumentSheet(documentSheet_, *info); });
}

// Same pattern as the document sheet, using the device context and its initialisation.
STDMETHODIMP OemUiPlugin::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  deviceSheet_.hostUi = hostUi_;
  return RunSheetProtocol(pPSUIInfo, lParam,
                          [this](PPROPSHEETUI_INFO info) { return InitializeDeviceSheet(deviceSheet_, *info); });
}

// ---- operations the plug-in leaves to the host ----

STDMETHODIMP OemUiPlugin::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODE, PVOID) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODE, PVOID, DWORD, DWORD*) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::UpgradePrinter(DWORD, PBYTE) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::PrinterEvent(PWSTR, INT, DWORD, LPARAM) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) {
  return E_NOTIMPL;
}
STDMETHODIMP OemUiPlugin::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) {
  return E_NOTIMPL;
}
