// Common control wrappers. The common controls take UTF-16 text; the wrappers convert the program's
// ANSI text.
#include "afxcmn.h"
#include "classlib/internal.h"

using vwin::classlib::narrow;
using vwin::classlib::wide;

namespace {

// Text longer than this is cut by the control to fit the buffer.
constexpr int kItemTextCapacity = 1024;
// The state image index sits in bits 12 and up of an item's state.
constexpr UINT kCheckedImage = 2;  // state image 1: unchecked, 2: checked

}  // namespace

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
  // pszText points into this string, so it must stay alive across the SendMessageW that reads it.
  std::u16string text = wide(heading);
  LVCOLUMNW info{};
  // A negative width leaves out LVCF_WIDTH, so the control chooses the column width.
  info.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
  info.fmt = format;
  info.cx = width;
  info.pszText = text.data();
  return static_cast<int>(
      ::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const std::string& text) {
  std::u16string label = wide(text);
  LVITEMW info{};
  info.mask = LVIF_TEXT;
  info.iItem = item;
  info.pszText = label.data();
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemText(int item, int sub_item, const std::string& text) {
  std::u16string label = wide(text);
  LVITEMW info{};
  // The item index travels in wParam; the structure supplies only the sub-item and the text.
  info.iSubItem = sub_item;
  info.pszText = label.data();
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

std::string CListCtrl::GetItemText(int item, int sub_item) const {
  std::u16string buffer(kItemTextCapacity, u'\0');
  LVITEMW info{};
  info.iSubItem = sub_item;
  info.pszText = buffer.data();
  info.cchTextMax = kItemTextCapacity;
  const auto length =
      ::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info));
  // The returned count sizes the string and a negative result clamps to empty. Example: a 3-unit
  // text leaves three units, which are then narrowed to ANSI.
  buffer.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
  return narrow(buffer);
}

BOOL CListCtrl::GetCheck(int item) const {
  const auto state = static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK));
  // Shifting by 12 gives the state image index. Only 2 reads as checked, so 1 and 0 (no state
  // image) both read as unchecked.
  return (state >> 12) == kCheckedImage ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
  LVITEMW info{};
  info.stateMask = LVIS_STATEIMAGEMASK;
  // Index 1 is the unchecked image; INDEXTOSTATEIMAGEMASK moves the index into bits 12 and up.
  info.state = INDEXTOSTATEIMAGEMASK(check ? kCheckedImage : 1);
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
  DWORD address = 0;
  // The count of filled fields is passed back, but the four bytes are split out of the address
  // whatever that count is.
  const int fields = GetAddress(address);
  f0 = static_cast<BYTE>(FIRST_IPADDRESS(address));
  f1 = static_cast<BYTE>(SECOND_IPADDRESS(address));
  f2 = static_cast<BYTE>(THIRD_IPADDRESS(address));
  f3 = static_cast<BYTE>(FOURTH_IPADDRESS(address));
  return fields;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  parent_ = parent;
  const HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                                     parent ? parent->m_hWnd : nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
  // Success needs both the created window and attaching it to this object.
  return tip && SubclassWindow(tip) ? TRUE : FALSE;
}

// The tool is the window itself (its whole area); the owner relays the mouse messages.
BOOL CToolTipCtrl::AddTool(CWnd* tool, const std::string& text) {
  if (!tool) return FALSE;
  std::u16string label = wide(text);
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_IDISHWND;
  // The window that gets the tool's notifications: the parent given to Create, or else the tool's
  // own parent.
  info.hwnd = parent_ ? parent_->m_hWnd : ::GetParent(tool->m_hWnd);
  // With TTF_IDISHWND, uId carries the tool's window handle instead of a numeric id.
  info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  info.lpszText = label.data();
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}
