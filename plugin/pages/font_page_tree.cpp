// The tree's items and images. The image list takes bitmaps, so each icon is drawn over a key colour that
// the list turns into the image's mask.
#include "pages/font_page_tree.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/plugin_state.h"
#include "plugin/font_page_ids.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// Width and height of each image, and of the bitmap each icon is drawn on before it joins the
// list.
constexpr int kImageSize = 16;
constexpr COLORREF kMaskKey = RGB(255, 0, 255);  // no icon of the tree uses it
constexpr WORD kIcons[] = {IDI_FONT_ROOT, IDI_FONT_GROUP, IDI_FONT_LEAF};

// Positions in the image list; they hold only because MakeFontTreeImages adds kIcons in this same
// order.
enum TreeImage : int { kRootImage, kGroupImage, kLeafImage };

// Root text is cut to 125 characters at fill, each group or size to 20, and the root to 256 when
// retitled.
constexpr std::size_t kRootTextLimit = 125;
constexpr std::size_t kItemTextLimit = 20;
constexpr std::size_t kRetitleLimit = 256;

struct FontGroup {
  LPCWSTR name;
  // A group with fewer sizes leaves the rest null, so Control Font has one size and six nulls,
  // which FillFontTree skips.
  LPCWSTR sizes[7];
};

// Each size is the font's name, blanks and the point size to choose in an application.
constexpr FontGroup kFontGroups[] = {
    {u"Font A",
     {u"FontA11    9.5", u"FontA12    19.0", u"FontA21    9.5", u"FontA22   19.0", u"FontA24   38.5", u"FontA42   19.0",
      u"FontA44   38.5"}},
    {u"Font B",
     {u"FontB11    7.0", u"FontB12    13.5", u"FontB21    7.0", u"FontB22   13.5", u"FontB24   27.0", u"FontB42   13.5",
      u"FontB44   27.0"}},
    {u"Control Font", {u"Control    1.0"}},
};

// A null text gives an empty string; the copy is writable, as pszText needs a non-const pointer.
std::u16string CutTo(LPCWSTR text, std::size_t limit) {
  const std::u16string_view view(text ? text : u"");
  return std::u16string(view.substr(0, std::min(view.size(), limit)));
}

HTREEITEM Append(HWND tree, HTREEITEM parent, LPCWSTR text, std::size_t limit, int image) {
  // The copy must outlive the insert call below, which it does as a local.
  std::u16string cut = CutTo(text, limit);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = cut.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  return TreeView_InsertItem(tree, &insert);
}

// Returns false when the icon fails to load; once the icon loads, the screen DC, canvas, brush,
// bitmap and icon are all released, whether or not the add succeeds.
bool AddIcon(HIMAGELIST images, WORD iconId) {
  const HICON icon = LoadIconW(PluginModule(), MAKEINTRESOURCEW(iconId));
  if (!icon) return false;
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kImageSize, kImageSize);
  const HDC canvas = CreateCompatibleDC(screen);
  const HGDIOBJ previous = SelectObject(canvas, bitmap);
  const HBRUSH key = CreateSolidBrush(kMaskKey);
  const RECT area{0, 0, kImageSize, kImageSize};
  FillRect(canvas, &area, key);
  DrawIcon(canvas, 0, 0, icon);
  // The bitmap is taken out of the canvas before the list reads it.
  SelectObject(canvas, previous);
  // ImageList_AddMasked returns the new index, or -1 on failure.
  const bool added = ImageList_AddMasked(images, bitmap, kMaskKey) >= 0;
  DeleteObject(key);
  DeleteDC(canvas);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  DestroyIcon(icon);
  return added;
}

}  // namespace

HIMAGELIST MakeFontTreeImages() {
  const HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 3, 0);
  if (!images) return nullptr;
  for (WORD icon : kIcons) {
    // Any failed icon destroys the whole list, so a partial list is never returned.
    if (AddIcon(images, icon)) continue;
    ImageList_Destroy(images);
    return nullptr;
  }
  return images;
}

void FillFontTree(HWND tree, LPCWSTR title) {
  // Deleting from TVI_ROOT empties the tree, so a second fill does not duplicate items.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  const HTREEITEM root = Append(tree, TVI_ROOT, title, kRootTextLimit, kRootImage);
  for (const FontGroup& group : kFontGroups) {
    const HTREEITEM groupItem = Append(tree, root, group.name, kItemTextLimit, kGroupImage);
    for (LPCWSTR size : group.sizes)
      if (size) Append(tree, groupItem, size, kItemTextLimit, kLeafImage);
    TreeView_Expand(tree, groupItem, TVE_EXPAND);
  }
  TreeView_Expand(tree, root, TVE_EXPAND);
  TreeView_SelectItem(tree, root);
}

void RetitleFontTree(HWND tree, LPCWSTR title) {
  const HTREEITEM root = TreeView_GetRoot(tree);
  // An empty tree is left as it is.
  if (!root) return;
  std::u16string cut = CutTo(title, kRetitleLimit);
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = root;
  item.pszText = cut.data();
  SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}
