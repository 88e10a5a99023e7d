// The Font page's fixed tree of printer fonts: its three images and its 19 items.
#pragma once

#include "commctrl.h"
#include "windef.h"

// A 16 x 16 masked image list of the tree's three icons (root, font group, font size), or nullptr.
HIMAGELIST MakeFontTreeImages();
// Empties the tree and fills it: the root titled `title` (at most 125 characters), the groups Font A, Font
// B and Control Font with their sizes, all expanded, the root selected.
void FillFontTree(HWND tree, LPCWSTR title);
// Sets the root item's text (at most 256 characters).
void RetitleFontTree(HWND tree, LPCWSTR title);
