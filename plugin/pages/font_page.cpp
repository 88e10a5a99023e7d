// The Font page: the tree and the notice, both retitled from the language file at each repaint. The page
// records its window for the language change of the Main page and reports the sheet's apply to the host.
// The tree is fixed: three images and 19 items. The image list takes bitmaps, so each icon is drawn over a
// key colour that the list turns into the image's mask.
#include "pages/font_page.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "pages/dialog_support.h"
#include "plugin/font_page_ids.h"
#include "prsht.h"
#include "text/text_lookup.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// The tree ---------------------------------------------------------------------------------------------

constexpr int kImageSize = 16;
constexpr COLORREF kMaskKey = RGB(255, 0, 255);  // no icon of the tree uses it
constexpr WORD kIcons[] = {IDI_FONT_ROOT, IDI_FONT_GROUP, IDI_FONT_LEAF};

enum TreeImage : int { kRootImage, kGroupImage, kLeafImage };

constexpr std::size_t kRootTextLimit = 125;
constexpr std::size_t kItemTextLimit = 20;
constexpr std::size_t kRetitleLimit = 256;

struct FontGroup {
  LPCWSTR name;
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

std::u16string CutTo(LPCWSTR text, std::size_t limit) {
  const std::u16string_view view(text ? text : u"");
  return std::u16string(view.substr(0, std::min(view.size(), limit)));
}

HTREEITEM Append(HWND tree, HTREEITEM parent, LPCWSTR text, std::size_t limit, int image) {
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
  SelectObject(canvas, previous);
  const bool added = ImageList_AddMasked(images, bitmap, kMaskKey) >= 0;
  DeleteObject(key);
  DeleteDC(canvas);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  DestroyIcon(icon);
  return added;
}

// A 16 x 16 masked image list of the tree's three icons (root, font group, font size), or nullptr.
HIMAGELIST MakeFontTreeImages() {
  const HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 3, 0);
  if (!images) return nullptr;
  for (WORD icon : kIcons) {
    if (AddIcon(images, icon)) continue;
    ImageList_Destroy(images);
    return nullptr;
  }
  return images;
}

// Empties the tree and fills it: the root titled `title` (at most 125 characters), the groups Font A, Font
// B and Control Font with their sizes, all expanded, the root selected.
void FillFontTree(HWND tree, LPCWSTR title) {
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

// Sets the root item's text (at most 256 characters).
void RetitleFontTree(HWND tree, LPCWSTR title) {
  const HTREEITEM root = TreeView_GetRoot(tree);
  if (!root) return;
  std::u16string cut = CutTo(title, kRetitleLimit);
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = root;
  item.pszText = cut.data();
  SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The page -----------------------------------------------------------------------------------------------

enum FontText : std::size_t { kFontForm, kNotice, kTreeTitle, kFontTextCount };

constexpr TextKey kFontKeys[] = {
    {u"RC_FONTFORM", u"Font", 20},
    {u"RC_STATIC_FONT_NOTICE", u"Select this font size in the application. ", 256},
    {u"RC_RONT_TREETITLE", u"Printer Fonts and Font Sizes", 256},
};
static_assert(std::size(kFontKeys) == kFontTextCount);

HWND TreeOf(HWND page) {
  return GetDlgItem(page, IDC_FONT_TREE);
}

void OpenPage(HWND page, const PROPSHEETPAGEW* sheetPage) {
  KeepPageState(page, sheetPage ? reinterpret_cast<DeviceSheetContext*>(sheetPage->lParam) : nullptr);
  Plugin().openPages.font = page;
  SetDlgItemTextW(page, IDC_FONT_NOTICE, FontTexts()[kNotice]);
  const HWND tree = TreeOf(page);
  TreeView_SetImageList(tree, MakeFontTreeImages(), TVSIL_NORMAL);
  FillFontTree(tree, FontTexts()[kTreeTitle]);
}

void ClosePage(HWND page) {
  ImageList_Destroy(TreeView_SetImageList(TreeOf(page), nullptr, TVSIL_NORMAL));
  if (Plugin().openPages.font == page) Plugin().openPages.font = nullptr;
}

void ReloadTexts(HWND page) {
  RefreshLanguagePath();
  LoadFontTexts();
  SetDlgItemTextW(page, IDC_FONT_NOTICE, FontTexts()[kNotice]);
  RetitleFontTree(TreeOf(page), FontTexts()[kTreeTitle]);
}

INT_PTR AnswerNotification(HWND page, const NMHDR& header) {
  switch (header.code) {
    case PSN_APPLY:
      if (const auto* sheet = PageState<const DeviceSheetContext>(page)) ReportPageApplied(*sheet);
      return Answer(page, PSNRET_NOERROR);
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
      return Answer(page, PSNRET_NOERROR);
    default:
      return FALSE;
  }
}

}  // namespace

TextSection& FontTexts() {
  static TextSection section(u"FONT", kFontKeys);
  return section;
}

void LoadFontTexts() {
  FontTexts().Load();
}

LPCWSTR FontPageTitle() {
  return FontTexts()[kFontForm];
}

INT_PTR CALLBACK FontPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(page, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
      return TRUE;
    case WM_PAINT:
      ReloadTexts(page);
      return FALSE;
    case WM_NOTIFY:
      return AnswerNotification(page, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      ClosePage(page);
      return FALSE;
    default:
      return FALSE;
  }
}
