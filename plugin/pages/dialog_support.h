// What every page and dialog of the plug-in shares, and the shape they all take.
//
// The shape of a page (Main, Water Mark, Operation, 1D Code, 2D Code, Utility, Download, Font, Version) and of
// a page's own dialog (the event dialog, the control font dialogs):
// - `<name>_page.h` says what the sheet needs of the page: its text section, the loading of its texts, its
//   title and its dialog procedure.
// - `<name>_page.cpp` is the dialog: the text table, the opening, the commands, the sheet's notifications
//   and the repaint, as short functions under the dialog procedure.
// - `<name>_page_model.h/.cpp`, only where the page has logic worth testing without its dialog (rules,
//   conversions between the record and shown values, lists read from files): no window calls there.
// - What a page keeps while it is open lives in its dialog's user slot (DWLP_USER), put there at
//   WM_INITDIALOG with KeepPageState (the sheet context from the page record, or a state the page owns and
//   frees at WM_DESTROY) and read with PageState. What a page keeps for the whole process stays in one
//   named function-local state, and only where the behaviour really is per process.
// - Notifications are answered with Answer; controls are read and set with the helpers below.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "windef.h"
#include "winuser.h"

// The answer to a notification: `result` as the dialog's message result, and TRUE (handled).
INT_PTR Answer(HWND dialog, LONG_PTR result);

// The page's state in the dialog's user slot.
template <typename State>
void KeepPageState(HWND dialog, State* state) {
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
}
template <typename State>
State* PageState(HWND dialog) {
  return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Tells the sheet the page has (or no longer has) changes to apply.
void MarkChanged(HWND page);
void MarkUnchanged(HWND page);

void EnableControls(HWND dialog, std::span<const int> ids, bool enable);
void EnableControls(HWND dialog, std::initializer_list<int> ids, bool enable);
bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);

std::u16string DialogItemText(HWND dialog, int id);
// The index of a combo box's selected entry (CB_ERR when none), its text (empty when none), and the text
// of any entry (empty for no entry).
int SelectedIndex(HWND dialog, int id);
std::u16string SelectedEntry(HWND dialog, int id);
std::u16string ComboEntryText(HWND combo, LRESULT index);

int SliderPosition(HWND dialog, int id);
void SetSliderPosition(HWND dialog, int id, int position);

// A text field of the record: what it holds (up to its first zero), and a text stored into it, at most N
// units and zero-filled after (`terminated` keeps the last unit for the terminator).
template <std::size_t N>
std::u16string_view StoredText(const WCHAR (&field)[N]) {
  return std::u16string_view(field, static_cast<std::size_t>(std::find(field, field + N, WCHAR{0}) - field));
}
template <std::size_t N>
void StoreText(WCHAR (&field)[N], std::u16string_view text, bool terminated = true) {
  const std::size_t count = std::min(text.size(), terminated ? N - 1 : N);
  std::fill(std::copy_n(text.begin(), count, field), field + N, WCHAR{0});
}
