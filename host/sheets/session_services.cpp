// What the session answers while its sheet is open: the plug-in's calls through the host's interface,
// and the host's pages (a changed option, apply and store).
#include <algorithm>
#include <cstring>

#include "base/base.h"
#include "host/record/record_store.h"
#include "host/sheets/sheet_session.h"
#include "prsht.h"

namespace vwin::host {
namespace {

std::string store_failure(DWORD error) {
  return "the settings were not stored (error " + std::to_string(error) + ")";
}

}  // namespace

HRESULT SheetSession::update_ui_setting(POPTITEM item, DWORD, DWORD mode) {
  if (!items_ || (mode != OEMCUIP_DOCPROP && mode != OEMCUIP_PRNPROP)) return E_INVALIDARG;
  const auto index = items_->index_of(item);
  if (!index || !record_ || !items_->apply(*index, *record_)) return E_INVALIDARG;
  refresh_host_pages();
  return S_OK;
}

HRESULT SheetSession::get_driver_setting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD returned) {
  if (!feature || !needed || !record_) return E_INVALIDARG;
  for (std::size_t f = 0; f < std::min(gpd_.features.size(), kMaxRecordedFeatures); ++f) {
    const GpdFeature& found = gpd_.features[f];
    if (found.keyword != feature) continue;
    const BYTE chosen = record_->host_part().selections[f];
    const std::size_t option = chosen < found.options.size() ? chosen : found.default_index();
    const std::string& keyword = found.options[option].keyword;
    *needed = static_cast<DWORD>(keyword.size() + 2);  // the keyword and the empty string that ends the list
    if (!output || size < *needed) return E_OUTOFMEMORY;
    std::memset(output, 0, *needed);
    std::memcpy(output, keyword.data(), keyword.size());
    if (returned) *returned = 1;
    return S_OK;
  }
  return E_INVALIDARG;
}

GeneralInfo SheetSession::general_info() const {
  std::u16string plugin = plugin_path_.substr(plugin_path_.find_last_of(u'\\') + 1);
  plugin += u", version " + to_utf16(std::to_string(outcome_.plugin_identity.version));
  return GeneralInfo{driver_.printer, driver_.driver, driver_.port, plugin};
}

void SheetSession::page_opened(HWND page) {
  host_windows_.push_back(page);
}

void SheetSession::page_closed(HWND page) {
  host_windows_.erase(std::remove(host_windows_.begin(), host_windows_.end(), page), host_windows_.end());
}

void SheetSession::item_selected(std::size_t index, HWND page) {
  if (record_) items_->apply(index, *record_);
  PropSheet_Changed(GetParent(page), page);
}

void SheetSession::refresh_host_pages() {
  for (HWND page : host_windows_) SendMessageW(page, WM_HOST_REFRESH, 0, 0);
}

// The record is stored once every page has applied: the request posts a message behind the pages'
// PSN_APPLY, and a sheet closed with OK stores what is still pending when its frame has gone.
void SheetSession::request_store() {
  if (store_pending_) return;
  store_pending_ = true;
  if (!host_windows_.empty()) PostMessageW(host_windows_.front(), WM_HOST_STORE, 0, 0);
}

void SheetSession::store_now() {
  if (!store_pending_ || !record_) return;
  store_pending_ = false;
  DWORD error = ERROR_SUCCESS;
  if (request_.kind == SheetKind::preferences)
    error = store_user_preferences(request_.printer, record_->bytes());
  else if (can_administer_)
    error = store_printer_defaults(printer_->get(), record_->bytes());
  else
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS)
    outcome_.stored = true;
  else
    outcome_.store_error = store_failure(error);
}

}  // namespace vwin::host
