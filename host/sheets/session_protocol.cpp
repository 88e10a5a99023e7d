// Running a sheet: the host's pages first, then the plug-in's, added through the common property sheet
// UI's callback while the plug-in handles PROPSHEETUI_REASON_INIT; the frame; and the plug-in told the
// result (SET_RESULT) before the sheet goes (DESTROY).
#include <algorithm>
#include <string>

#include "errhandlingapi.h"
#include "host/sheets/host_pages.h"
#include "host/sheets/sheet_session.h"

namespace vwin::host {
namespace {

// The sessions whose sheets are open; the callback's handle must be one of them.
std::vector<SheetSession*>& live_sessions() {
  // A function-local static, so the list exists before the first session registers itself.
  static std::vector<SheetSession*> sessions;
  return sessions;
}

LONG_PTR CALLBACK com_prop_sheet(HANDLE hComPropSheet, UINT function, LPARAM lparam1, LPARAM lparam2) {
  // The plug-in calls back with the handle it got in hComPropSheet. An unknown handle gets 0
  // instead of being cast to a session.
  for (SheetSession* session : live_sessions())
    if (hComPropSheet == static_cast<HANDLE>(session)) return session->sheet_function(function, lparam1, lparam2);
  return 0;
}

}  // namespace

SheetSession::SheetSession(SheetRequest request, PluginFactory factory)
    : request_(std::move(request)), factory_(std::move(factory)) {
  // The session stays registered until its destructor, so the callback can reach it during the
  // whole run.
  live_sessions().push_back(this);
}

SheetSession::~SheetSession() {
  let_go();
  // Only pages never handed to a frame remain here, because run_frame empties the list after
  // PropertySheetW.
  for (HPROPSHEETPAGE page : pages_) DestroyPropertySheetPage(page);
  auto& sessions = live_sessions();
  sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

LONG_PTR SheetSession::sheet_function(UINT function, LPARAM lparam1, LPARAM lparam2) {
  switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      // A page the plug-in describes is made and kept here, and its handle, or null if it cannot
      // be made, is the answer.
      HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lparam1));
      if (page) pages_.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
      auto page = reinterpret_cast<HPROPSHEETPAGE>(lparam1);
      if (page) pages_.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(pages_.size());
    case CPSFUNC_SET_RESULT:
      // Every result is recorded, and an OK result also asks for the record to be stored.
      page_results_.push_back(static_cast<LONG_PTR>(lparam2));
      if (lparam2 == CPSUI_OK) request_store();
      return 1;
    default:
      return 0;
  }
}

bool SheetSession::add_host_pages() {
  // Host pages go into pages_ before INIT, so they come ahead of any page the plug-in adds.
  const std::vector<HostPage> pages = document_sheet() ? std::vector<HostPage>{HostPage::layout, HostPage::paper}
                                                       : std::vector<HostPage>{HostPage::general};
  for (HostPage page : pages) {
    HPROPSHEETPAGE made = create_host_page(page, *this);
    // On failure the pages made so far stay in pages_, and the destructor destroys them.
    if (!made) {
      outcome_.error = "the host's pages cannot be made";
      return false;
    }
    pages_.push_back(made);
  }
  return true;
}

void SheetSession::call_plugin(WORD reason, LPARAM lparam) {
  // Every plug-in call passes the same info_, with Reason set for this step.
  info_.Reason = reason;
  IPrintOemUI* plugin = plugin_->ui();
  if (document_sheet())
    plugin->DocumentPropertySheets(&info_, lparam);
  else
    plugin->DevicePropertySheets(&info_, lparam);
}

std::u16string SheetSession::caption() const {
  switch (request_.kind) {
    case SheetKind::preferences:
      return request_.printer + u" Printing Preferences";
    case SheetKind::printer_defaults:
      return request_.printer + u" Printing Defaults";
    case SheetKind::device:
      return request_.printer + u" Properties";
  }
  return request_.printer;
}

void SheetSession::run_frame() {
  const std::u16string title = caption();
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_DEFAULT;
  header.hwndParent = request_.parent;
  header.hInstance = host_instance();
  header.pszCaption = title.c_str();
  header.nPages = static_cast<UINT>(pages_.size());
  header.phpage = pages_.data();
  // finish_protocol reads a positive result as OK. A negative one means the sheet was not shown.
  outcome_.result = PropertySheetW(&header);
  pages_.clear();  // the frame has taken the pages over and destroyed them
  if (outcome_.result < 0)
    outcome_.error = "the sheet could not be shown (error " + std::to_string(GetLastError()) + ")";
}

void SheetSession::finish_protocol() {
  SETRESULT_INFO result{};
  result.cbSize = sizeof(result);
  result.hSetResult = static_cast<HANDLE>(this);
  result.Result = outcome_.result > 0 ? CPSUI_OK : CPSUI_CANCEL;
  call_plugin(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result));
  call_plugin(PROPSHEETUI_REASON_DESTROY, outcome_.result > 0 ? TRUE : FALSE);
}

SheetOutcome SheetSession::run() {
  // Each step uses what the one before set up: printer and driver, plug-in path, data file and
  // items, loaded plug-in, then the record. The first to fail ends the run with its error.
  if (!open_printer() || !find_plugin() || !load_driver_data() || !load_plugin() || !make_record()) {
    let_go();
    return outcome_;
  }
  fill_parameters();
  const DWORD mode = document_sheet() ? OEMCUIP_DOCPROP : OEMCUIP_PRNPROP;
  // The plug-in gets the record and, on document sheets, the option items before any page exists.
  plugin_->ui()->CommonUIProp(mode, &common_param_);
  if (!add_host_pages()) {
    let_go();
    return outcome_;
  }
  info_.cbSize = sizeof(info_);
  info_.Version = PROPSHEETUI_INFO_VERSION;
  info_.Flags = PSUIINFO_UNICODE;
  // The session itself is the handle the plug-in passes back to com_prop_sheet.
  info_.hComPropSheet = static_cast<HANDLE>(this);
  info_.pfnComPropSheet = com_prop_sheet;
  info_.lParamInit = reinterpret_cast<LPARAM>(&sheet_param_);
  // During this call the plug-in adds its pages through the callback, after the host's pages.
  call_plugin(PROPSHEETUI_REASON_INIT, info_.lParamInit);
  PROPSHEETUI_INFO_HEADER info_header{};
  info_header.cbSize = sizeof(info_header);
  info_header.hWndParent = request_.parent;
  info_header.hInst = host_instance();
  call_plugin(PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&info_header));
  run_frame();
  // A store requested by OK whose posted message never ran, because the frame had gone, happens
  // here before the plug-in hears the result.
  if (store_pending_) store_now();
  finish_protocol();
  outcome_.page_results = page_results_;
  let_go();
  return outcome_;
}

// The object is released first (it lets go of the host's interface when it goes), then the host's own
// reference, then the library once it says it can be unloaded.
void SheetSession::let_go() {
  unregister_ui_object(ui_object_);
  // let_go runs again from the destructor, and by then plugin_ and driver_ui_ are already cleared
  // here.
  if (plugin_) {
    outcome_.unload_answer = plugin_->let_go();
    plugin_.reset();
  }
  // std::exchange clears the pointer before Release, so a second let_go does not release it again.
  if (driver_ui_) std::exchange(driver_ui_, nullptr)->Release();
}

}  // namespace vwin::host
