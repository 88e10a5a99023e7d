// Property sheet pages: their records, titles, templates and dialogs.
#include <algorithm>
#include <cstring>

#include "comctl/property_sheet.h"
#include "errhandlingapi.h"
#include "user/user.h"
#include "winerror.h"

// Runs when DestroyPropertySheetPage deletes the page: a PSP_USECALLBACK page gets PSPCB_RELEASE
// with a null window, matching the PSPCB_ADDREF sent at creation.
_PSP::~_PSP() {
  PROPSHEETPAGEW* record_page = page();
  if ((record_page->dwFlags & PSP_USECALLBACK) && record_page->pfnCallback)
    record_page->pfnCallback(nullptr, PSPCB_RELEASE, record_page);
}

namespace vwin::comctl {
namespace {

// Null gives an empty string and a real pointer is copied; an integer ID is loaded from the string
// table into 256 characters, and a failed load gives an empty string.
std::u16string resource_string(HINSTANCE instance, LPCWSTR text) {
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return text;
  WCHAR buffer[256]{};
  const int length = LoadStringW(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, 256);
  return std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// PSP_DLGINDIRECT records point at a template in memory; otherwise pszTemplate is found among the
// instance's dialog resources, with nullptr when it is missing or cannot be loaded.
const void* template_data(_PSP& page) {
  const PROPSHEETPAGEW* record = page.page();
  if (record->dwFlags & PSP_DLGINDIRECT) return record->pResource;
  HRSRC resource = FindResourceW(record->hInstance, record->pszTemplate, MAKEINTRESOURCEW(5));  // RT_DIALOG
  HGLOBAL loaded = resource ? LoadResource(record->hInstance, resource) : nullptr;
  return loaded ? LockResource(loaded) : nullptr;
}

// A page is a control inside the frame: no caption or frame of its own, and enabled.
void make_child(HWND frame, HWND page) {
  // WS_VISIBLE goes too, so a new page stays hidden until enter_page shows it.
  const DWORD removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED | WS_VISIBLE | DS_MODALFRAME;
  const auto style = static_cast<DWORD>(GetWindowLongW(page, GWL_STYLE));
  SetWindowLongW(page, GWL_STYLE, static_cast<LONG>((style & ~removed) | WS_CHILD | DS_CONTROL));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(page, GWL_EXSTYLE));
  SetWindowLongW(page, GWL_EXSTYLE, static_cast<LONG>(ex_style | WS_EX_CONTROLPARENT));
  if (GetParent(page) != frame) SetParent(page, frame);
}

}  // namespace

std::u16string page_title(_PSP& page) {
  const PROPSHEETPAGEW* record = page.page();
  if (record->dwFlags & PSP_USETITLE) return page.title;
  const void* data = template_data(page);
  // No template, or one the parser rejects, gives an empty tab title.
  const auto parsed = data ? user::parse_dialog_template(data) : std::nullopt;
  return parsed ? parsed->title : std::u16string();
}

SIZE page_template_size(_PSP& page) {
  const void* data = template_data(page);
  const auto parsed = data ? user::parse_dialog_template(data) : std::nullopt;
  return parsed ? SIZE{parsed->cx, parsed->cy} : SIZE{};
}

HWND create_page_window(HWND frame, _PSP& page) {
  PROPSHEETPAGEW* record = page.page();
  // A zero answer to PSPCB_CREATE refuses the page: no window is made and enter_page fails.
  if ((record->dwFlags & PSP_USECALLBACK) && record->pfnCallback && !record->pfnCallback(nullptr, PSPCB_CREATE, record))
    return nullptr;
  const void* data = template_data(page);
  if (!data) return nullptr;
  // The page's dialog procedure gets the _PSP's own record copy as its WM_INITDIALOG lParam.
  HWND hwnd = CreateDialogIndirectParamW(record->hInstance, static_cast<LPCDLGTEMPLATEW>(data), frame,
                                         record->pfnDlgProc, reinterpret_cast<LPARAM>(record));
  if (hwnd) make_child(frame, hwnd);
  return hwnd;
}

}  // namespace vwin::comctl

extern "C" {

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer) {
  const PROPSHEETPAGEW* source = constPropSheetPagePointer;
  if (!source || source->dwSize < PROPSHEETPAGEW_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto page = std::make_unique<_PSP>();
  // The zero-filled copy is at least sizeof(PROPSHEETPAGEW), so a smaller caller record reads zero
  // in later fields while a larger one keeps its extra bytes.
  page->record.assign(std::max<std::size_t>(source->dwSize, sizeof(PROPSHEETPAGEW)), 0);
  std::memcpy(page->record.data(), source, source->dwSize);
  PROPSHEETPAGEW* record = page->page();
  if (record->dwFlags & PSP_USETITLE) {
    page->title = vwin::comctl::resource_string(record->hInstance, record->pszTitle);
    // The copy now points at the page's own string, so the caller's title need not outlive this
    // call; a string ID is already loaded.
    record->pszTitle = page->title.c_str();
  }
  if (!(record->dwFlags & PSP_DLGINDIRECT) && !IS_INTRESOURCE(record->pszTemplate)) {
    page->template_name = record->pszTemplate;
    record->pszTemplate = page->template_name.c_str();
  }
  if ((record->dwFlags & PSP_USECALLBACK) && record->pfnCallback) record->pfnCallback(nullptr, PSPCB_ADDREF, record);
  // The caller owns the handle until a sheet takes it over.
  return page.release();
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  if (!hPSPage) return FALSE;
  delete hPSPage;
  return TRUE;
}

}  // extern "C"
