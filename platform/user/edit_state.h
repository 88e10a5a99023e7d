// The state of an Edit control and the operations on its text: the selection (anchor and caret), the
// text limit, undo, the lines of a multi-line edit (hard breaks at CR LF, soft breaks by word wrap),
// positions in pixels, and painting.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "user/window.h"
#include "winuser.h"

namespace vwin::user {

constexpr std::size_t kDefaultEditLimit = 30000;

struct EditLine {
  std::size_t start = 0;
  std::size_t length = 0;  // without the line break
  std::size_t next = 0;    // where the next line starts
};

struct EditState : ControlState {
  std::u16string text;
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::size_t limit = kDefaultEditLimit;
  bool modified = false;
  bool focused = false;
  bool tracking = false;
  bool dialog_mode = false;  // asked WM_GETDLGCODE by a dialog: keys such as Enter have dialog meanings
  HFONT font = nullptr;
  int left_margin = 2;
  int right_margin = 2;
  WCHAR password = 0;
  int x_offset = 0;            // pixels scrolled to the left (single line)
  std::size_t first_line = 0;  // first visible line (multi-line)
  bool can_undo = false;
  std::u16string undo_text;
  std::size_t undo_anchor = 0;
  std::size_t undo_caret = 0;
  std::map<char16_t, int> widths;  // of the current font
};

std::size_t selection_start(const EditState& state);
std::size_t selection_end(const EditState& state);
void set_selection(EditState& state, std::size_t anchor, std::size_t caret);

struct Replacement {
  bool changed = false;
  bool limited = false;  // the text limit cut the insertion
};
// Replaces the selection with `insert` (cut to the limit), leaving the caret after it.
Replacement replace_selection(EditState& state, std::u16string_view insert, bool keep_undo);
void undo(EditState& state);

// Word boundaries for Ctrl+arrows and double clicks.
std::size_t previous_word(const std::u16string& text, std::size_t position);
std::size_t next_word(const std::u16string& text, std::size_t position);

// What the edit shows: the text, or password characters.
std::u16string shown_text(const EditState& state);
// Pixel width of a character of the shown text with the edit's font (measured once).
int char_width(HWND hwnd, EditState& state, char16_t c);
int text_width(HWND hwnd, EditState& state, std::u16string_view text);
int line_height(const EditState& state);
// The lines of the text for a client area of `width` pixels; one line for single-line edits.
std::vector<EditLine> layout_lines(HWND hwnd, EditState& state, int width);
std::size_t line_of(const std::vector<EditLine>& lines, std::size_t position);
// The text position nearest to a client point.
std::size_t position_at(HWND hwnd, EditState& state, POINT point);
// The client position of the caret (left of character `position`, top of its line).
POINT position_point(HWND hwnd, EditState& state, std::size_t position);
// Scrolls so that the caret is visible.
void scroll_to_caret(HWND hwnd, EditState& state);

void paint_edit(HWND hwnd, EditState& state, HDC hdc, const RECT& client);

}  // namespace vwin::user
