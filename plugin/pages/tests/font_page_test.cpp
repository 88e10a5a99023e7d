// The Font page of the device sheet: the fixed tree of 19 fonts, all expanded with the root selected, its
// three images from the icon resources, the notice, the texts reloaded at each repaint, the page's window
// recorded while it is open, and the apply reported to the host.
#include "pages/font_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commctrl.h"
#include "compstui.h"
#include "core/plugin_state.h"
#include "core/sheet_context.h"
#include "core/sheet_protocol.h"
#include "libloaderapi.h"
#include "pages/tests/sheet_fixture.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// One expected row of the tree, in the order a depth-first walk meets it: depth, text and image
// index. The image index is also expected as the selected image.
struct TreeRow {
  int level;
  const WCHAR* text;
  int image;
};

// The root sits at depth 0, the three font groups at 1 and each group's sizes at 2. That gives 19
// rows, matching the TVM_GETCOUNT check in the first test.
const TreeRow kTree[] = {
    {0, u"Printer Fonts and Font Sizes", 0},
    {1, u"Font A", 1},
    {2, u"FontA11    9.5", 2},
    {2, u"FontA12    19.0", 2},
    {2, u"FontA21    9.5", 2},
    {2, u"FontA22   19.0", 2},
    {2, u"FontA24   38.5", 2},
    {2, u"FontA42   19.0", 2},
    {2, u"FontA44   38.5", 2},
    {1, u"Font B", 1},
    {2, u"FontB11    7.0", 2},
    {2, u"FontB12    13.5", 2},
    {2, u"FontB21    7.0", 2},
    {2, u"FontB22   13.5", 2},
    {2, u"FontB24   27.0", 2},
    {2, u"FontB42   13.5", 2},
    {2, u"FontB44   27.0", 2},
    {1, u"Control Font", 1},
    {2, u"Control    1.0", 2},
};

// What the tree control reports for one item, with its handle so the selection can be compared.
struct ShownItem {
  int level;
  std::u16string text;
  int image;
  int selectedImage;
  UINT state;
  HTREEITEM handle;
};

// Walks siblings in order and recurses into each item's children before the next sibling, so items
// come out in pre-order with their depth. A null child ends the inner loop at once.
void Walk(HWND tree, HTREEITEM item, int level, std::vector<ShownItem>& out) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    WCHAR text[300] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    data.hItem = item;
    // All low 16 state bits are requested, so TVIS_EXPANDED is among those returned.
    data.stateMask = 0xFFFF;
    data.pszText = text;
    // The 300-unit buffer is larger than the 255 units the repaint test expects, so a cut seen
    // there comes from the page, not from this read.
    data.cchTextMax = 300;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    out.push_back(ShownItem{level, text, data.iImage, data.iSelectedImage, data.state, item});
    Walk(tree, TreeView_GetChild(tree, item), level + 1, out);
  }
}

std::vector<ShownItem> ShownTree(HWND tree) {
  std::vector<ShownItem> items;
  Walk(tree, TreeView_GetRoot(tree), 0, items);
  return items;
}

class FontPageTest : public PageSheetTest {
 protected:
  // Start runs before the context is filled. The host handle and callback let the page's apply
  // reach the recording host. lastPage gets a value the apply test expects back as lParam1.
  void SetUp() override {
    Start();
    context_.hComPropSheet = HostSheetHandle();
    context_.pfnComPropSheet = HostCallback;
    context_.lastPage = 0x77;
  }
  // Loads the "FONT" texts as the device sheet's start does, then runs the sheet.
  INT_PTR RunFontSheet(std::vector<Step> steps) {
    // The texts are loaded before the page is described, so FontPageTitle already holds the tab's
    // title.
    LoadFontTexts();
    return RunSheet({DescribePage(IDD_FONT, FontPageTitle(), FontPageProc, reinterpret_cast<LPARAM>(&context_))},
                    u"Receipt", std::move(steps));
  }
  static HWND Tree() { return PageItem(IDC_FONT_TREE); }

  DeviceSheetContext context_{};
};

TEST_F(FontPageTest, TheTreeHoldsNineteenFontsExpandedWithTheRootSelected) {
  RunFontSheet({[] {
                  EXPECT_EQ(SendMessageW(Tree(), TVM_GETCOUNT, 0, 0), 19);
                  const std::vector<ShownItem> shown = ShownTree(Tree());
                  ASSERT_EQ(shown.size(), std::size(kTree));
                  for (std::size_t i = 0; i < shown.size(); ++i) {
                    SCOPED_TRACE(i);
                    EXPECT_EQ(shown[i].level, kTree[i].level);
                    EXPECT_EQ(shown[i].text, kTree[i].text);
                    EXPECT_EQ(shown[i].image, kTree[i].image);
                    EXPECT_EQ(shown[i].selectedImage, kTree[i].image);
                    // Only the root and the groups have children, so only rows at depth 0 and 1
                    // are required to be expanded.
                    if (kTree[i].level < 2) {
                      EXPECT_TRUE(shown[i].state & TVIS_EXPANDED) << "expanded";
                    }
                  }
                  EXPECT_EQ(TreeView_GetSelection(Tree()), shown[0].handle);
                  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Tree(), GWL_STYLE));
                  const DWORD lines = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
                  EXPECT_EQ(style & lines, lines);
                  // Reloaded at the first paint; the profile lookup drops a default's trailing blank.
                  EXPECT_EQ(TextOf(PageItem(IDC_FONT_NOTICE)), u"Select this font size in the application.");
                },
                [] { PressButton(PSBTN_CANCEL); }});
}

// An image of the list and an icon drawn over the same background.
std::vector<COLORREF> Drawn(const std::function<void(HDC)>& draw) {
  // Both drawings go onto the same 16 by 16 canvas filled with one colour. Pixels a transparent
  // image or icon leaves untouched then read the same, and the two results compare equal.
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
  const HGDIOBJ previous = SelectObject(dc, canvas);
  const HBRUSH background = CreateSolidBrush(RGB(0, 128, 128));
  const RECT area{0, 0, 16, 16};
  FillRect(dc, &area, background);
  draw(dc);
  std::vector<COLORREF> pixels;
  // Pixels are read row by row, top to bottom, giving 256 values in a fixed order.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
  // The old bitmap goes back into the DC before the canvas is deleted, since a bitmap still
  // selected into a DC cannot be deleted.
  SelectObject(dc, previous);
  DeleteObject(background);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST_F(FontPageTest, TheImagesAreTheThreeIconsInOrder) {
  RunFontSheet({[] {
                  const auto images =
                      reinterpret_cast<HIMAGELIST>(SendMessageW(Tree(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
                  ASSERT_NE(images, nullptr);
                  EXPECT_EQ(ImageList_GetImageCount(images), 3);
                  int cx = 0, cy = 0;
                  ImageList_GetIconSize(images, &cx, &cy);
                  EXPECT_EQ(cx, 16);
                  EXPECT_EQ(cy, 16);
                  const WORD icons[] = {IDI_FONT_ROOT, IDI_FONT_GROUP, IDI_FONT_LEAF};
                  std::vector<std::vector<COLORREF>> seen;
                  for (int i = 0; i < 3; ++i) {
                    SCOPED_TRACE(i);
                    // The icons come from the running executable's resources and are expected at
                    // image indexes 0, 1 and 2 in this order.
                    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icons[i]));
                    ASSERT_NE(icon, nullptr);
                    // ILD_TRANSPARENT draws through the list's mask, so the image lands on the
                    // background as DrawIcon lays the icon there.
                    const auto image = Drawn([&](HDC dc) { ImageList_Draw(images, i, dc, 0, 0, ILD_TRANSPARENT); });
                    EXPECT_EQ(image, Drawn([&](HDC dc) { DrawIcon(dc, 0, 0, icon); }));
                    DestroyIcon(icon);
                    // Each image must differ from every earlier one, so the three indexes cannot
                    // all hold one icon.
                    for (const auto& other : seen) EXPECT_NE(image, other) << "three different images";
                    seen.push_back(image);
                  }
                },
                [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(FontPageTest, ARepaintShowsTheLanguageChosenMeanwhile) {
  // 300 units, longer than the 255 the tree root is expected to keep.
  const std::u16string longTitle(300, u'T');
  RunFontSheet({[] { EXPECT_EQ(ShownTree(Tree())[0].text, u"Printer Fonts and Font Sizes"); },
                [this] {
                  // The language file gets new Font texts while the sheet is open.
                  WriteIni(UserFile(u"PT_Wvx3364.res"),
                           u"[FONT]\r\nRC_FONTFORM=Fontes\r\nRC_STATIC_FONT_NOTICE=Selecione este tamanho.\r\n"
                           u"RC_RONT_TREETITLE=Fontes da impressora e tamanhos\r\n");
                  SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");  // the repaint reads the registry
                  Repaint(Page());
                },
                [] {
                  // The root's text comes from RC_RONT_TREETITLE, the key as written in the file.
                  EXPECT_EQ(ShownTree(Tree())[0].text, u"Fontes da impressora e tamanhos");
                  EXPECT_EQ(TextOf(PageItem(IDC_FONT_NOTICE)), u"Selecione este tamanho.");
                  // The title text behind FontPageTitle is reloaded as well.
                  EXPECT_EQ(std::u16string(FontPageTitle()), u"Fontes");
                  // Still 19 items: the repaint relabels the root without adding items.
                  EXPECT_EQ(ShownTree(Tree()).size(), 19u);
                },
                [&] {
                  // The file is rewritten with only the tree title, 300 units long.
                  WriteIni(UserFile(u"PT_Wvx3364.res"), u"[FONT]\r\nRC_RONT_TREETITLE=" + longTitle + u"\r\n");
                  Repaint(Page());
                },
                [&] {
                  EXPECT_EQ(ShownTree(Tree())[0].text, longTitle.substr(0, 255)) << "cut to its buffer";
                  PressButton(PSBTN_CANCEL);
                }});
}

TEST_F(FontPageTest, ThePageIsRecordedWhileOpenAndReportsTheApply) {
  HWND recorded = nullptr;
  RunFontSheet({[&] {
                  // Read during the first step, while the page is up.
                  recorded = Plugin().openPages.font;
                  EXPECT_EQ(recorded, Page());
                },
                [] { PressButton(PSBTN_OK); }});
  // Guards against the step never running, which would leave both values null and let the next
  // check pass.
  EXPECT_NE(recorded, nullptr);
  EXPECT_EQ(Plugin().openPages.font, nullptr) << "forgotten when the page closes";
  // OK makes exactly one host call, through the handle set in the context.
  ASSERT_EQ(HostCalls().size(), 1u);
  EXPECT_EQ(HostCalls()[0].sheet, HostSheetHandle());
  EXPECT_EQ(HostCalls()[0].function, static_cast<UINT>(CPSFUNC_SET_RESULT));
  EXPECT_EQ(HostCalls()[0].lParam1, 0x77) << "the device sheet's last page";
  EXPECT_EQ(HostCalls()[0].lParam2, CPSUI_OK);
}

TEST_F(FontPageTest, TheControlsSitWhereTheTemplatePutsThem) {
  RunFontSheet({[] {
                  const struct {
                    int id;
                    RECT dialogUnits;
                  } controls[] = {{IDC_FONT_TREE, {7, 7, 267, 158}}, {IDC_FONT_NOTICE, {7, 172, 267, 16}}};
                  for (const auto& c : controls) {
                    // TemplatePlace turns the dialog-unit rectangle into coordinates for this
                    // page, so the check rests on the page's own unit conversion.
                    const RECT expected = TemplatePlace(Page(), c.dialogUnits);
                    const RECT actual = PlaceOf(PageItem(c.id));
                    EXPECT_EQ(actual.left, expected.left) << c.id;
                    EXPECT_EQ(actual.top, expected.top) << c.id;
                    EXPECT_EQ(actual.right, expected.right) << c.id;
                    EXPECT_EQ(actual.bottom, expected.bottom) << c.id;
                  }
                },
                [] { PressButton(PSBTN_CANCEL); }});
}

}  // namespace
