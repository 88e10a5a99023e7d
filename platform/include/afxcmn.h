// Wrappers of the common controls the programs use: list view, progress bar, IP address field, tooltip.
#pragma once

#include <string>

#include "afxwin.h"
#include "commctrl.h"

// Each member sends the list-view message to the attached window through CWnd::SendMessage and
// narrows the LRESULT to the wrapper's return type.
class CListCtrl : public CWnd {
 public:
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // wParam 0 is the mask, which makes every extended style bit take its value from `style`; to add
  // one style, pass GetExtendedStyle() | the new bit. Returns the styles before the change.
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int item, const std::string& text);
  BOOL SetItemText(int item, int sub_item, const std::string& text);
  std::string GetItemText(int item, int sub_item) const;
  BOOL GetCheck(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
};

class CProgressCtrl : public CWnd {
 public:
  // Both limits are packed as 16-bit words of lParam, e.g. SetRange(0, 200) sends lParam
  // 0x00C80000; wider ranges need SetRange32, which passes the limits whole in wParam and lParam.
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  // SetPos, OffsetPos, SetStep and StepIt return the previous position or step; StepIt advances by
  // the amount last given to SetStep.
  int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CIPAddressCtrl : public CWnd {
 public:
  // MAKEIPADDRESS puts f0 in the high byte: 192, 168, 0, 1 gives 0xC0A80001, the same packing
  // GetAddress(DWORD&) writes back.
  void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) { SetAddress(MAKEIPADDRESS(f0, f1, f2, f3)); }
  void SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
  // The number of fields that are not blank; the fields' values (blank fields give 0).
  int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const;
  int GetAddress(DWORD& address) const {
    return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
  }
  void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
  BOOL IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
  void SetFieldFocus(WORD field) { SendMessage(IPM_SETFOCUS, field); }
};

// A tooltip for controls of a window. The window passes its messages through RelayEvent (from its
// PreTranslateMessage) so that the tooltip sees the mouse.
class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* tool, const std::string& text);
  void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
  // Returns the previous maximum; a tip wider than `width` pixels is broken into lines, and -1
  // lets it be any width.
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  // The MSG pointer travels in lParam and is read during the synchronous send, so a MSG on the
  // stack of PreTranslateMessage is enough.
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

 private:
  CWnd* parent_ = nullptr;
};
