// The tree view's private state: items in a tree under a hidden root, each owning its children. An
// HTREEITEM is the address of an item; handles are checked against the set of live items.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commctrl.h"
#include "user/user.h"

struct _TREEITEM {
  std::u16string text;
  int image = 0;
  int selected_image = 0;
  LPARAM param = 0;
  UINT state = 0;
  int children_flag = 0;  // cChildren: 1 shows a button before any child is inserted
  _TREEITEM* parent = nullptr;
  std::vector<std::unique_ptr<_TREEITEM>> children;
};

namespace vwin::comctl {

struct TreeViewState : user::ControlState {
  _TREEITEM root;
  std::set<const _TREEITEM*> live;
  HTREEITEM selected = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST state_images = nullptr;
  HFONT font = nullptr;
  int indent = 19;
  int top = 0;  // the first row shown
  bool focused = false;
  bool pressed = false;
};

// ---- items (tree_view_items.cpp) ----

bool is_item(const TreeViewState& state, HTREEITEM item);
HTREEITEM insert_tree_item(HWND hwnd, TreeViewState& state, const TVINSERTSTRUCTW& insert);
bool delete_tree_item(HWND hwnd, TreeViewState& state, HTREEITEM item);
bool get_tree_item(const TreeViewState& state, TVITEMW& item);
bool set_tree_item(HWND hwnd, TreeViewState& state, const TVITEMW& item);
HTREEITEM next_tree_item(const TreeViewState& state, HTREEITEM item, UINT code);
// Expands, collapses or toggles with TVN_ITEMEXPANDING (which may refuse) and TVN_ITEMEXPANDED.
bool expand(HWND hwnd, TreeViewState& state, HTREEITEM item, UINT code);
// Moves the selection with TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED.
bool select(HWND hwnd, TreeViewState& state, HTREEITEM item, UINT action);
bool has_children(const _TREEITEM& item);
// The items shown, top to bottom: the children of expanded items follow them.
std::vector<HTREEITEM> visible_items(const TreeViewState& state);
int depth_of(const _TREEITEM& item);

// ---- geometry and painting (tree_view_paint.cpp) ----

int tree_row_height(const TreeViewState& state);
struct TreeRow {
  RECT bounds{};
  RECT button{};
  RECT icon{};
  RECT label{};
};
// The geometry of an item shown on `row` of the client area (0 is the top row in view).
TreeRow tree_row(HWND hwnd, const TreeViewState& state, HTREEITEM item, int row);
void paint_tree_view(HWND hwnd, const TreeViewState& state);

// ---- scrolling (tree_view_scroll.cpp) ----

// Fits the scroll bar to the rows shown and keeps `top` within them.
void update_tree_scroll(HWND hwnd, TreeViewState& state);
void scroll_tree_to(HWND hwnd, TreeViewState& state, int top);
void ensure_tree_item_visible(HWND hwnd, TreeViewState& state, HTREEITEM item);
void on_tree_scroll(HWND hwnd, TreeViewState& state, WPARAM request);
void on_tree_wheel(HWND hwnd, TreeViewState& state, WPARAM wparam);

}  // namespace vwin::comctl
