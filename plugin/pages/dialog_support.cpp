/*
 * Thin wrappers over window, property-sheet and common-control messages that the pages use to
 * answer notifications, flag pending changes, and read or set buttons, edits, combo boxes and
 * trackbars by control id; none of them keeps state between calls.
 */
#include "pages/dialog_support.h"

#include <vector>

#include "commctrl.h"
#include "prsht.h"

INT_PTR Answer(HWND dialog, LONG_PTR result) {
  // The dialog manager hands the value in DWLP_MSGRESULT back to the sender only when the
  // procedure returns TRUE, so both steps are needed.
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}

void MarkChanged(HWND page) {
  PropSheet_Changed(GetParent(page), page);
}

void MarkUnchanged(HWND page) {
  PropSheet_UnChanged(GetParent(page), page);
}

void EnableControls(HWND dialog, std::span<const int> ids, bool enable) {
  for (int id : ids) EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void EnableControls(HWND dialog, std::initializer_list<int> ids, bool enable) {
  EnableControls(dialog, std::span<const int>(ids.begin(), ids.size()), enable);
}

bool IsChecked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetChecked(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

std::u16string DialogItemText(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  // One unit more than the reported length leaves room for the terminator; only the count actually
  // copied is kept, and a negative count gives an empty text.
  std::vector<WCHAR> text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, 0);
  const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

int SelectedIndex(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

std::u16string SelectedEntry(HWND dialog, int id) {
  return ComboEntryText(GetDlgItem(dialog, id), SelectedIndex(dialog, id));
}

std::u16string ComboEntryText(HWND combo, LRESULT index) {
  if (index < 0) return {};
  // CB_GETLBTEXTLEN gives CB_ERR for a bad index and leaves out the terminator, hence the extra
  // unit; the result is then cut at its first zero.
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

int SliderPosition(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

void SetSliderPosition(HWND dialog, int id, int position) {
  // TRUE as wParam makes the trackbar redraw at its new position.
  SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}
