// The state of a property sheet: its frame dialog, tab control and buttons, and its pages in tab order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "prsht.h"

// A page made by CreatePropertySheetPage: a copy of the caller's record (which the page's dialog
// procedure receives in WM_INITDIALOG) and the strings it points to.
struct _PSP {
  std::vector<BYTE> record;
  std::u16string title;
  std::u16string template_name;
  _PSP() = default;
  _PSP(const _PSP&) = delete;
  _PSP& operator=(const _PSP&) = delete;
  ~_PSP();
  PROPSHEETPAGEW* page() { return reinterpret_cast<PROPSHEETPAGEW*>(record.data()); }
};

namespace vwin::comctl {

struct PageDeleter {
  void operator()(HPROPSHEETPAGE page) const { DestroyPropertySheetPage(page); }
};
using PagePtr = std::unique_ptr<_PSP, PageDeleter>;

struct SheetPage {
  PagePtr page;
  HWND hwnd = nullptr;
  bool changed = false;
};

struct Sheet {
  const PROPSHEETHEADERW* header = nullptr;
  PROPSHEETHEADERW header_copy{};  // a modeless sheet outlives the caller's header
  bool modeless = false;
  bool ended = false;  // a modeless sheet after OK or Cancel
  HWND frame = nullptr;
  HWND tab = nullptr;
  HWND apply_button = nullptr;
  std::vector<SheetPage> pages;
  int current = -1;
  bool applied = false;
  SIZE page_size{};  // pixels: the largest page template
};

// ---- pages (property_page.cpp) ----

// The tab title of a page: its own title with PSP_USETITLE, else its template's caption.
std::u16string page_title(_PSP& page);
// The size of the page's template in dialog units.
SIZE page_template_size(_PSP& page);
// Creates the page's dialog as a hidden child of the frame; nullptr when it cannot be made.
HWND create_page_window(HWND frame, _PSP& page);

// ---- the frame (property_sheet_layout.cpp) ----

void create_frame_controls(Sheet& sheet);
void add_tab(Sheet& sheet, std::size_t index);
// Sizes the frame to the largest page and places the tab control, the buttons and the pages.
void layout_sheet(Sheet& sheet);
RECT page_rect(const Sheet& sheet);

// ---- what the buttons and messages do (property_sheet_actions.cpp) ----

LRESULT notify_page(const Sheet& sheet, HWND page, UINT code, LPARAM param);
// PSN_KILLACTIVE to the current page: false when the page keeps the focus.
bool leave_current(Sheet& sheet);
// Shows page `index` after PSN_SETACTIVE: false when it cannot be made or refuses.
bool enter_page(Sheet& sheet, int index);
bool change_page(Sheet& sheet, int index);
// Apply (closing: OK): PSN_KILLACTIVE, then PSN_APPLY to every page made; false when one refuses.
bool apply(Sheet& sheet, bool closing);
// Cancel: PSN_QUERYCANCEL, then PSN_RESET to every page made; false when cancelling is refused.
bool cancel(Sheet& sheet);
void mark_changed(Sheet& sheet, HWND page, bool changed);
// Destroys page `index` and its tab; when it was the current page the next one (else the one before)
// becomes current.
void remove_page(Sheet& sheet, int index);
void cancel_to_close(Sheet& sheet);
int index_of(const Sheet& sheet, HWND page);
int index_of(const Sheet& sheet, HPROPSHEETPAGE page);

}  // namespace vwin::comctl
