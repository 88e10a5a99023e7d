// What the host's own pages (Layout, Paper/Quality, General) need from the sheet they belong to.
#pragma once

#include <string>

#include "host/items/option_items.h"
#include "winuser.h"

namespace vwin::host {

// Sent to a host page to reload its labels and lists from the option items and repaint.
constexpr UINT WM_HOST_REFRESH = WM_APP + 0x60;
// Posted to a host page when the sheet has applied: the record is stored once every page has applied.
constexpr UINT WM_HOST_STORE = WM_APP + 0x61;

struct GeneralInfo {
  std::u16string printer;
  std::u16string driver;
  std::u16string port;
  std::u16string plugin;
};

class HostPageSite {
 public:
  virtual OptionItems* option_items() = 0;  // nullptr on the device sheet
  virtual GeneralInfo general_info() const = 0;
  virtual void page_opened(HWND page) = 0;
  virtual void page_closed(HWND page) = 0;
  // A person chose another value of an option item on a host page.
  virtual void item_selected(std::size_t index, HWND page) = 0;
  virtual void request_store() = 0;
  virtual void store_now() = 0;

 protected:
  ~HostPageSite() = default;
};

}  // namespace vwin::host
