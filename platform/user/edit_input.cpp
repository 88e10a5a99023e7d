// What a person does to an edit: characters typed (ES_NUMBER refuses non-digits with a beep, the text
// limit refuses characters past it with EN_MAXTEXT), Backspace and Delete, caret movement with and
// without Shift, the clipboard keys, and the mouse selecting text.
#include "user/edit_input.h"

#include <algorithm>

#include "base/wstr.h"
#include "user/control.h"
#include "user/messages.h"

namespace vwin::user {
namespace {

// The text that cut, copy and paste share, kept in a function-local static that is created on
// first use and lives for the whole process.
std::u16string& clipboard() {
  static std::u16string text;
  return text;
}

// GetKeyState sets the high bit while the key is down, as of the message being handled.
bool key_down(int vk) {
  return GetKeyState(vk) & 0x8000;
}

// Refuses an insertion only in a single-line edit without ES_AUTOHSCROLL. It builds the text as it
// would be after replacing the selection and compares its pixel width with the client width less
// both margins. Example: a 100 px client with margins 2 and 2 leaves 96 px, so a 97 px candidate
// is too wide.
bool too_wide(HWND hwnd, EditState& state, std::u16string_view insert) {
  const DWORD style = control_style(hwnd);
  if (style & (ES_MULTILINE | ES_AUTOHSCROLL)) return false;
  std::u16string candidate = state.text;
  candidate.replace(selection_start(state), selection_end(state) - selection_start(state), insert);
  RECT client{};
  GetClientRect(hwnd, &client);
  return text_width(hwnd, state, candidate) > client.right - state.left_margin - state.right_margin;
}

// Read-only edits take no insertion. The width check comes first and the text limit is applied
// inside replace_selection; either one sends EN_MAXTEXT, and only a real change runs text_changed.
void insert_text(HWND hwnd, EditState& state, std::u16string_view insert) {
  if (control_style(hwnd) & ES_READONLY) return;
  if (too_wide(hwnd, state, insert)) {
    notify_parent(hwnd, EN_MAXTEXT);
    return;
  }
  const Replacement result = replace_selection(state, insert, true);
  if (result.limited) notify_parent(hwnd, EN_MAXTEXT);
  if (result.changed) text_changed(hwnd, state);
}

// Deletes the selection, or the character (a CR LF pair counts as one) before or after the caret.
void delete_around(HWND hwnd, EditState& state, bool forward) {
  if (control_style(hwnd) & ES_READONLY) return;
  // With no selection, this first selects the single character to remove, then the shared path
  // below deletes the selection. Example: text "a\r\nb" with the caret at 3, going backward: from
  // is at least 2 and text[1..3) is CR LF, so from becomes 1 and both characters go.
  if (state.anchor == state.caret) {
    const std::u16string& text = state.text;
    std::size_t from = state.caret, to = state.caret;
    if (forward && to < text.size()) to += (text.compare(to, 2, u"\r\n") == 0) ? 2 : 1;
    if (!forward && from > 0) from -= (from >= 2 && text.compare(from - 2, 2, u"\r\n") == 0) ? 2 : 1;
    // At the start of the text going backward, or at its end going forward, there is nothing to
    // delete.
    if (from == to) return;
    set_selection(state, from, to);
  }
  if (replace_selection(state, u"", true).changed) text_changed(hwnd, state);
}

void copy_selection(const EditState& state) {
  // Password edits and empty selections leave the shared text unchanged.
  if (state.password || state.anchor == state.caret) return;
  clipboard() = state.text.substr(selection_start(state), selection_end(state) - selection_start(state));
}

// ES_UPPERCASE sends every character through upcase. ES_LOWERCASE only folds A to Z by adding 32,
// so any other letter stays as typed.
std::u16string filtered(HWND hwnd, char16_t c) {
  const DWORD style = control_style(hwnd);
  if (style & ES_UPPERCASE) return std::u16string(1, upcase(c));
  if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') return std::u16string(1, static_cast<char16_t>(c + 32));
  return std::u16string(1, c);
}

void move_caret(HWND hwnd, EditState& state, std::size_t position) {
  // With Shift held, the anchor stays and the selection grows. Without Shift, anchor and caret
  // meet at the new position.
  const std::size_t anchor = key_down(VK_SHIFT) ? state.anchor : position;
  set_selection(state, anchor, position);
  selection_moved(hwnd, state);
}

// Single-line edits treat Up and Down like Left and Right. Multi-line edits aim at the vertical
// middle of the line above or below the caret and take the nearest position there. Moving above
// the top visible line first scrolls first_line up by one so that position_at can reach that line.
std::size_t vertical_target(HWND hwnd, EditState& state, int lines) {
  if (!(control_style(hwnd) & ES_MULTILINE))
    return lines < 0 ? (state.caret ? state.caret - 1 : 0) : std::min(state.caret + 1, state.text.size());
  POINT point = position_point(hwnd, state, state.caret);
  point.y += lines * line_height(state) + line_height(state) / 2;
  if (point.y < 0 && state.first_line > 0) {
    --state.first_line;
    point.y += line_height(state);
  }
  return position_at(hwnd, state, point);
}

// Uses the caret's laid-out line, which may be a wrapped piece of a hard line, and returns its
// start or its end before the line break.
std::size_t line_edge(HWND hwnd, EditState& state, bool end) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const auto lines = layout_lines(hwnd, state, client.right);
  const EditLine& line = lines[line_of(lines, state.caret)];
  return end ? line.start + line.length : line.start;
}

// Keys a multi-line edit in a dialog turns into dialog actions when it has no ES_WANTRETURN.
bool dialog_key(HWND hwnd, EditState& state, WPARAM key) {
  const DWORD style = control_style(hwnd);
  // Only multi-line edits in dialog mode act on these keys; in every other case the key is left
  // alone.
  if (!(style & ES_MULTILINE) || !state.dialog_mode) return false;
  const HWND parent = control_parent(hwnd);
  if (key == VK_RETURN && !(style & ES_WANTRETURN)) {
    // DM_GETDEFID puts DC_HASDEFID in its high word when there is a default button. The edit then
    // sends the parent the same WM_COMMAND that a click on that button sends.
    const LRESULT default_id = send_message(parent, DM_GETDEFID, 0, 0);
    if (HIWORD(default_id) == DC_HASDEFID)
      send_message(parent, WM_COMMAND, MAKEWPARAM(LOWORD(default_id), BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(parent, LOWORD(default_id))));
    // Enter counts as handled even when there is no default button.
    return true;
  }
  if (key == VK_ESCAPE) {
    PostMessageW(parent, WM_CLOSE, 0, 0);
    return true;
  }
  if (key == VK_TAB) {
    send_message(parent, WM_NEXTDLGCTL, key_down(VK_SHIFT) ? 1 : 0, 0);
    return true;
  }
  return false;
}

}  // namespace

// Scrolling comes first so that the scroll bar and the repaint use the new first_line and
// x_offset. EN_UPDATE is sent before the repaint is requested and EN_CHANGE after it.
void text_changed(HWND hwnd, EditState& state) {
  scroll_to_caret(hwnd, state);
  update_edit_scroll_bar(hwnd, state);
  notify_parent(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, EN_CHANGE);
}

void selection_moved(HWND hwnd, EditState& state) {
  scroll_to_caret(hwnd, state);
  update_edit_scroll_bar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Applies only to multi-line edits with WS_VSCROLL. The range is 0 to line count minus 1, the page
// is the number of whole lines that fit (at least 1), and the position is first_line. Example: 10
// lines in a 160 px client with 16 px lines gives range 0 to 9 and page 10. SIF_DISABLENOSCROLL
// keeps the bar shown but disabled when all lines fit.
void update_edit_scroll_bar(HWND hwnd, EditState& state) {
  const DWORD style = control_style(hwnd);
  if (!(style & ES_MULTILINE) || !(style & WS_VSCROLL)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const auto count = static_cast<int>(layout_lines(hwnd, state, client.right).size());
  const int page = std::max(1, static_cast<int>(client.bottom) / std::max(1, line_height(state)));
  SCROLLINFO info{sizeof(info),
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  0,
                  count - 1,
                  static_cast<UINT>(page),
                  static_cast<int>(state.first_line),
                  0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void edit_cut(HWND hwnd, EditState& state) {
  copy_selection(state);
  if (state.anchor != state.caret) delete_around(hwnd, state, true);
}

void edit_copy(const EditState& state) {
  copy_selection(state);
}

void edit_paste(HWND hwnd, EditState& state) {
  std::u16string text = clipboard();
  // Single-line edits keep only the text before the first CR or LF. When there is neither,
  // find_first_of returns npos and substr keeps the whole text.
  if (!(control_style(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of(u"\r\n"));
  insert_text(hwnd, state, text);
}

bool clipboard_has_text() {
  return !clipboard().empty();
}

void edit_clear(HWND hwnd, EditState& state) {
  // Unlike the Delete key, this removes nothing when there is no selection.
  if (state.anchor != state.caret) delete_around(hwnd, state, true);
}

LRESULT edit_char(HWND hwnd, EditState& state, WPARAM wparam) {
  const auto c = static_cast<char16_t>(wparam);
  const DWORD style = control_style(hwnd);
  const bool multi = style & ES_MULTILINE;
  // Control characters are handled before the printable path below.
  switch (c) {
    case 0x08:
      delete_around(hwnd, state, false);
      return 0;
    case 0x03:
      edit_copy(state);
      return 0;
    case 0x16:
      edit_paste(hwnd, state);
      return 0;
    case 0x18:
      edit_cut(hwnd, state);
      return 0;
    case 0x1A:
      // text_changed runs even when undo had nothing to restore.
      undo(state);
      text_changed(hwnd, state);
      return 0;
    case u'\r':
    case u'\n':
      // In a multi-line edit, LF always inserts CR LF. CR does so only with ES_WANTRETURN or
      // outside dialog mode; otherwise dialog_key acts on Enter. Single-line edits drop both.
      if (multi && (c == u'\n' || (style & ES_WANTRETURN) || !state.dialog_mode)) insert_text(hwnd, state, u"\r\n");
      return 0;
    case u'\t':
      if (multi && !state.dialog_mode) insert_text(hwnd, state, u"\t");
      return 0;
    default:
      break;
  }
  // Any other control character, and any character typed into a read-only edit, is dropped.
  if (c < 0x20 || (style & ES_READONLY)) return 0;
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) {
    MessageBeep(MB_OK);
    return 0;
  }
  insert_text(hwnd, state, filtered(hwnd, c));
  return 0;
}

LRESULT edit_key(HWND hwnd, EditState& state, WPARAM key) {
  const bool control = key_down(VK_CONTROL);
  switch (key) {
    case VK_LEFT:
      move_caret(hwnd, state, control ? previous_word(state.text, state.caret) : (state.caret ? state.caret - 1 : 0));
      return 0;
    case VK_RIGHT:
      move_caret(hwnd, state,
                 control ? next_word(state.text, state.caret) : std::min(state.caret + 1, state.text.size()));
      return 0;
    case VK_UP:
    case VK_DOWN:
      move_caret(hwnd, state, vertical_target(hwnd, state, key == VK_UP ? -1 : 1));
      return 0;
    case VK_HOME:
      move_caret(hwnd, state, control ? 0 : line_edge(hwnd, state, false));
      return 0;
    case VK_END:
      move_caret(hwnd, state, control ? state.text.size() : line_edge(hwnd, state, true));
      return 0;
    // Shift+Delete cuts. Plain Delete removes the selection or the next character.
    case VK_DELETE:
      if (key_down(VK_SHIFT))
        edit_cut(hwnd, state);
      else
        delete_around(hwnd, state, true);
      return 0;
    // Ctrl+Insert copies and Shift+Insert pastes. With both held, both happen, copy first.
    case VK_INSERT:
      if (control) edit_copy(state);
      if (key_down(VK_SHIFT)) edit_paste(hwnd, state);
      return 0;
    default:
      // Any other key is offered to dialog_key; its result is ignored and 0 is returned.
      dialog_key(hwnd, state, key);
      return 0;
  }
}

LRESULT edit_mouse(HWND hwnd, EditState& state, UINT message, LPARAM lparam) {
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const std::size_t position = position_at(hwnd, state, point);
      // Shift+click extends the selection from the existing anchor. Mouse capture keeps
      // WM_MOUSEMOVE and WM_LBUTTONUP arriving while the button is held outside the edit.
      set_selection(state, key_down(VK_SHIFT) ? state.anchor : position, position);
      state.tracking = true;
      SetCapture(hwnd);
      selection_moved(hwnd, state);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state.tracking) {
        // The anchor stays where the button went down and the caret follows the mouse.
        set_selection(state, state.anchor, position_at(hwnd, state, point));
        selection_moved(hwnd, state);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state.tracking) {
        state.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    // Any other message selects the word at the point. The start is searched back from one past
    // the point, so a point on a word's first character still picks that word. The end comes from
    // next_word, which also takes in the blanks after the word.
    default: {
      const std::size_t position = position_at(hwnd, state, point);
      set_selection(state, previous_word(state.text, std::min(position + 1, state.text.size())),
                    next_word(state.text, position));
      selection_moved(hwnd, state);
      return 0;
    }
  }
}

}  // namespace vwin::user
