// The Edit class: single-line and multi-line text, read-only, password and number edits, the text limit,
// the selection and the EM_ messages. Programmatic changes (WM_SETTEXT on a single-line edit,
// EM_REPLACESEL) notify the parent with EN_UPDATE and EN_CHANGE as typing does.
#include <algorithm>

#include "base/wstr.h"
#include "user/control.h"
#include "user/def_window_proc.h"
#include "user/edit_input.h"
#include "user/system_classes.h"

namespace vwin::user {
namespace {

// Lines are laid out again on every call from the current text and client width, so the results
// change with the width and each line message pays for a layout.
std::vector<EditLine> lines_of(HWND hwnd, EditState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return layout_lines(hwnd, state, client.right);
}

// WS_BORDER is replaced by WS_EX_CLIENTEDGE. The local style is cleared too, so the tests below
// see the new style.
LRESULT on_nc_create(HWND hwnd, EditState& state, const CREATESTRUCTW* cs) {
  DWORD style = control_style(hwnd);
  if (style & WS_BORDER) {
    set_control_style(hwnd, style & ~WS_BORDER);
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    style &= ~WS_BORDER;
  }
  // Password edits start with '*' as the mask. Multi-line edits get the largest limit; single-line
  // edits keep whatever limit the state already holds.
  if (style & ES_PASSWORD) state.password = u'*';
  if (style & ES_MULTILINE) state.limit = 0xFFFFFFFF;
  // Creation text whose first unit is 0xFFFF, an ordinal, is ignored and leaves the text empty.
  if (cs && cs->lpszName && cs->lpszName[0] != 0xFFFF) state.text = std::u16string(wview(cs->lpszName));
  return TRUE;
}

// Resets the selection, the modified flag, undo and scrolling. Only single-line edits go through
// text_changed; multi-line edits just refresh the scroll bar and repaint.
LRESULT on_set_text(HWND hwnd, EditState& state, LPARAM lparam) {
  state.text = std::u16string(wview(reinterpret_cast<const WCHAR*>(lparam)));
  set_selection(state, 0, 0);
  state.modified = false;
  state.can_undo = false;
  state.x_offset = 0;
  state.first_line = 0;
  if (control_style(hwnd) & ES_MULTILINE) {
    update_edit_scroll_bar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
  } else {
    text_changed(hwnd, state);
  }
  return TRUE;
}

LRESULT on_set_sel(HWND hwnd, EditState& state, WPARAM wparam, LPARAM lparam) {
  const auto start = static_cast<int>(wparam);
  const auto end = static_cast<int>(lparam);
  // A start of -1 collapses the selection onto the caret. A negative end means the end of the
  // text, so (0, -1) selects everything.
  if (start == -1) {
    set_selection(state, state.caret, state.caret);
  } else {
    const std::size_t to = end < 0 ? state.text.size() : static_cast<std::size_t>(end);
    set_selection(state, static_cast<std::size_t>(start), to);
  }
  selection_moved(hwnd, state);
  return 0;
}

LRESULT on_get_sel(const EditState& state, WPARAM wparam, LPARAM lparam) {
  const auto start = static_cast<DWORD>(selection_start(state));
  const auto end = static_cast<DWORD>(selection_end(state));
  if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
  if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
  // Both positions are written out in full, but the return value is -1 when either one does not
  // fit in 16 bits.
  return (start > 0xFFFF || end > 0xFFFF) ? -1 : MAKELONG(start, end);
}

LRESULT on_replace_sel(HWND hwnd, EditState& state, WPARAM wparam, LPARAM lparam) {
  // Both flags can be set: the parent then gets EN_MAXTEXT first and the change notifications
  // after it.
  const Replacement result = replace_selection(state, wview(reinterpret_cast<const WCHAR*>(lparam)), wparam != 0);
  if (result.limited) notify_parent(hwnd, EN_MAXTEXT);
  if (result.changed) text_changed(hwnd, state);
  return 0;
}

LRESULT on_limit(HWND hwnd, EditState& state, WPARAM wparam) {
  // A zero wparam restores the default limit: 0xFFFFFFFF for multi-line, 0x7FFFFFFE for
  // single-line.
  if (wparam)
    state.limit = wparam;
  else
    state.limit = (control_style(hwnd) & ES_MULTILINE) ? 0xFFFFFFFF : 0x7FFFFFFE;
  return 0;
}

LRESULT line_index(HWND hwnd, EditState& state, WPARAM wparam) {
  const auto lines = lines_of(hwnd, state);
  // A negative wparam means the caret's line; a line past the end gives -1.
  const auto line = static_cast<int>(wparam) < 0 ? line_of(lines, state.caret) : wparam;
  return line < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
}

LRESULT line_length(HWND hwnd, EditState& state, WPARAM wparam) {
  const auto lines = lines_of(hwnd, state);
  // A negative wparam gives the caret line's length minus the selected characters; a 10-unit line
  // with 3 selected gives 7.
  if (static_cast<int>(wparam) < 0) {
    const EditLine& line = lines[line_of(lines, state.caret)];
    return static_cast<LRESULT>(line.length - (selection_end(state) - selection_start(state)));
  }
  // Otherwise wparam is a character index, clamped to the text, and the result is the length of
  // the line that contains it.
  return static_cast<LRESULT>(lines[line_of(lines, std::min<std::size_t>(wparam, state.text.size()))].length);
}

LRESULT get_line(HWND hwnd, EditState& state, WPARAM wparam, LPARAM lparam) {
  const auto lines = lines_of(hwnd, state);
  auto* buffer = reinterpret_cast<WCHAR*>(lparam);
  if (!buffer || wparam >= lines.size()) return 0;
  // The first WORD of the buffer holds its capacity and is overwritten by the copy. No terminator
  // is written, and the count copied is returned.
  const WORD capacity = buffer[0];
  const EditLine& line = lines[wparam];
  const std::size_t count = std::min<std::size_t>(capacity, line.length);
  std::copy_n(state.text.begin() + static_cast<std::ptrdiff_t>(line.start), count, buffer);
  return static_cast<LRESULT>(count);
}

LRESULT on_scroll(HWND hwnd, EditState& state, WPARAM wparam) {
  const auto lines = lines_of(hwnd, state);
  RECT client{};
  GetClientRect(hwnd, &client);
  // page is the number of whole lines that fit in the client height, at least 1. last is the
  // highest first line that still fills a page; 20 lines at 5 per page give 15.
  const std::size_t page =
      static_cast<std::size_t>(std::max(1, static_cast<int>(client.bottom) / std::max(1, line_height(state))));
  const std::size_t last = lines.size() > page ? lines.size() - page : 0;
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      state.first_line = state.first_line ? state.first_line - 1 : 0;
      break;
    case SB_LINEDOWN:
      state.first_line = std::min(state.first_line + 1, last);
      break;
    case SB_PAGEUP:
      state.first_line = state.first_line > page ? state.first_line - page : 0;
      break;
    case SB_PAGEDOWN:
      state.first_line = std::min(state.first_line + page, last);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position arrives in the high word and is clamped to last.
      state.first_line = std::min<std::size_t>(HIWORD(wparam), last);
      break;
    case SB_TOP:
      state.first_line = 0;
      break;
    case SB_BOTTOM:
      state.first_line = last;
      break;
    default:
      break;
  }
  update_edit_scroll_bar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT on_focus(HWND hwnd, EditState& state, bool focused) {
  state.focused = focused;
  // Losing focus ends any mouse selection in progress.
  if (!focused) state.tracking = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

LRESULT on_dialog_code(HWND hwnd, EditState& state, LPARAM lparam) {
  LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
  if (control_style(hwnd) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
  // A non-null lParam, the message being asked about, switches the edit into dialog mode.
  if (lparam) state.dialog_mode = true;
  return code;
}

LRESULT on_lines_message(HWND hwnd, EditState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(lines_of(hwnd, state).size());
    case EM_LINEINDEX:
      return line_index(hwnd, state, wparam);
    case EM_LINELENGTH:
      return line_length(hwnd, state, wparam);
    case EM_LINEFROMCHAR: {
      // A negative wparam uses the start of the selection.
      const std::size_t position = static_cast<int>(wparam) < 0 ? selection_start(state) : wparam;
      return static_cast<LRESULT>(line_of(lines_of(hwnd, state), position));
    }
    case EM_GETLINE:
      return get_line(hwnd, state, wparam, lparam);
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>((control_style(hwnd) & ES_MULTILINE) ? state.first_line : 0);
    case EM_LINESCROLL:
      // The horizontal count in wparam is ignored, and the vertical count in lparam is added,
      // stopping at 0.
      state.first_line =
          static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(state.first_line) + lparam));
      update_edit_scroll_bar(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SCROLLCARET:
      selection_moved(hwnd, state);
      return TRUE;
    case EM_POSFROMCHAR: {
      const POINT point = position_point(hwnd, state, std::min<std::size_t>(wparam, state.text.size()));
      // x and y are packed into 16 bits each.
      return MAKELONG(point.x, point.y);
    }
    case EM_CHARFROMPOS: {
      const std::size_t position = position_at(hwnd, state, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      // The low word is the character position and the high word is its line.
      return MAKELONG(position, line_of(lines_of(hwnd, state), position));
    }
    default:
      return 0;
  }
}

LRESULT on_state_message(HWND hwnd, EditState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case EM_GETMODIFY:
      return state.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state.modified = wparam != 0;
      return 0;
    case EM_CANUNDO:
      return state.can_undo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      if (!state.can_undo) return FALSE;
      undo(state);
      text_changed(hwnd, state);
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      state.can_undo = false;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = control_style(hwnd);
      set_control_style(hwnd, wparam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      state.password = static_cast<WCHAR>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return state.password;
    case EM_SETMARGINS:
      // EC_USEFONTINFO is replaced by a margin of 2 pixels.
      if (wparam & EC_LEFTMARGIN) state.left_margin = LOWORD(lparam) == EC_USEFONTINFO ? 2 : LOWORD(lparam);
      if (wparam & EC_RIGHTMARGIN) state.right_margin = HIWORD(lparam) == EC_USEFONTINFO ? 2 : HIWORD(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(state.left_margin, state.right_margin);
    case EM_GETRECT:
      // The reported rectangle is the client area narrowed by the two margins.
      if (auto* rect = reinterpret_cast<RECT*>(lparam)) {
        GetClientRect(hwnd, rect);
        rect->left += state.left_margin;
        rect->right -= state.right_margin;
      }
      return 0;
    // Messages fall through in a chain: on_edit_message, then on_state_message, then
    // on_lines_message, which returns 0 for anything it does not know.
    default:
      return on_lines_message(hwnd, state, message, wparam, lparam);
  }
}

LRESULT on_edit_message(HWND hwnd, EditState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case EM_SETSEL:
      return on_set_sel(hwnd, state, wparam, lparam);
    case EM_GETSEL:
      return on_get_sel(state, wparam, lparam);
    case EM_REPLACESEL:
      return on_replace_sel(hwnd, state, wparam, lparam);
    case EM_LIMITTEXT:
      return on_limit(hwnd, state, wparam);
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state.limit);
    // Accepted and answered with TRUE, but nothing changes.
    case EM_FMTLINES:
    case EM_SETTABSTOPS:
      return TRUE;
    default:
      return on_state_message(hwnd, state, message, wparam, lparam);
  }
}

LRESULT on_clipboard(HWND hwnd, EditState& state, UINT message) {
  switch (message) {
    case WM_CUT:
      edit_cut(hwnd, state);
      break;
    case WM_COPY:
      edit_copy(state);
      break;
    case WM_PASTE:
      edit_paste(hwnd, state);
      break;
    // The default branch is reached by WM_CLEAR.
    default:
      edit_clear(hwnd, state);
      break;
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto control = control_of<EditState>(hwnd);
  // A window without edit state is handled by the default procedure.
  if (!control) return default_window_proc(hwnd, message, wparam, lparam);
  EditState& state = *control;
  switch (message) {
    case WM_NCCREATE:
      return on_nc_create(hwnd, state, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_SETTEXT:
      return on_set_text(hwnd, state, lparam);
    case WM_GETTEXT:
      // Nothing is copied unless both the buffer and its size are nonzero.
      return wparam && lparam
                 ? static_cast<LRESULT>(copy_truncated(state.text, reinterpret_cast<WCHAR*>(lparam), wparam))
                 : 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(state.text.size());
    case WM_GETDLGCODE:
      return on_dialog_code(hwnd, state, lparam);
    case WM_CHAR:
      return edit_char(hwnd, state, wparam);
    case WM_KEYDOWN:
      return edit_key(hwnd, state, wparam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
      return edit_mouse(hwnd, state, message, lparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return on_focus(hwnd, state, message == WM_SETFOCUS);
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      // Cached character widths depend on the font, so they are dropped. A nonzero lParam also
      // repaints.
      state.widths.clear();
      if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_ERASEBKGND:
      // The background is reported as erased; painting is done in WM_PAINT by paint_edit.
      return 1;
    case WM_PAINT:
      paint_control(hwnd, [&](HDC hdc, const RECT& client) { paint_edit(hwnd, state, hdc, client); });
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      // Enabling or resizing recomputes the caret and scrolling through selection_moved.
      selection_moved(hwnd, state);
      return 0;
    case WM_VSCROLL:
      return on_scroll(hwnd, state, wparam);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      return on_clipboard(hwnd, state, message);
    case WM_CONTEXTMENU:
      return edit_context_menu(hwnd, state, lparam);
    default:
      // EM_ messages in this range go through the EM_ chain. WM_UNDO lies outside the range, so it
      // is passed to on_state_message directly.
      if (message >= EM_GETSEL && message <= EM_CHARFROMPOS)
        return on_edit_message(hwnd, state, message, wparam, lparam);
      if (message == WM_UNDO) return on_state_message(hwnd, state, message, wparam, lparam);
      return default_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace vwin::user
