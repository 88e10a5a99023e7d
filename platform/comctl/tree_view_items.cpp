// The tree view's items: insertion (first, last, after a sibling or sorted), deletion with
// TVN_DELETEITEM, reading and changing, walking the tree, expanding and selecting with notifications.
#include <algorithm>

#include "base/base.h"
#include "comctl/common.h"
#include "comctl/tree_view_state.h"

namespace vwin::comctl {
namespace {

TVITEMW describe_item(HTREEITEM item) {
  TVITEMW described{};
  // A null item gives an all-zero TVITEMW with mask 0. The text is never included.
  if (!item) return described;
  described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  described.hItem = item;
  described.state = item->state;
  described.lParam = item->param;
  described.iImage = item->image;
  described.iSelectedImage = item->selected_image;
  return described;
}

LRESULT notify_tree(HWND hwnd, UINT code, UINT action, HTREEITEM old_item, HTREEITEM new_item) {
  NMTREEVIEWW note{};
  note.action = action;
  note.itemOld = describe_item(old_item);
  note.itemNew = describe_item(new_item);
  // Returns the parent's answer. Callers treat a nonzero answer to TVN_SELCHANGING or
  // TVN_ITEMEXPANDING as a refusal.
  return notify_parent(hwnd, code, &note.hdr);
}

_TREEITEM* parent_for(TreeViewState& state, HTREEITEM parent) {
  // Null and TVI_ROOT both mean the hidden root node. An unknown handle gives nullptr, which makes
  // the insertion fail.
  if (!parent || parent == TVI_ROOT) return &state.root;
  return is_item(state, parent) ? parent : nullptr;
}

std::size_t position_for(const _TREEITEM& parent, HTREEITEM after, const std::u16string& text) {
  const auto& children = parent.children;
  if (after == TVI_FIRST) return 0;
  // Sorted insertion goes after every sibling that icompare ranks at or before the new text, so
  // equal texts keep insertion order. Inserting "b" among "a" and "c" gives 1.
  if (after == TVI_SORT) {
    std::size_t at = 0;
    while (at < children.size() && icompare(children[at]->text, text) <= 0) ++at;
    return at;
  }
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == after) return i + 1;
  // TVI_LAST, or an after-handle that is not a child of this parent, appends at the end.
  return children.size();
}

void apply(_TREEITEM& target, const TVITEMW& source) {
  // The callback sentinel (LPSTR_TEXTCALLBACKW, -1) and null text are not stored, so the old text
  // stays.
  if ((source.mask & TVIF_TEXT) && source.pszText && source.pszText != reinterpret_cast<LPWSTR>(-1))
    target.text = source.pszText;
  if (source.mask & TVIF_IMAGE) target.image = source.iImage;
  if (source.mask & TVIF_SELECTEDIMAGE) target.selected_image = source.iSelectedImage;
  if (source.mask & TVIF_PARAM) target.param = source.lParam;
  if (source.mask & TVIF_CHILDREN) target.children_flag = source.cChildren;
  if (source.mask & TVIF_STATE)
    target.state = (target.state & ~source.stateMask) | (source.state & source.stateMask & ~TVIS_SELECTED);
}

void forget(HWND hwnd, TreeViewState& state, _TREEITEM& item) {
  // Children go first, so TVN_DELETEITEM reaches the parent for the deepest items before their
  // ancestors. The item is still intact during every notification.
  for (auto& child : item.children) forget(hwnd, state, *child);
  notify_tree(hwnd, TVN_DELETEITEMW, 0, &item, nullptr);
  // A deleted selection is cleared without TVN_SELCHANGING or TVN_SELCHANGED.
  if (state.selected == &item) state.selected = nullptr;
  // Removal from live makes is_item fail for this handle from now on. The memory is freed when
  // delete_tree_item erases the owning pointer.
  state.live.erase(&item);
}

bool ancestor_of(const _TREEITEM* ancestor, const _TREEITEM* item) {
  // Starts at the item's parent, so an item is not its own ancestor. A null item gives false.
  for (const _TREEITEM* step = item ? item->parent : nullptr; step; step = step->parent)
    if (step == ancestor) return true;
  return false;
}

void add_visible(const _TREEITEM& parent, std::vector<HTREEITEM>& rows) {
  // Pre-order walk. Children are included only under expanded items, and the hidden root itself is
  // never a row.
  for (const auto& child : parent.children) {
    rows.push_back(child.get());
    if (child->state & TVIS_EXPANDED) add_visible(*child, rows);
  }
}

HTREEITEM sibling(const _TREEITEM& item, int step) {
  // Every inserted item has a parent, at least the hidden root, so this dereference has a target.
  const auto& siblings = item.parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &item) {
      const auto at = static_cast<std::ptrdiff_t>(i) + step;
      return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<std::size_t>(at)].get()
                                                                          : nullptr;
    }
  return nullptr;
}

HTREEITEM visible_neighbour(const TreeViewState& state, HTREEITEM item, int step) {
  const std::vector<HTREEITEM> rows = visible_items(state);
  const auto it = std::find(rows.begin(), rows.end(), item);
  // An item inside a collapsed branch has no visible neighbours.
  if (it == rows.end()) return nullptr;
  const auto at = (it - rows.begin()) + step;
  return at >= 0 && at < static_cast<std::ptrdiff_t>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
}

}  // namespace

bool is_item(const TreeViewState& state, HTREEITEM item) {
  return item && state.live.count(item) > 0;
}

bool has_children(const _TREEITEM& item) {
  // children_flag set through TVIF_CHILDREN lets an item show a button and expand before any
  // children are inserted.
  return !item.children.empty() || item.children_flag > 0;
}

int depth_of(const _TREEITEM& item) {
  int depth = 0;
  // Stops before the hidden root, so top-level items have depth 0 and their children depth 1.
  for (const _TREEITEM* step = item.parent; step && step->parent; step = step->parent) ++depth;
  return depth;
}

HTREEITEM insert_tree_item(HWND hwnd, TreeViewState& state, const TVINSERTSTRUCTW& insert) {
  _TREEITEM* parent = parent_for(state, insert.hParent);
  if (!parent) return nullptr;
  auto item = std::make_unique<_TREEITEM>();
  // Fields are applied before the position is chosen, so sorted insertion compares the new item's
  // text.
  apply(*item, insert.item);
  item->parent = parent;
  const std::size_t at = position_for(*parent, insert.hInsertAfter, item->text);
  HTREEITEM handle = item.get();
  parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  state.live.insert(handle);
  InvalidateRect(hwnd, nullptr, TRUE);
  return handle;
}

bool delete_tree_item(HWND hwnd, TreeViewState& state, HTREEITEM item) {
  if (!item || item == TVI_ROOT) {
    while (!state.root.children.empty()) delete_tree_item(hwnd, state, state.root.children.back().get());
    return true;
  }
  if (!is_item(state, item)) return false;
  // Must run before the erase below, because erasing destroys the item that forget walks and
  // reports.
  forget(hwnd, state, *item);
  auto& siblings = item->parent->children;
  std::erase_if(siblings, [item](const auto& child) { return child.get() == item; });
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool get_tree_item(const TreeViewState& state, TVITEMW& item) {
  if (!is_item(state, item.hItem)) return false;
  const _TREEITEM& source = *item.hItem;
  if (item.mask & TVIF_TEXT) copy_text(source.text, item.pszText, item.cchTextMax);
  if (item.mask & TVIF_IMAGE) item.iImage = source.image;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = source.selected_image;
  if (item.mask & TVIF_PARAM) item.lParam = source.param;
  if (item.mask & TVIF_STATE) item.state = source.state & item.stateMask;
  // Reports 1 or 0 only, whatever value was stored.
  if (item.mask & TVIF_CHILDREN) item.cChildren = has_children(source) ? 1 : 0;
  return true;
}

bool set_tree_item(HWND hwnd, TreeViewState& state, const TVITEMW& item) {
  if (!is_item(state, item.hItem)) return false;
  apply(*item.hItem, item);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

HTREEITEM next_tree_item(const TreeViewState& state, HTREEITEM item, UINT code) {
  // TVGN_FIRSTVISIBLE returns the first top-level item, the same as TVGN_ROOT, whatever state.top
  // is.
  if (code == TVGN_ROOT || code == TVGN_FIRSTVISIBLE)
    return state.root.children.empty() ? nullptr : state.root.children.front().get();
  if (code == TVGN_CARET) return state.selected;
  // TVGN_CHILD of null or TVI_ROOT means the first top-level item.
  if (code == TVGN_CHILD && (!item || item == TVI_ROOT)) return next_tree_item(state, nullptr, TVGN_ROOT);
  if (!is_item(state, item)) return nullptr;
  switch (code) {
    case TVGN_NEXT:
      return sibling(*item, 1);
    case TVGN_PREVIOUS:
      return sibling(*item, -1);
    case TVGN_PARENT:
      // The hidden root is never handed out, so a top-level item reports no parent.
      return item->parent == &state.root ? nullptr : item->parent;
    case TVGN_CHILD:
      return item->children.empty() ? nullptr : item->children.front().get();
    case TVGN_NEXTVISIBLE:
      return visible_neighbour(state, item, 1);
    case TVGN_PREVIOUSVISIBLE:
      return visible_neighbour(state, item, -1);
    default:
      return nullptr;
  }
}

bool expand(HWND hwnd, TreeViewState& state, HTREEITEM item, UINT code) {
  if (!is_item(state, item)) return false;
  const bool expanded = item->state & TVIS_EXPANDED;
  // TVE_COLLAPSE is 1, TVE_EXPAND is 2 and TVE_TOGGLE is 3, so masking keeps the action and drops
  // the other flag bits.
  const UINT action = code & TVE_TOGGLE;
  const bool want = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
  // Fails without notifying when nothing would change or when an item without children would be
  // expanded.
  if (want == expanded || (want && !has_children(*item))) return false;
  if (notify_tree(hwnd, TVN_ITEMEXPANDINGW, want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item)) return false;
  // Checked again because the TVN_ITEMEXPANDING handler may have deleted the item.
  if (!is_item(state, item)) return false;
  // TVIS_EXPANDEDONCE is set on the first expansion and is kept when the item collapses.
  item->state = want ? (item->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (item->state & ~TVIS_EXPANDED);
  // Collapsing hides a selected descendant, so the selection moves to the collapsed item. The
  // parent may refuse that move, and the collapse still stands.
  if (!want && ancestor_of(item, state.selected)) select(hwnd, state, item, TVC_UNKNOWN);
  notify_tree(hwnd, TVN_ITEMEXPANDEDW, want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool select(HWND hwnd, TreeViewState& state, HTREEITEM item, UINT action) {
  // A null item is allowed and clears the selection.
  if (item && !is_item(state, item)) return false;
  // Selecting the current item succeeds without any notification.
  if (item == state.selected) return true;
  const HTREEITEM previous = state.selected;
  if (notify_tree(hwnd, TVN_SELCHANGINGW, action, previous, item)) return false;
  // The TVN_SELCHANGING handler may have deleted the old item, so its handle is checked before it
  // is used.
  if (is_item(state, previous)) previous->state &= ~TVIS_SELECTED;
  state.selected = item;
  if (item) item->state |= TVIS_SELECTED;
  // Every ancestor is marked expanded so the new selection is in the shown rows. This sends no
  // expand notifications.
  for (_TREEITEM* step = item ? item->parent : nullptr; step && step != &state.root; step = step->parent)
    step->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  notify_tree(hwnd, TVN_SELCHANGEDW, action, is_item(state, previous) ? previous : nullptr, item);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

std::vector<HTREEITEM> visible_items(const TreeViewState& state) {
  std::vector<HTREEITEM> rows;
  add_visible(state.root, rows);
  return rows;
}

}  // namespace vwin::comctl
