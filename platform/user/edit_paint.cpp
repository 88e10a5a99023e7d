// Painting an edit: the background from the parent (WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when read-only
// or disabled), the visible lines, the selection in the highlight colours while it shows, and the caret.
#include <algorithm>

#include "user/classic_draw.h"
#include "user/control.h"
#include "user/edit_state.h"

namespace vwin::user {
namespace {

struct Colors {
  COLORREF text;
  COLORREF background;
};

// Opaque mode fills the cell behind the text with the background colour; transparent mode lets the
// already-filled background show through.
void draw_run(HDC hdc, int x, int y, std::u16string_view text, Colors colors, bool opaque) {
  SetTextColor(hdc, colors.text);
  SetBkColor(hdc, colors.background);
  SetBkMode(hdc, opaque ? OPAQUE : TRANSPARENT);
  TextOutW(hdc, x, y, text.data(), static_cast<int>(text.size()));
}

// Splits a line into up to three runs: before, inside and after the selection, with each bound
// clamped to the line. When the selection is hidden, both bounds are the line end, so only the
// first run draws. Runs go left to right from the left margin less the horizontal scroll, and each
// advances x by its measured width.
void paint_line(HWND hwnd, EditState& state, HDC hdc, const EditLine& line, int y, Colors normal, bool show_selection) {
  const std::u16string shown = shown_text(state);
  const std::size_t line_end = line.start + line.length;
  const std::size_t select_from = show_selection ? std::clamp(selection_start(state), line.start, line_end) : line_end;
  const std::size_t select_to = show_selection ? std::clamp(selection_end(state), line.start, line_end) : line_end;
  int x = state.left_margin - state.x_offset;
  const std::u16string_view view(shown);
  auto run = [&](std::size_t from, std::size_t to, Colors colors, bool opaque) {
    if (from >= to) return;
    const auto part = view.substr(from, to - from);
    draw_run(hdc, x, y, part, colors, opaque);
    x += text_width(hwnd, state, part);
  };
  run(line.start, select_from, normal, false);
  run(select_from, select_to, Colors{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)}, true);
  run(select_to, line_end, normal, false);
}

}  // namespace

void paint_edit(HWND hwnd, EditState& state, HDC hdc, const RECT& client) {
  const DWORD style = control_style(hwnd);
  const bool enabled = control_enabled(hwnd);
  // Read-only or disabled edits ask the parent for colours with WM_CTLCOLORSTATIC; every other
  // edit uses WM_CTLCOLOREDIT.
  const UINT message = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  FillRect(hdc, &client, control_brush(hwnd, hdc, message));
  // Colours are read from the DC after the brush is chosen. A disabled edit uses the gray text
  // colour instead.
  const Colors normal{enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT), GetBkColor(hdc)};
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(state.font));
  const auto lines = layout_lines(hwnd, state, client.right);
  const int height = line_height(state);
  const bool multi = style & ES_MULTILINE;
  // The selection shows only while the edit has the focus, unless ES_NOHIDESEL is set.
  const bool show_selection = state.focused || (style & ES_NOHIDESEL);
  // A single line is centred vertically. Example: a 24 px tall client and 16 px lines put the top
  // at 4.
  const int single_top = std::max(0, static_cast<int>(client.bottom - height) / 2);
  // Multi-line painting starts at first_line and stops at the first line whose top reaches the
  // client bottom.
  for (std::size_t index = multi ? state.first_line : 0; index < lines.size(); ++index) {
    const int y = multi ? static_cast<int>(index - state.first_line) * height : single_top;
    if (y >= client.bottom) break;
    paint_line(hwnd, state, hdc, lines[index], y, normal, show_selection);
  }
  // The caret is a vertical line one line height tall, drawn only in a focused, enabled edit.
  if (state.focused && enabled) {
    const POINT caret = position_point(hwnd, state, state.caret);
    vline(hdc, caret.x, caret.y, caret.y + height, GetSysColor(COLOR_WINDOWTEXT));
  }
  SelectObject(hdc, old_font);
}

}  // namespace vwin::user
