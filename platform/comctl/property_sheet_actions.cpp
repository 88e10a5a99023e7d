// What a property sheet does when a person changes the page or presses OK, Cancel or Apply: the pages
// are asked through PSN_* notifications and answer in DWLP_MSGRESULT.
#include <algorithm>

#include "comctl/common.h"
#include "comctl/property_sheet.h"

namespace vwin::comctl {
namespace {

bool valid(const Sheet& sheet, int index) {
  return index >= 0 && index < static_cast<int>(sheet.pages.size());
}

HWND current_page(const Sheet& sheet) {
  return valid(sheet, sheet.current) ? sheet.pages[sheet.current].hwnd : nullptr;
}

// Page windows are made on first entry, so pages never visited have none and apply and cancel skip
// them; a new window is placed in the display area at once.
bool ensure_page_window(Sheet& sheet, int index) {
  SheetPage& page = sheet.pages[index];
  if (page.hwnd) return true;
  page.hwnd = create_page_window(sheet.frame, *page.page);
  if (!page.hwnd) return false;
  const RECT rect = page_rect(sheet);
  SetWindowPos(page.hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_FRAMECHANGED);
  return true;
}

void update_apply_button(const Sheet& sheet) {
  if (!sheet.apply_button) return;
  bool any_changed = false;
  // Apply is enabled while any page is marked changed, and disabled otherwise.
  for (const SheetPage& page : sheet.pages) any_changed = any_changed || page.changed;
  EnableWindow(sheet.apply_button, any_changed ? TRUE : FALSE);
}

}  // namespace

LRESULT notify_page(const Sheet& sheet, HWND page, UINT code, LPARAM param) {
  PSHNOTIFY notification{};
  notification.hdr.hwndFrom = sheet.frame;
  notification.hdr.idFrom = 0;
  notification.hdr.code = code;
  notification.lParam = param;
  // The page's dialog procedure answers through DWLP_MSGRESULT, which SendMessageW returns.
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

int index_of(const Sheet& sheet, HWND page) {
  for (std::size_t i = 0; i < sheet.pages.size(); ++i)
    if (page && sheet.pages[i].hwnd == page) return static_cast<int>(i);
  return -1;
}

int index_of(const Sheet& sheet, HPROPSHEETPAGE page) {
  for (std::size_t i = 0; i < sheet.pages.size(); ++i)
    if (page && sheet.pages[i].page.get() == page) return static_cast<int>(i);
  return -1;
}

bool leave_current(Sheet& sheet) {
  const HWND page = current_page(sheet);
  // FALSE from PSN_KILLACTIVE lets the page go; with no current page, leaving always succeeds.
  return !page || notify_page(sheet, page, PSN_KILLACTIVE, 0) == FALSE;
}

bool enter_page(Sheet& sheet, int index) {
  if (!valid(sheet, index) || !ensure_page_window(sheet, index)) return false;
  const HWND page = sheet.pages[index].hwnd;
  // Any nonzero answer to PSN_SETACTIVE refuses, leaving current and the shown page as they were.
  if (notify_page(sheet, page, PSN_SETACTIVE, 0) != 0) return false;
  const HWND previous = current_page(sheet);
  sheet.current = index;
  SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // The old page is hidden only once the new page accepts, so a refusal leaves the old one
  // showing.
  if (previous && previous != page) ShowWindow(previous, SW_HIDE);
  ShowWindow(page, SW_SHOW);
  return true;
}

bool change_page(Sheet& sheet, int index) {
  if (!valid(sheet, index)) return false;
  if (index == sheet.current) return true;
  if (!leave_current(sheet)) return false;
  if (enter_page(sheet, index)) return true;
  // The old page has already received PSN_KILLACTIVE here, but it stays current and the tab goes
  // back to it.
  SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
  return false;
}

bool apply(Sheet& sheet, bool closing) {
  if (!leave_current(sheet)) return false;
  for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
    if (!sheet.pages[i].hwnd) continue;
    const LRESULT result = notify_page(sheet, sheet.pages[i].hwnd, PSN_APPLY, closing ? TRUE : FALSE);
    // PSNRET_INVALID makes the refusing page current; PSNRET_INVALID_NOCHANGEPAGE keeps the page
    // shown. Either way later pages get no PSN_APPLY.
    if (result == PSNRET_INVALID) {
      if (static_cast<int>(i) != sheet.current) enter_page(sheet, static_cast<int>(i));
      return false;
    }
    if (result == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  sheet.applied = true;
  for (SheetPage& page : sheet.pages) page.changed = false;
  update_apply_button(sheet);
  // After Apply without closing, the current page, which was just sent PSN_KILLACTIVE, is made
  // active again.
  if (!closing && current_page(sheet)) notify_page(sheet, current_page(sheet), PSN_SETACTIVE, 0);
  return true;
}

bool cancel(Sheet& sheet) {
  const HWND page = current_page(sheet);
  // A nonzero PSN_QUERYCANCEL answer keeps the sheet open; only the current page is asked.
  if (page && notify_page(sheet, page, PSN_QUERYCANCEL, 0) != FALSE) return false;
  for (const SheetPage& made : sheet.pages)
    if (made.hwnd) notify_page(sheet, made.hwnd, PSN_RESET, FALSE);
  return true;
}

void mark_changed(Sheet& sheet, HWND page, bool changed) {
  const int index = index_of(sheet, page);
  if (index < 0) return;
  sheet.pages[index].changed = changed;
  update_apply_button(sheet);
}

}  // namespace vwin::comctl

namespace vwin::comctl {

void remove_page(Sheet& sheet, int index) {
  if (!valid(sheet, index)) return;
  const bool was_current = index == sheet.current;
  // Moved out first: the entry leaves the vector and the tab before its window is destroyed, and
  // the _PSP is released when removed goes out of scope.
  SheetPage removed = std::move(sheet.pages[index]);
  sheet.pages.erase(sheet.pages.begin() + index);
  SendMessageW(sheet.tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  // Indexes after the removed page shift down: with current 3, removing page 1 makes it 2.
  if (sheet.current > index) --sheet.current;
  if (was_current) sheet.current = -1;
  if (removed.hwnd) DestroyWindow(removed.hwnd);
  // When the current page went, the page now at its index (the next one) is entered, or the new
  // last page: removing page 3 of 4 enters page 2. Otherwise the tab's selection is set to the
  // sheet's current page.
  if (was_current && !sheet.pages.empty())
    enter_page(sheet, std::min(index, static_cast<int>(sheet.pages.size()) - 1));
  else
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
  update_apply_button(sheet);
}

void cancel_to_close(Sheet& sheet) {
  if (HWND cancel_button = GetDlgItem(sheet.frame, IDCANCEL)) EnableWindow(cancel_button, FALSE);
  if (HWND ok_button = GetDlgItem(sheet.frame, IDOK)) SetWindowTextW(ok_button, u"Close");
}

}  // namespace vwin::comctl
