/*
 * Builds the host's property pages from dialog templates in the host module and runs one dialog
 * procedure for all of them. Each page keeps the HostPageSite pointer from its PROPSHEETPAGEW in
 * GWLP_USERDATA. The procedure tells which page it is by its controls and fills labels and combo
 * boxes from the site's option items. A combo selection writes Sel and OPTIF_CHANGED into the item
 * and tells the site. PSN_APPLY only asks the site to store, and the posted WM_HOST_STORE later
 * performs it.
 */
#include "host/sheets/host_pages.h"

#include <optional>
#include <vector>

#include "host_ids.h"
#include "user/user.h"

namespace vwin::host {
namespace {

const int g_anchor = 0;  // an object of the host's image, to find the module its resources live in

struct Slot {
  int label;
  int list;
  // Empty when the data file has no item for this slot, and the slot's controls are then hidden.
  std::optional<std::size_t> item;
};

HostPageSite* site_of(HWND page) {
  return reinterpret_cast<HostPageSite*>(GetWindowLongPtrW(page, GWLP_USERDATA));
}

// Gives the n-th item of a role or nothing, so a data file with two features leaves the third
// feature slot empty.
std::optional<std::size_t> nth(const std::vector<std::size_t>& items, std::size_t n) {
  return n < items.size() ? std::optional<std::size_t>(items[n]) : std::nullopt;
}

// Which option item each label and list of the page shows.
std::vector<Slot> slots_of(HWND page, OptionItems& items) {
  // Only the Layout page has an orientation list. Any other item page is laid out as Paper/Quality
  // with up to three features.
  if (GetDlgItem(page, IDC_ORIENTATION))
    return {{IDC_ORIENTATION_LABEL, IDC_ORIENTATION, nth(items.items_of(ItemRole::orientation), 0)}};
  const auto features = items.items_of(ItemRole::feature);
  return {{IDC_PAPER_LABEL, IDC_PAPER, nth(items.items_of(ItemRole::form), 0)},
          {IDC_FEATURE_LABEL1, IDC_FEATURE1, nth(features, 0)},
          {IDC_FEATURE_LABEL2, IDC_FEATURE2, nth(features, 1)},
          {IDC_FEATURE_LABEL3, IDC_FEATURE3, nth(features, 2)}};
}

void show_slot(HWND page, const Slot& slot, const OPTITEM* item) {
  ShowWindow(GetDlgItem(page, slot.label), item ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(page, slot.list), item ? SW_SHOW : SW_HIDE);
  if (!item) return;
  // The label is the item's name followed by a colon. An item without a name shows just the colon.
  const std::u16string label = std::u16string(item->pName ? item->pName : u"") + u":";
  SetDlgItemTextW(page, slot.label, label.c_str());
  // The list is rebuilt from scratch so texts a plug-in has changed replace the old ones, then the
  // current choice is selected by its index Sel.
  SendDlgItemMessageW(page, slot.list, CB_RESETCONTENT, 0, 0);
  for (WORD v = 0; v < item->pOptType->Count; ++v) {
    const WCHAR* text = item->pOptType->pOptParam[v].pData;
    SendDlgItemMessageW(page, slot.list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : u""));
  }
  SendDlgItemMessageW(page, slot.list, CB_SETCURSEL, static_cast<WPARAM>(item->Sel), 0);
}

void refresh_items(HWND page, HostPageSite& site) {
  OptionItems* items = site.option_items();
  if (!items) return;
  // On the device sheet option_items is nullptr and the item pages are left untouched.
  for (const Slot& slot : slots_of(page, *items)) show_slot(page, slot, slot.item ? &items->item(*slot.item) : nullptr);
}

void refresh_general(HWND page, const HostPageSite& site) {
  const GeneralInfo info = site.general_info();
  SetDlgItemTextW(page, IDC_GENERAL_PRINTER, info.printer.c_str());
  SetDlgItemTextW(page, IDC_GENERAL_DRIVER, info.driver.c_str());
  SetDlgItemTextW(page, IDC_GENERAL_PORT, info.port.c_str());
  SetDlgItemTextW(page, IDC_GENERAL_PLUGIN, info.plugin.c_str());
}

void refresh(HWND page, HostPageSite& site) {
  if (GetDlgItem(page, IDC_GENERAL_PRINTER))
    refresh_general(page, site);
  else
    refresh_items(page, site);
}

void on_selection(HWND page, HostPageSite& site, int list) {
  OptionItems* items = site.option_items();
  if (!items) return;
  for (const Slot& slot : slots_of(page, *items)) {
    // Only a slot that shows an item and whose list sent the change is updated.
    if (slot.list != list || !slot.item) continue;
    OPTITEM& item = items->item(*slot.item);
    item.Sel = static_cast<LONG>(SendDlgItemMessageW(page, list, CB_GETCURSEL, 0, 0));
    item.Flags |= OPTIF_CHANGED;
    site.item_selected(*slot.item, page);
  }
}

// A dialog procedure gives its notification result through DWLP_MSGRESULT while returning TRUE.
INT_PTR answer(HWND page, LRESULT result) {
  SetWindowLongPtrW(page, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR on_notify(HWND page, HostPageSite& site, const NMHDR& header) {
  switch (header.code) {
    case PSN_SETACTIVE:
      refresh(page, site);
      return answer(page, 0);
    case PSN_KILLACTIVE:
      // FALSE lets the page lose focus, since the host pages have nothing to validate.
      return answer(page, FALSE);
    case PSN_APPLY:
      // Storing is only requested here, so every page can handle PSN_APPLY before the record is
      // written.
      site.request_store();
      return answer(page, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK host_page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
    // lParam is the site set by create_host_page. It is stored before site_of is used by this or
    // any later message.
    SetWindowLongPtrW(page, GWLP_USERDATA, record->lParam);
    site_of(page)->page_opened(page);
    refresh(page, *site_of(page));
    return TRUE;
  }
  HostPageSite* site = site_of(page);
  // Messages before WM_INITDIALOG or after WM_DESTROY find no site and get default handling.
  if (!site) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == CBN_SELCHANGE) on_selection(page, *site, LOWORD(wparam));
      return TRUE;
    case WM_NOTIFY:
      return on_notify(page, *site, *reinterpret_cast<const NMHDR*>(lparam));
    case WM_HOST_REFRESH:
      refresh(page, *site);
      InvalidateRect(page, nullptr, TRUE);
      return TRUE;
    case WM_HOST_STORE:
      site->store_now();
      return TRUE;
    case WM_DESTROY:
      site->page_closed(page);
      // Clearing the pointer keeps later messages to the closing window away from the site.
      SetWindowLongPtrW(page, GWLP_USERDATA, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

WORD template_of(HostPage page) {
  switch (page) {
    case HostPage::layout:
      return IDD_HOST_LAYOUT;
    case HostPage::paper:
      return IDD_HOST_PAPER;
    case HostPage::general:
      return IDD_HOST_GENERAL;
  }
  return IDD_HOST_GENERAL;
}

}  // namespace

HINSTANCE host_instance() {
  return user::instance_of_address(&g_anchor);
}

HPROPSHEETPAGE create_host_page(HostPage page, HostPageSite& site) {
  PROPSHEETPAGEW record{};
  record.dwSize = sizeof(record);
  record.dwFlags = PSP_DEFAULT;
  record.hInstance = host_instance();
  record.pszTemplate = MAKEINTRESOURCEW(template_of(page));
  record.pfnDlgProc = host_page_proc;
  // The site must outlive the page, since the procedure uses this pointer until WM_DESTROY.
  record.lParam = reinterpret_cast<LPARAM>(&site);
  return CreatePropertySheetPageW(&record);
}

}  // namespace vwin::host
