// PropertySheet: a modal frame dialog holding the pages, and the messages a sheet answers (PSM_*).
#include "comctl/property_sheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "comctl/common.h"
#include "errhandlingapi.h"
#include "winerror.h"

namespace vwin::comctl {
namespace {

// The Sheet pointer is stored at WM_INITDIALOG; before that, and after a modeless sheet is freed,
// this is null.
Sheet* sheet_of(HWND frame) {
  return reinterpret_cast<Sheet*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
}

// The frame's template: a captioned modal dialog without items, sized when the pages are known.
std::vector<WORD> frame_template() {
  // The DLGTEMPLATE words, with zero items, position and size, are followed by three zero words
  // for menu, class and caption; layout_sheet sizes the frame later.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  DLGTEMPLATE header{};
  header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;
  header.dwExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  std::memcpy(words.data(), &header, sizeof(header));
  return words;  // then no menu, the dialog class and an empty caption
}

std::u16string caption(const PROPSHEETHEADERW& header) {
  std::u16string text;
  if (header.pszCaption && IS_INTRESOURCE(header.pszCaption)) {
    WCHAR buffer[256]{};
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(header.pszCaption));
    text.assign(buffer, static_cast<std::size_t>(LoadStringW(header.hInstance, id, buffer, 256)));
  } else if (header.pszCaption) {
    text = header.pszCaption;
  }
  // PSH_PROPTITLE appends a suffix: a caption of "Mouse" becomes "Mouse Properties".
  return (header.dwFlags & PSH_PROPTITLE) ? text + u" Properties" : text;
}

// Used for PSM_ADDPAGE once the tab control exists, so the tab is added at once; a null handle is
// refused.
bool add_page(Sheet& sheet, HPROPSHEETPAGE page) {
  if (!page) return false;
  sheet.pages.push_back(SheetPage{PagePtr(page), nullptr, false});
  add_tab(sheet, sheet.pages.size() - 1);
  return true;
}

void initialise(HWND frame, Sheet& sheet) {
  sheet.frame = frame;
  // Stored first so that messages the frame receives during the steps below, such as a page's
  // PSM_CHANGED, reach sheet_message.
  SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sheet));
  SetWindowTextW(frame, caption(*sheet.header).c_str());
  create_frame_controls(sheet);
  // Pages taken before the dialog existed get their tabs only now, in order.
  for (std::size_t i = 0; i < sheet.pages.size(); ++i) add_tab(sheet, i);
  layout_sheet(sheet);
  const auto start = static_cast<int>(sheet.header->nStartPage);
  // A start page past the end falls back to page 0; if that page cannot be entered, or there are
  // no pages, the tab shows no selection.
  if (!enter_page(sheet, start < static_cast<int>(sheet.pages.size()) ? start : 0))
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if ((sheet.header->dwFlags & PSH_USECALLBACK) && sheet.header->pfnCallback)
    sheet.header->pfnCallback(frame, PSCB_INITIALIZED, 0);
}

void press(Sheet& sheet, WPARAM button) {
  // Indexed by the PSBTN_ value: 3 to 6 map to OK, Apply, Cancel and Help, and 0 to 2 have no
  // button here and are ignored.
  const int ids[] = {-1, -1, -1, IDOK, IDC_APPLYNOW, IDCANCEL, IDHELP};
  if (button >= sizeof(ids) / sizeof(ids[0]) || ids[button] < 0) return;
  if (HWND hwnd = GetDlgItem(sheet.frame, ids[button]); hwnd && IsWindowEnabled(hwnd))
    SendMessageW(sheet.frame, WM_COMMAND, MAKEWPARAM(ids[button], BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT query_siblings(const Sheet& sheet, WPARAM wparam, LPARAM lparam) {
  // Pages never shown have no window and are skipped; the first nonzero answer stops the loop and
  // is returned.
  for (const SheetPage& page : sheet.pages)
    if (page.hwnd)
      if (const LRESULT answer = SendMessageW(page.hwnd, PSM_QUERYSIBLINGS, wparam, lparam)) return answer;
  return 0;
}

// A modal sheet ends its dialog; a modeless one is left for its program to destroy.
void end_sheet(Sheet& sheet, INT_PTR result) {
  if (sheet.modeless)
    sheet.ended = true;
  else
    EndDialog(sheet.frame, result);
}

// Escape and the close box come as IDCANCEL too; after PSM_CANCELTOCLOSE (Cancel disabled) they do nothing.
void on_command(Sheet& sheet, WORD id) {
  if (sheet.ended || (id == IDCANCEL && !IsWindowEnabled(GetDlgItem(sheet.frame, IDCANCEL)))) return;
  if (id == IDOK && apply(sheet, true)) end_sheet(sheet, 1);
  // Cancel after an earlier Apply still reports 1, since the applied changes remain.
  if (id == IDCANCEL && cancel(sheet)) end_sheet(sheet, sheet.applied ? 1 : 0);
  if (id == IDC_APPLYNOW) apply(sheet, false);
}

// WM_NOTIFY from the tab control: a change of page that the current page may refuse.
LRESULT on_tab_notify(Sheet& sheet, const NMHDR& header) {
  if (header.hwndFrom != sheet.tab) return 0;
  // TRUE to TCN_SELCHANGING keeps the current tab when the current page refuses PSN_KILLACTIVE.
  if (header.code == TCN_SELCHANGING) return leave_current(sheet) ? FALSE : TRUE;
  // A new page that refuses PSN_SETACTIVE puts the tab's selection back on the page still current.
  if (header.code == TCN_SELCHANGE && !enter_page(sheet, TabCtrl_GetCurSel(sheet.tab)))
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
  return 0;
}

INT_PTR answer(HWND frame, LRESULT result) {
  // A dialog procedure returns a message's result through DWLP_MSGRESULT, with TRUE to say it was
  // handled.
  SetWindowLongPtrW(frame, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR sheet_message(HWND frame, Sheet& sheet, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      on_command(sheet, LOWORD(wparam));
      return TRUE;
    case WM_NOTIFY:
      return answer(frame, on_tab_notify(sheet, *reinterpret_cast<const NMHDR*>(lparam)));
    case PSM_ADDPAGE: {
      const bool added = add_page(sheet, reinterpret_cast<HPROPSHEETPAGE>(lparam));
      // The frame is laid out again, since the new page's template may be larger.
      if (added) layout_sheet(sheet);
      return answer(frame, added);
    }
    case PSM_CHANGED:
      mark_changed(sheet, reinterpret_cast<HWND>(wparam), true);
      return TRUE;
    case PSM_UNCHANGED:
      mark_changed(sheet, reinterpret_cast<HWND>(wparam), false);
      return TRUE;
    case PSM_SETCURSEL: {
      const auto page = reinterpret_cast<HPROPSHEETPAGE>(lparam);
      // A page handle takes precedence; without one, wparam is the index.
      return answer(frame, change_page(sheet, page ? index_of(sheet, page) : static_cast<int>(wparam)));
    }
    case PSM_GETCURRENTPAGEHWND: {
      // After OK or Cancel a modeless sheet answers null, its sign that the program may destroy
      // it.
      const bool showing = !sheet.ended && sheet.current >= 0;
      return answer(frame, reinterpret_cast<LRESULT>(showing ? sheet.pages[sheet.current].hwnd : nullptr));
    }
    case PSM_REMOVEPAGE: {
      const auto page = reinterpret_cast<HPROPSHEETPAGE>(lparam);
      remove_page(sheet, page ? index_of(sheet, page) : static_cast<int>(wparam));
      return TRUE;
    }
    case PSM_CANCELTOCLOSE:
      cancel_to_close(sheet);
      return TRUE;
    case PSM_ISDIALOGMESSAGE:
      return answer(frame, IsDialogMessageW(frame, reinterpret_cast<LPMSG>(lparam)));
    case PSM_QUERYSIBLINGS:
      return answer(frame, query_siblings(sheet, wparam, lparam));
    case PSM_PRESSBUTTON:
      press(sheet, wparam);
      return TRUE;
    case PSM_APPLY:
      return answer(frame, apply(sheet, false));
    case PSM_GETTABCONTROL:
      return answer(frame, reinterpret_cast<LRESULT>(sheet.tab));
    case PSM_SETTITLEW: {
      PROPSHEETHEADERW titled = *sheet.header;
      // Only the PSH_PROPTITLE bit of wparam is kept, and the caption is resolved against the
      // header's instance like the first one.
      titled.dwFlags = static_cast<DWORD>(wparam) & PSH_PROPTITLE;
      titled.pszCaption = reinterpret_cast<LPCWSTR>(lparam);
      SetWindowTextW(frame, caption(titled).c_str());
      return TRUE;
    }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK sheet_proc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    initialise(frame, *reinterpret_cast<Sheet*>(lparam));
    // FALSE tells the dialog manager not to set the focus itself.
    return FALSE;
  }
  Sheet* sheet = sheet_of(frame);
  // Only a modeless sheet is freed here; a modal one belongs to PropertySheetW. Clearing the user
  // data first makes later messages see no sheet.
  if (sheet && message == WM_NCDESTROY && sheet->modeless) {
    SetWindowLongPtrW(frame, GWLP_USERDATA, 0);
    delete sheet;
    return FALSE;
  }
  return sheet ? sheet_message(frame, *sheet, message, wparam, lparam) : FALSE;
}

// The pages of the header, taken over by the sheet (records are made into pages first).
bool take_pages(const PROPSHEETHEADERW& header, Sheet& sheet) {
  for (UINT i = 0; i < header.nPages; ++i) {
    HPROPSHEETPAGE page = nullptr;
    if (header.dwFlags & PSH_PROPSHEETPAGE) {
      const auto* records = reinterpret_cast<const BYTE*>(header.ppsp);
      // Records lie one after another, spaced by the first record's dwSize: with dwSize 100,
      // record 2 starts 200 bytes in.
      const auto* record = reinterpret_cast<LPCPROPSHEETPAGEW>(records + std::size_t{i} * header.ppsp->dwSize);
      page = CreatePropertySheetPageW(record);
    } else {
      page = header.phpage[i];
    }
    // On failure, pages already taken are destroyed with the sheet.
    if (!page) return false;
    sheet.pages.push_back(SheetPage{PagePtr(page), nullptr, false});
  }
  return true;
}

}  // namespace
}  // namespace vwin::comctl

namespace vwin::comctl {
namespace {

// A modeless sheet: its state lives with its window (freed at WM_NCDESTROY); the window is returned.
INT_PTR create_modeless(const PROPSHEETHEADERW& header, std::unique_ptr<Sheet> sheet) {
  // At most sizeof(PROPSHEETHEADERW) bytes are copied, and a smaller header leaves the rest zero;
  // header then points at the copy.
  std::memcpy(&sheet->header_copy, &header, std::min<std::size_t>(header.dwSize, sizeof(PROPSHEETHEADERW)));
  sheet->header = &sheet->header_copy;
  sheet->modeless = true;
  const std::vector<WORD> frame = frame_template();
  const HWND window = CreateDialogIndirectParamW(header.hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(frame.data()),
                                                 header.hwndParent, sheet_proc, reinterpret_cast<LPARAM>(sheet.get()));
  // On failure the unique_ptr still frees the sheet; on success the window owns it until
  // WM_NCDESTROY.
  if (!window) return -1;
  sheet.release();
  ShowWindow(window, SW_SHOW);
  return reinterpret_cast<INT_PTR>(window);
}

}  // namespace
}  // namespace vwin::comctl

extern "C" INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  using namespace vwin::comctl;
  if (!lppsph || lppsph->dwSize < offsetof(PROPSHEETHEADERW, hbmWatermark) ||
      (lppsph->nPages && (!lppsph->ppsp && !lppsph->phpage))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto sheet = std::make_unique<Sheet>();
  // A modal sheet reads the caller's header directly, which stays alive during the modal loop.
  sheet->header = lppsph;
  if (!take_pages(*lppsph, *sheet)) return -1;
  if (lppsph->dwFlags & PSH_MODELESS) return create_modeless(*lppsph, std::move(sheet));
  const std::vector<WORD> frame = frame_template();
  // The modal loop runs here; the sheet and its pages are freed when the unique_ptr leaves scope,
  // and the result is what end_sheet passed to EndDialog.
  return DialogBoxIndirectParamW(lppsph->hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(frame.data()), lppsph->hwndParent,
                                 sheet_proc, reinterpret_cast<LPARAM>(sheet.get()));
}
