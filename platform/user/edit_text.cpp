/*
 * Keeps the edit's text model: the selection as an anchor and caret clamped to the text,
 * replacement under a text limit with one step of undo, word boundaries, and the mapping between
 * text positions and client pixels. Character widths are measured once and cached in the state.
 * layout_lines rebuilds the line list from the text and client width on every call, so
 * position_point, position_at and scroll_to_caret each lay out afresh. Multi-line lines end at CR
 * LF and, without ES_AUTOHSCROLL, also wrap after blanks. Password edits measure every character
 * as the password character.
 */
#include <algorithm>

#include "user/control.h"
#include "user/edit_state.h"

namespace vwin::user {
namespace {

// Only space, tab, CR and LF are blanks; punctuation counts as part of a word.
bool is_word_char(char16_t c) {
  return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n';
}

// Where a line of at most `width` pixels that starts at `start` ends (exclusive), breaking after blanks.
std::size_t wrap_end(HWND hwnd, EditState& state, std::size_t start, std::size_t hard_end, int width) {
  // Adds up widths until the line overflows, then breaks after the last blank seen, or before the
  // overflowing character if there was no blank. The first character always stays on the line.
  // Example: width 30 and 10 px characters on "ab cd": after the space the total is 30 and
  // last_break is 3; c makes 40, so the function returns 3 and the line is "ab ".
  int used = 0;
  std::size_t last_break = start;
  for (std::size_t i = start; i < hard_end; ++i) {
    used += char_width(hwnd, state, state.text[i]);
    if (used > width && i > start) return last_break > start ? last_break : i;
    if (!is_word_char(state.text[i])) last_break = i + 1;
  }
  return hard_end;
}

}  // namespace

std::size_t selection_start(const EditState& state) {
  return std::min(state.anchor, state.caret);
}
std::size_t selection_end(const EditState& state) {
  return std::max(state.anchor, state.caret);
}

// Both ends are clamped to the text length, so callers may pass positions past the end.
void set_selection(EditState& state, std::size_t anchor, std::size_t caret) {
  state.anchor = std::min(anchor, state.text.size());
  state.caret = std::min(caret, state.text.size());
}

Replacement replace_selection(EditState& state, std::u16string_view insert, bool keep_undo) {
  const std::size_t start = selection_start(state), end = selection_end(state);
  // Room is the limit less the text kept once the selection is removed, or 0 if the kept text
  // already reaches the limit. Example: limit 10, text of 8 with 2 selected: 6 kept, room 4, so
  // inserting 6 characters keeps 4 and sets limited.
  const std::size_t kept = state.text.size() - (end - start);
  const std::size_t room = state.limit > kept ? state.limit - kept : 0;
  Replacement result;
  if (insert.size() > room) {
    insert = insert.substr(0, room);
    result.limited = true;
  }
  // With nothing to insert and nothing selected, the text is left alone. limited may still be set
  // when the room is 0.
  if (insert.empty() && start == end) return result;
  // Undo holds a single step: the whole text and selection before this change, overwriting any
  // earlier step.
  if (keep_undo) {
    state.undo_text = state.text;
    state.undo_anchor = state.anchor;
    state.undo_caret = state.caret;
    state.can_undo = true;
  }
  state.text.replace(start, end - start, insert);
  state.anchor = state.caret = start + insert.size();
  state.modified = true;
  result.changed = true;
  return result;
}

void undo(EditState& state) {
  if (!state.can_undo) return;
  // Because the values are swapped, a second undo restores the text the first one replaced.
  std::swap(state.text, state.undo_text);
  std::swap(state.anchor, state.undo_anchor);
  std::swap(state.caret, state.undo_caret);
  set_selection(state, state.anchor, state.caret);
  state.modified = true;
}

// Skips the blanks before the position, then the word characters, landing at the word's start.
// next_word skips to the word's end and then past the blanks, landing at the next word or the end
// of the text.
std::size_t previous_word(const std::u16string& text, std::size_t position) {
  while (position > 0 && !is_word_char(text[position - 1])) --position;
  while (position > 0 && is_word_char(text[position - 1])) --position;
  return position;
}

std::size_t next_word(const std::u16string& text, std::size_t position) {
  while (position < text.size() && is_word_char(text[position])) ++position;
  while (position < text.size() && !is_word_char(text[position])) ++position;
  return position;
}

std::u16string shown_text(const EditState& state) {
  if (!state.password) return state.text;
  return std::u16string(state.text.size(), state.password);
}

// Measures with a screen DC holding the edit's font; a tab is measured as four spaces. The cache
// is keyed by character only.
int char_width(HWND, EditState& state, char16_t c) {
  auto it = state.widths.find(c);
  if (it != state.widths.end()) return it->second;
  HDC hdc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font_or_system(state.font));
  const int width = c == u'\t' ? text_size(hdc, u"    ").cx : text_size(hdc, std::u16string_view(&c, 1)).cx;
  SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  state.widths.emplace(c, width);
  return width;
}

int text_width(HWND hwnd, EditState& state, std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += char_width(hwnd, state, state.password ? state.password : c);
  return width;
}

int line_height(const EditState& state) {
  return font_height(state.font);
}

// A single-line edit is one line holding the whole text, and the usable width is at least 1 px.
// Each hard line adds its wrapped pieces, then its remainder, which is added even when empty. So
// empty text gives one line, and text ending in CR LF ends with an empty line. next skips the
// two-character break on hard lines.
std::vector<EditLine> layout_lines(HWND hwnd, EditState& state, int width) {
  const bool multi = control_style(hwnd) & ES_MULTILINE;
  if (!multi) return {EditLine{0, state.text.size(), state.text.size()}};
  const bool wrap = !(control_style(hwnd) & ES_AUTOHSCROLL);
  const int available = std::max(1, width - state.left_margin - state.right_margin);
  std::vector<EditLine> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t hard_end = state.text.find(u"\r\n", start);
    const bool last = hard_end == std::u16string::npos;
    if (last) hard_end = state.text.size();
    std::size_t line_start = start;
    while (wrap && line_start < hard_end) {
      const std::size_t end = wrap_end(hwnd, state, line_start, hard_end, available);
      if (end >= hard_end) break;
      lines.push_back(EditLine{line_start, end - line_start, end});
      line_start = end;
    }
    lines.push_back(EditLine{line_start, hard_end - line_start, last ? hard_end : hard_end + 2});
    if (last) break;
    start = hard_end + 2;
  }
  return lines;
}

// Returns the first line whose successor starts after the position, and the last line for anything
// beyond. A position equal to a line's start belongs to that line, so a caret at a wrap point
// shows at the start of the lower line.
std::size_t line_of(const std::vector<EditLine>& lines, std::size_t position) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (position < lines[i + 1].start) return i;
  return lines.empty() ? 0 : lines.size() - 1;
}

POINT position_point(HWND hwnd, EditState& state, std::size_t position) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const auto lines = layout_lines(hwnd, state, client.right);
  const std::size_t index = line_of(lines, position);
  const EditLine& line = lines[index];
  // The column is clamped to the line length, so a position inside the CR LF maps to the line's
  // end.
  const std::size_t column = std::min(position, line.start + line.length) - line.start;
  const int x = state.left_margin - state.x_offset +
                text_width(hwnd, state, std::u16string_view(state.text).substr(line.start, column));
  const bool multi = control_style(hwnd) & ES_MULTILINE;
  const int height = line_height(state);
  // Lines above first_line get y 0.
  const int y = multi ? static_cast<int>(index - std::min(index, state.first_line)) * height
                      : std::max(0, (client.bottom - height) / 2);
  return POINT{x, y};
}

std::size_t position_at(HWND hwnd, EditState& state, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const auto lines = layout_lines(hwnd, state, client.right);
  const bool multi = control_style(hwnd) & ES_MULTILINE;
  std::size_t index = 0;
  // Below the top edge, the line is first_line plus the number of whole line heights, capped at
  // the last line; otherwise the index stays 0.
  if (multi && point.y > 0)
    index = std::min(lines.size() - 1,
                     state.first_line + static_cast<std::size_t>(point.y / std::max(1, line_height(state))));
  const EditLine& line = lines[index];
  int x = state.left_margin - state.x_offset;
  for (std::size_t i = 0; i < line.length; ++i) {
    const int width = char_width(hwnd, state, state.password ? state.password : state.text[line.start + i]);
    // Returns the position before a character when the point is left of its midpoint, so a click
    // snaps to the nearest boundary. Example: x starting at 2 and an 8 px character: point.x 5 is
    // below 6 and lands before it, while 6 lands after it.
    if (point.x < x + width / 2) return line.start + i;
    x += width;
  }
  return line.start + line.length;
}

void scroll_to_caret(HWND hwnd, EditState& state) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (control_style(hwnd) & ES_MULTILINE) {
    const auto lines = layout_lines(hwnd, state, client.right);
    const std::size_t index = line_of(lines, state.caret);
    const std::size_t visible =
        static_cast<std::size_t>(std::max(1, static_cast<int>(client.bottom) / std::max(1, line_height(state))));
    // A multi-line edit scrolls the fewest lines needed to bring the caret's line into the visible
    // count.
    if (index < state.first_line) state.first_line = index;
    if (index >= state.first_line + visible) state.first_line = index - visible + 1;
    return;
  }
  const int caret = state.left_margin + text_width(hwnd, state, std::u16string_view(state.text).substr(0, state.caret));
  const int width = client.right - state.left_margin - state.right_margin;
  // When the caret passes the right edge, this scrolls so the caret sits three quarters across the
  // text area. When it is left of the left margin, it sits a quarter across, and the offset never
  // goes below 0. Example: width 96, caret at 200 and offset 0: 200 exceeds 98, so x_offset
  // becomes 200 - 2 - 72 = 126.
  if (caret - state.x_offset > client.right - state.right_margin)
    state.x_offset = caret - state.left_margin - width * 3 / 4;
  if (caret - state.x_offset < state.left_margin) state.x_offset = std::max(0, caret - state.left_margin - width / 4);
  state.x_offset = std::max(0, state.x_offset);
}

}  // namespace vwin::user
