// The frame of a property sheet: the tab control over the pages and the OK, Cancel and Apply buttons
// below it on the right, sized to the largest page.
#include <algorithm>

#include "comctl/common.h"
#include "comctl/property_sheet.h"
#include "winuser_gdi.h"

namespace vwin::comctl {
namespace {

// Layout sizes below are dialog units of the frame's font, turned into pixels by dialog_units.
constexpr int kTabControlId = 0x3020;
constexpr int kMarginDlu = 7;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kButtonGapDlu = 4;
// A sheet with no pages, or only small ones, gets a display area of at least this size.
constexpr SIZE kMinimumPageDlu{100, 50};

RECT dialog_units(HWND frame, int x, int y) {
  RECT rect{0, 0, x, y};
  MapDialogRect(frame, &rect);
  return rect;
}

HWND make_child(const Sheet& sheet, LPCWSTR class_name, LPCWSTR text, DWORD style, int id) {
  // Children start at zero size and are placed by layout_sheet; each takes the frame's font.
  HWND hwnd = CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, sheet.frame,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), sheet.header->hInstance, nullptr);
  SendMessageW(hwnd, WM_SETFONT, static_cast<WPARAM>(SendMessageW(sheet.frame, WM_GETFONT, 0, 0)), FALSE);
  return hwnd;
}

// The buttons, rightmost first: Apply (unless PSH_NOAPPLYNOW), Cancel, OK.
std::vector<HWND> buttons_right_to_left(const Sheet& sheet) {
  // The order sets the placement: layout_sheet steps leftward from the right edge, so OK ends
  // leftmost.
  std::vector<HWND> buttons;
  if (sheet.apply_button) buttons.push_back(sheet.apply_button);
  buttons.push_back(GetDlgItem(sheet.frame, IDCANCEL));
  buttons.push_back(GetDlgItem(sheet.frame, IDOK));
  return buttons;
}

SIZE largest_page(Sheet& sheet) {
  SIZE size = kMinimumPageDlu;
  for (SheetPage& page : sheet.pages) {
    // Template sizes are in dialog units and the maximum is taken per axis: templates of 212x114
    // and 150x200 give 212x200.
    const SIZE page_size = page_template_size(*page.page);
    size.cx = std::max(size.cx, page_size.cx);
    size.cy = std::max(size.cy, page_size.cy);
  }
  const RECT pixels = dialog_units(sheet.frame, size.cx, size.cy);
  return SIZE{pixels.right, pixels.bottom};
}

}  // namespace

void create_frame_controls(Sheet& sheet) {
  sheet.tab = make_child(sheet, WC_TABCONTROLW, u"", WS_CLIPSIBLINGS | WS_TABSTOP | TCS_MULTILINE, kTabControlId);
  make_child(sheet, u"Button", u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  make_child(sheet, u"Button", u"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
  if (!(sheet.header->dwFlags & PSH_NOAPPLYNOW)) {
    sheet.apply_button = make_child(sheet, u"Button", u"&Apply", WS_TABSTOP | BS_PUSHBUTTON, IDC_APPLYNOW);
    // Apply starts disabled until a page reports PSM_CHANGED.
    EnableWindow(sheet.apply_button, FALSE);
  }
  SendMessageW(sheet.frame, DM_SETDEFID, IDOK, 0);
}

void add_tab(Sheet& sheet, std::size_t index) {
  std::u16string title = page_title(*sheet.pages[index].page);
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = title.data();
  // The tab's lParam holds the page handle; the title is copied by TCM_INSERTITEMW.
  item.lParam = reinterpret_cast<LPARAM>(sheet.pages[index].page.get());
  SendMessageW(sheet.tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

RECT page_rect(const Sheet& sheet) {
  RECT tab{};
  GetWindowRect(sheet.tab, &tab);
  POINT corners[2] = {{tab.left, tab.top}, {tab.right, tab.bottom}};
  // The tab control's rect is turned from screen into frame client coordinates, then shrunk to its
  // display area, where pages go.
  ScreenToClient(sheet.frame, &corners[0]);
  ScreenToClient(sheet.frame, &corners[1]);
  tab = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  TabCtrl_AdjustRect(sheet.tab, FALSE, &tab);
  return tab;
}

void layout_sheet(Sheet& sheet) {
  sheet.page_size = largest_page(sheet);
  const RECT margin = dialog_units(sheet.frame, kMarginDlu, kMarginDlu);
  const RECT button = dialog_units(sheet.frame, kButtonWidthDlu, kButtonHeightDlu);
  const RECT gap = dialog_units(sheet.frame, kButtonGapDlu, kButtonGapDlu);
  // The tabs' rows depend on the control's width: it is sized once for its width, then for its rows.
  RECT tab{};
  for (int pass = 0; pass < 2; ++pass) {
    tab = RECT{0, 0, sheet.page_size.cx, sheet.page_size.cy};
    // TRUE grows the page-sized display rect to the whole control; the offset puts the control's
    // top-left at the margin.
    TabCtrl_AdjustRect(sheet.tab, TRUE, &tab);
    OffsetRect(&tab, margin.right - tab.left, margin.bottom - tab.top);
    // HWND_BOTTOM keeps the control under the pages, which are placed at HWND_TOP.
    SetWindowPos(sheet.tab, HWND_BOTTOM, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top, 0);
  }

  // The client holds the control plus a right margin, then a margin, the button row and a bottom
  // margin.
  RECT client{0, 0, tab.right + margin.right, tab.bottom + 2 * margin.bottom + button.bottom};
  int x = client.right - margin.right;
  for (HWND hwnd : buttons_right_to_left(sheet)) {
    x -= button.right;
    // Each button is placed one width left of x and the gap is skipped; with Apply, Cancel sits
    // one button and one gap left of it.
    SetWindowPos(hwnd, nullptr, x, tab.bottom + margin.bottom, button.right, button.bottom, SWP_NOZORDER);
    x -= gap.right;
  }
  const auto style = static_cast<DWORD>(GetWindowLongW(sheet.frame, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(sheet.frame, GWL_EXSTYLE));
  // Turns the client size into a window size for the frame's styles; SWP_NOMOVE keeps the frame
  // where it is.
  AdjustWindowRectEx(&client, style, FALSE, ex_style);
  SetWindowPos(sheet.frame, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOMOVE | SWP_NOZORDER);

  const RECT pages = page_rect(sheet);
  // Pages already made are refit to the new display area; pages made later are placed by
  // ensure_page_window.
  for (const SheetPage& page : sheet.pages)
    if (page.hwnd)
      SetWindowPos(page.hwnd, HWND_TOP, pages.left, pages.top, pages.right - pages.left, pages.bottom - pages.top,
                   SWP_FRAMECHANGED);
}

}  // namespace vwin::comctl
