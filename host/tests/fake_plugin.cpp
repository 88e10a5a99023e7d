/*
 * Implements the test's UI plug-in object: each IPrintOemUI call it handles is appended to calls.
 * DevMode sizes, defaults and merges the private part, and the sheet entry points add one page,
 * through the host's callback, on the INIT reason. The host must call PublishDriverInterface, and
 * CommonUIProp when relabelling is wanted, before the sheet's INIT, because initialise's relabel
 * uses host_ui_ and common_param. The page's dialog procedure finds the plug-in through the page's
 * lParam. On apply, it bumps the counter in the host's private-part buffer and reports the result.
 * The host UI interface is released when the count reaches zero; the object itself is never
 * deleted.
 */
#include "fake_plugin.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/sheets/host_pages.h"
#include "host_ids.h"

namespace vwin::host::testing {
namespace {

// A full part: the header sized to FakePart with the fake's signature and version, then the
// default counter.
FakePart default_part() {
  return FakePart{{sizeof(FakePart), kFakeSignature, kFakeVersion}, kFakeDefaultCounter};
}

// Copies what a part of the fake's signature holds (at most the output's size), then sets the header.
void take_part(const void* in, FakePart& out) {
  OEM_DMEXTRAHEADER header{};
  std::memcpy(&header, in, sizeof header);
  if (header.dwSignature == kFakeSignature)
    std::memcpy(&out, in, std::min<std::size_t>(header.dwSize, sizeof(FakePart)));
  out.header = default_part().header;
}

// The fake's page: the host's General template with a dialog procedure of its own, which counts an
// apply in the private part and reports the result to the host.
INT_PTR CALLBACK fake_page_proc(HWND page, UINT message, WPARAM, LPARAM lparam) {
  // The page's lParam is the plug-in pointer set in initialise. It is stored in the window so that
  // later messages can find the plug-in.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
    return TRUE;
  }
  auto* plugin = reinterpret_cast<FakePlugin*>(GetWindowLongPtrW(page, GWLP_USERDATA));
  // Messages arriving before WM_INITDIALOG find no pointer and get FALSE.
  if (message != WM_NOTIFY || !plugin) return FALSE;
  if (reinterpret_cast<const NMHDR*>(lparam)->code == PSN_APPLY) {
    static_cast<FakePart*>(plugin->sheet_param->pOEMDM)->counter += 1;
    plugin->call_host(CPSFUNC_SET_RESULT, -1, CPSUI_OK);
  }
  // Every notification answers 0 through DWLP_MSGRESULT, so an apply is never refused.
  SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
  return TRUE;
}

// Builds " <reason>" from the numeric reason. It adds " result <n>" for a set-result reason, whose
// lparam is then a SETRESULT_INFO.
std::string reason_text(PPROPSHEETUI_INFO info, LPARAM lparam) {
  std::string text = " " + std::to_string(info->Reason);
  if (info->Reason == PROPSHEETUI_REASON_SET_RESULT)
    text += " result " + std::to_string(reinterpret_cast<const SETRESULT_INFO*>(lparam)->Result);
  return text;
}

}  // namespace

// Valid only after initialise has stored the handle and callback from the INIT call.
LONG_PTR FakePlugin::call_host(UINT function, LPARAM lparam1, LPARAM lparam2) const {
  return callback(com_prop_sheet, function, lparam1, lparam2);
}

HRESULT FakePlugin::QueryInterface(REFIID riid, void** ppv) {
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI)) {
    *ppv = static_cast<IPrintOemUI*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG FakePlugin::AddRef() {
  return ++references;
}

// Records the count as it will be after this release, so the last release reads "Release 0". At
// zero it releases the host's UI interface once, because exchange clears it, but it does not
// delete this object.
ULONG FakePlugin::Release() {
  calls.push_back("Release " + std::to_string(references - 1));
  if (--references == 0 && host_ui_) std::exchange(host_ui_, nullptr)->Release();
  return references;
}

// pcbNeeded is set before the checks, so a caller with a too-small buffer still learns that a
// DWORD is needed; modes other than signature and version fail.
HRESULT FakePlugin::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  calls.push_back("GetInfo " + std::to_string(dwMode));
  *pcbNeeded = sizeof(DWORD);
  if (cbSize < sizeof(DWORD) || (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION)) return E_FAIL;
  *static_cast<DWORD*>(pBuffer) = dwMode == OEMGI_GETSIGNATURE ? kFakeSignature : kFakeVersion;
  return S_OK;
}

HRESULT FakePlugin::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  calls.push_back("DevMode " + std::to_string(dwMode));
  // out is dereferenced only in the modes that write it; the size query touches only cbBufSize.
  auto* out = static_cast<FakePart*>(pOemDMParam->pOEMDMOut);
  switch (dwMode) {
    case OEMDM_SIZE:
      pOemDMParam->cbBufSize = sizeof(FakePart);
      return S_OK;
    case OEMDM_DEFAULT:
      *out = default_part();
      return S_OK;
    case OEMDM_CONVERT:
    // Both modes start from the defaults and overlay whatever take_part accepts from the input.
    case OEMDM_MERGE:
      *out = default_part();
      take_part(pOemDMParam->pOEMDMIn, *out);
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT FakePlugin::PublishDriverInterface(IUnknown* pIUnknown) {
  calls.push_back("PublishDriverInterface");
  // Holds the driver UI interface until the last Release; relabel calls through it.
  return pIUnknown->QueryInterface(IID_IPrintOemDriverUI, reinterpret_cast<void**>(&host_ui_));
}

HRESULT FakePlugin::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  calls.push_back("CommonUIProp " + std::to_string(dwMode) + " items " + std::to_string(pOemCUIPParam->cDrvOptItems));
  // Kept for relabel, which edits the host's items through this pointer.
  common_param = pOemCUIPParam;
  return S_OK;
}

HRESULT FakePlugin::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return sheet("DocumentPropertySheets", pPSUIInfo, lParam);
}

HRESULT FakePlugin::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return sheet("DevicePropertySheets", pPSUIInfo, lParam);
}

HRESULT FakePlugin::sheet(const char* name, PPROPSHEETUI_INFO info, LPARAM lparam) {
  calls.push_back(name + reason_text(info, lparam));
  // Only INIT adds the page; every other reason is just recorded and answered with S_OK.
  if (info->Reason == PROPSHEETUI_REASON_INIT) initialise(info);
  if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER)
    reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lparam)->pTitle = const_cast<WCHAR*>(u"Fake Header");
  return S_OK;
}

void FakePlugin::initialise(PPROPSHEETUI_INFO info) {
  // lParamInit carries the host's sheet parameters; their pOEMDM is the private part that the
  // page's apply increments.
  sheet_param = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  com_prop_sheet = info->hComPropSheet;
  callback = info->pfnComPropSheet;
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = host_instance();
  page.pszTemplate = MAKEINTRESOURCEW(IDD_HOST_GENERAL);
  page.pszTitle = u"Fake Page";
  page.pfnDlgProc = fake_page_proc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  // Result becomes the host's answer to adding the page.
  info->Result = static_cast<ULONG_PTR>(call_host(CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0));
  // Needs common_param from CommonUIProp and host_ui_ from PublishDriverInterface, so both calls
  // must come before INIT.
  if (relabel_density) relabel();
}

// Like the real plug-in: every level-2 item without a DMPubID whose first value mentions density.
void FakePlugin::relabel() {
  // Matches level-2 items with no DMPubID whose first option text contains "Density".
  for (DWORD i = 0; i < common_param->cDrvOptItems; ++i) {
    OPTITEM& item = common_param->pDrvOptItems[i];
    if (item.DMPubID != DMPUB_NONE || item.Level != 2) continue;
    if (std::u16string(item.pOptType->pOptParam[0].pData).find(u"Density") == std::u16string::npos) continue;
    item.Flags |= OPTIF_CHANGED;
    item.pName = density_name_.data();
    // Values are built from u'1' + v, so a three-value item gets Stufe 1, Stufe 2 and Stufe 3.
    density_values_.clear();
    for (WORD v = 0; v < item.pOptType->Count; ++v)
      density_values_.push_back(u"Stufe " + std::u16string(1, static_cast<char16_t>(u'1' + v)));
    // Pointers are taken only after the vector is complete, because push_back could move the
    // earlier strings.
    for (WORD v = 0; v < item.pOptType->Count; ++v) item.pOptType->pOptParam[v].pData = density_values_[v].data();
    // The host's answer for each relabelled item is kept in order.
    update_results.push_back(host_ui_->DrvUpdateUISetting(common_param->poemuiobj, &item, 0, OEMCUIP_DOCPROP));
  }
}

}  // namespace vwin::host::testing
