// Wrappers of the standard controls: the control's messages as member functions. Attach them to a
// dialog's controls with DDX_Control (or SubclassDlgItem); derive from them for controls with their own
// behaviour.
#pragma once

#include <string>

#include "afxwin_wnd.h"

// The button wrappers pass their arguments straight through as wParam and lParam; GetCheck returns
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  // The style goes in wParam and the redraw flag in lParam; with FALSE the button is not repainted
  // until it is next invalidated.
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CEdit : public CWnd {
 public:
  void SetSel(int start, int end, BOOL no_scroll = FALSE);
  void GetSel(int& start, int& end) const;
  // The text goes by pointer and only has to live until SendMessage returns, after the control has
  // copied it; can_undo in wParam makes the replacement undoable.
  void ReplaceSel(const std::string& text, BOOL can_undo = FALSE) {
    SendMessage(EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // A limit of 0 sets the platform's largest allowed length rather than zero characters.
  void LimitText(int limit = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit)); }
  BOOL SetReadOnly(BOOL read_only = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, read_only)); }
  // An empty edit control still reports one line.
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};

class CStatic : public CWnd {
 public:
  // Returns the image the control showed before; the control shows a bitmap only with the
  // SS_BITMAP style.
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
  HICON SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
  }
};

// Indexes are zero-based; the messages return CB_ERR (-1) when there is no such item, e.g.
// GetCurSel on a box with nothing selected.
class CComboBox : public CWnd {
 public:
  // In a CBS_SORT box the returned index is where the item was sorted to, not GetCount() - 1;
  // InsertString puts it at `index` without sorting, -1 meaning the end.
  int AddString(const std::string& text) { return msg_text(CB_ADDSTRING, 0, text); }
  int InsertString(int index, const std::string& text) { return msg_text(CB_INSERTSTRING, index, text); }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // SetCurSel(-1) clears the selection and returns CB_ERR, so that result is not a failure.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetLBTextLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
  }
  // The item's text; empty (and CB_ERR returned) when there is no such item.
  int GetLBText(int index, std::string& text) const;
  // FindString matches a case-insensitive prefix, FindStringExact the whole text; both begin after
  // `start` (-1: from the top) and wrap round to it.
  int FindString(int start, const std::string& text) const { return msg_text(CB_FINDSTRING, start, text); }
  int FindStringExact(int start, const std::string& text) const { return msg_text(CB_FINDSTRINGEXACT, start, text); }
  int SelectString(int start, const std::string& text) { return msg_text(CB_SELECTSTRING, start, text); }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }

 private:
  // The string's buffer is handed over in lParam and lives until this synchronous SendMessage
  // returns, which is all the control needs; every text message of the class goes through here.
  int msg_text(UINT message, int index, const std::string& text) const {
    return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
  }
};

// Same conventions as CComboBox, with LB_ERR in place of CB_ERR.
class CListBox : public CWnd {
 public:
  int AddString(const std::string& text) { return msg_text(LB_ADDSTRING, 0, text); }
  int InsertString(int index, const std::string& text) { return msg_text(LB_INSERTSTRING, index, text); }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  int GetText(int index, std::string& text) const;
  int FindStringExact(int start, const std::string& text) const { return msg_text(LB_FINDSTRINGEXACT, start, text); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  // The extent is the scrollable width in pixels; the list scrolls horizontally only when it has
  // the WS_HSCROLL style and the extent exceeds its width.
  int GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }
  void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }

 private:
  // As in CComboBox, the buffer only has to outlive the synchronous call.
  int msg_text(UINT message, int index, const std::string& text) const {
    return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
  }
};
