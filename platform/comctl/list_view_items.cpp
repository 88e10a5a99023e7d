// The list view's items and columns, and the notifications that go with changing them.
#include <algorithm>

#include "base/base.h"
#include "comctl/common.h"
#include "comctl/list_view_state.h"

namespace vwin::comctl {
namespace {

// Holds the list view's items and columns and tells the parent of changes through NMLISTVIEW
// notifications. Every whole-item change goes through set_item, including those from
// set_item_state and select_only. set_item works out which fields differ, asks the parent with
// LVN_ITEMCHANGING, stores the result and reports LVN_ITEMCHANGED. The parent runs code during
// each notification, so set_item and delete_item check the index again afterwards. Each item keeps
// one text per column, and insertion keeps sorted order under the sort styles. The column
// functions change only the state and do not redraw.
bool valid(const ListViewState& state, int index) {
  return index >= 0 && index < static_cast<int>(state.items.size());
}

// Returns the parent's answer: nonzero refuses an LVN_ITEMCHANGING and, for LVN_DELETEALLITEMS,
// skips the per-item LVN_DELETEITEM notes.
LRESULT notify_item(HWND hwnd, UINT code, int index, UINT changed, UINT old_state, UINT new_state, LPARAM param) {
  NMLISTVIEW note{};
  note.iItem = index;
  note.uChanged = changed;
  note.uOldState = old_state;
  note.uNewState = new_state;
  note.lParam = param;
  return notify_parent(hwnd, code, &note.hdr);
}

void redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
}

bool sorted_before(DWORD style, const std::u16string& a, const std::u16string& b) {
  const int order = icompare(a, b);
  // Without LVS_SORTASCENDING (so under LVS_SORTDESCENDING) the order is reversed.
  return (style & LVS_SORTASCENDING) ? order < 0 : order > 0;
}

int insertion_point(HWND hwnd, const ListViewState& state, const LVITEMW& item, const std::u16string& label) {
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if (!(style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)))
    return std::clamp(item.iItem, 0, static_cast<int>(state.items.size()));
  int at = 0;
  while (at < static_cast<int>(state.items.size()) && !sorted_before(style, label, state.items[at].texts[0])) ++at;
  return at;
}

}  // namespace

int insert_item(HWND hwnd, ListViewState& state, const LVITEMW& item) {
  if (item.iSubItem != 0 || item.iItem < 0) return -1;
  ListItem added;
  // At least one text even with no columns, so texts[0] always exists for the label.
  added.texts.assign(std::max<std::size_t>(1, state.columns.size()), std::u16string());
  if ((item.mask & LVIF_TEXT) && item.pszText) added.texts[0] = item.pszText;
  if (item.mask & LVIF_IMAGE) added.image = item.iImage;
  if (item.mask & LVIF_PARAM) added.param = item.lParam;
  if (item.mask & LVIF_STATE) added.state = item.state & item.stateMask;
  // With check boxes on, an item given no state image starts with image 1, which paints unchecked.
  if ((state.extended & LVS_EX_CHECKBOXES) && !(added.state & LVIS_STATEIMAGEMASK))
    added.state |= INDEXTOSTATEIMAGEMASK(1);
  const int at = insertion_point(hwnd, state, item, added.texts[0]);
  // Copied before the move, because added is left moved-from.
  const LPARAM param = added.param;
  state.items.insert(state.items.begin() + at, std::move(added));
  notify_item(hwnd, LVN_INSERTITEM, at, 0, 0, 0, param);
  redraw(hwnd);
  return at;
}

bool set_item(HWND hwnd, ListViewState& state, const LVITEMW& item) {
  if (!valid(state, item.iItem) || item.iSubItem < 0) return false;
  ListItem& target = state.items[item.iItem];
  // Subitem texts change with no notifications, and the texts vector grows as needed; other mask
  // bits are ignored for subitems.
  if (item.iSubItem > 0) {
    if (!(item.mask & LVIF_TEXT)) return true;
    if (static_cast<std::size_t>(item.iSubItem) >= target.texts.size())
      target.texts.resize(static_cast<std::size_t>(item.iSubItem) + 1);
    target.texts[item.iSubItem] = item.pszText ? item.pszText : u"";
    redraw(hwnd);
    return true;
  }
  // Edits a copy so the changed fields can be found by comparing it with the stored item.
  ListItem changed = target;
  if ((item.mask & LVIF_TEXT)) changed.texts[0] = item.pszText ? item.pszText : u"";
  if (item.mask & LVIF_IMAGE) changed.image = item.iImage;
  if (item.mask & LVIF_PARAM) changed.param = item.lParam;
  // Only masked bits change: stored 0x3, stateMask 0x2, state 0 gives 0x1.
  if (item.mask & LVIF_STATE) changed.state = (target.state & ~item.stateMask) | (item.state & item.stateMask);
  UINT what = 0;
  if (changed.texts[0] != target.texts[0]) what |= LVIF_TEXT;
  if (changed.image != target.image) what |= LVIF_IMAGE;
  if (changed.param != target.param) what |= LVIF_PARAM;
  if (changed.state != target.state) what |= LVIF_STATE;
  // Nothing differs: success with no notifications and no redraw.
  if (!what) return true;
  const UINT old_state = target.state;
  if (notify_item(hwnd, LVN_ITEMCHANGING, item.iItem, what, old_state, changed.state, target.param)) return false;
  // The parent may have changed the item list while handling LVN_ITEMCHANGING.
  if (!valid(state, item.iItem)) return false;
  state.items[item.iItem] = std::move(changed);
  const ListItem& now = state.items[item.iItem];
  notify_item(hwnd, LVN_ITEMCHANGED, item.iItem, what, old_state, now.state, now.param);
  redraw(hwnd);
  return true;
}

bool get_item(const ListViewState& state, LVITEMW& item) {
  if (!valid(state, item.iItem) || item.iSubItem < 0) return false;
  const ListItem& source = state.items[item.iItem];
  if (item.mask & LVIF_TEXT) {
    const std::size_t column = static_cast<std::size_t>(item.iSubItem);
    // Asking for a column beyond the item's texts yields an empty string.
    copy_text(column < source.texts.size() ? std::u16string_view(source.texts[column]) : std::u16string_view(),
              item.pszText, item.cchTextMax);
  }
  // For a subitem only the text is filled in.
  if (item.iSubItem > 0) return true;
  if (item.mask & LVIF_IMAGE) item.iImage = source.image;
  if (item.mask & LVIF_PARAM) item.lParam = source.param;
  if (item.mask & LVIF_STATE) item.state = source.state & item.stateMask;
  return true;
}

bool set_item_state(HWND hwnd, ListViewState& state, int index, UINT value, UINT mask) {
  LVITEMW item{};
  item.mask = LVIF_STATE;
  item.state = value;
  item.stateMask = mask;
  // Index -1 applies the change to every item.
  if (index != -1) {
    item.iItem = index;
    return set_item(hwnd, state, item);
  }
  bool all = true;
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    item.iItem = i;
    // set_item is called before && so a refusal doesn't skip the remaining items; the result is
    // false if any item failed.
    all = set_item(hwnd, state, item) && all;
  }
  return all;
}

bool delete_item(HWND hwnd, ListViewState& state, int index) {
  if (!valid(state, index)) return false;
  notify_item(hwnd, LVN_DELETEITEM, index, 0, 0, 0, state.items[index].param);
  // Checked again because the parent ran code during LVN_DELETEITEM.
  if (!valid(state, index)) return false;
  state.items.erase(state.items.begin() + index);
  // Keeps top inside the list: 3 items left with top 5 gives 2, and an empty list gives 0.
  state.top = std::min(state.top, std::max(0, static_cast<int>(state.items.size()) - 1));
  redraw(hwnd);
  return true;
}

void delete_all_items(HWND hwnd, ListViewState& state) {
  // A nonzero answer to LVN_DELETEALLITEMS skips the per-item LVN_DELETEITEM notes.
  const bool quiet = notify_item(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) != 0;
  if (!quiet)
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i)
      notify_item(hwnd, LVN_DELETEITEM, i, 0, 0, 0, state.items[i].param);
  state.items.clear();
  state.top = 0;
  redraw(hwnd);
}

int next_item(const ListViewState& state, int start, UINT flags) {
  // Only these four state flags can be asked for, and an item must have all of them; with none
  // asked, the next item matches.
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  const int count = static_cast<int>(state.items.size());
  // Searches back under LVNI_ABOVE or LVNI_TOLEFT and never checks start itself; start -1
  // searching forward begins at item 0.
  const int step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) ? -1 : 1;
  for (int i = start + step; i >= 0 && i < count; i += step)
    if ((state.items[i].state & wanted) == wanted) return i;
  return -1;
}

int insert_column(ListViewState& state, int index, const LVCOLUMNW& column) {
  if (index < 0) return -1;
  // An index past the end appends the column.
  const int at = std::min(index, static_cast<int>(state.columns.size()));
  ListColumn added;
  if ((column.mask & LVCF_TEXT) && column.pszText) added.text = column.pszText;
  if (column.mask & LVCF_WIDTH) added.width = column.cx;
  // Keeps the two low bits, the alignment.
  if (column.mask & LVCF_FMT) added.format = column.fmt & 3;
  state.columns.insert(state.columns.begin() + at, std::move(added));
  // Subitem texts keep their column: the texts of an inserted column start empty.
  if (at > 0)
    for (ListItem& item : state.items)
      if (static_cast<std::size_t>(at) < item.texts.size()) item.texts.insert(item.texts.begin() + at, u"");
  return at;
}

bool get_column(const ListViewState& state, int index, LVCOLUMNW& column) {
  if (index < 0 || index >= static_cast<int>(state.columns.size())) return false;
  const ListColumn& source = state.columns[index];
  if (column.mask & LVCF_TEXT) copy_text(source.text, column.pszText, column.cchTextMax);
  if (column.mask & LVCF_WIDTH) column.cx = source.width;
  if (column.mask & LVCF_FMT) column.fmt = source.format;
  if (column.mask & LVCF_SUBITEM) column.iSubItem = index;
  return true;
}

bool set_column(ListViewState& state, int index, const LVCOLUMNW& column) {
  if (index < 0 || index >= static_cast<int>(state.columns.size())) return false;
  ListColumn& target = state.columns[index];
  // A null pszText leaves the text as it was, unlike set_item, which empties it.
  if ((column.mask & LVCF_TEXT) && column.pszText) target.text = column.pszText;
  if (column.mask & LVCF_WIDTH) target.width = column.cx;
  if (column.mask & LVCF_FMT) target.format = column.fmt & 3;
  return true;
}

DWORD set_extended_style(HWND hwnd, ListViewState& state, DWORD mask, DWORD style) {
  const DWORD previous = state.extended;
  // A zero mask lets every bit of style through.
  if (!mask) mask = ~0u;
  state.extended = (state.extended & ~mask) | (style & mask);
  // Turning check boxes on gives unchecked image 1 to items without a state image, directly and
  // with no notifications.
  if ((state.extended & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES))
    for (ListItem& item : state.items)
      if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
  redraw(hwnd);
  return previous;
}

void select_only(HWND hwnd, ListViewState& state, int index) {
  // Each change goes through set_item_state, so every deselected item sends notifications; items
  // with neither flag are skipped.
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i)
    if (i != index && (state.items[i].state & (LVIS_SELECTED | LVIS_FOCUSED)))
      set_item_state(hwnd, state, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (valid(state, index))
    set_item_state(hwnd, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace vwin::comctl
