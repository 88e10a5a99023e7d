// Image lists (images cut from bitmaps, masks, drawing) and the IP address control (fields set, read,
// cleared and typed by a person).
#include "comctl_test.h"
#include "wingdi.h"

namespace vwin::comctl::testing {
namespace {

class ImageListTest : public ComctlTest {
 protected:
  // A bitmap of `count` 4x4 squares: square i is filled with colours[i], with a magenta pixel at (0, 0).
  static HBITMAP strip(std::vector<COLORREF> colours) {
    // Uses a bitmap compatible with the screen, painted pixel by pixel through a separate memory
    // DC.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4 * static_cast<int>(colours.size()), 4);
    ReleaseDC(nullptr, screen);
    HDC hdc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(hdc, bitmap);
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          SetPixel(hdc, static_cast<int>(i) * 4 + x, y, (x == 0 && y == 0) ? RGB(255, 0, 255) : colours[i]);
    // Deselects the bitmap before deleting the DC, because GDI lets a bitmap be selected into only
    // one DC at a time and the caller will select it elsewhere.
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    return bitmap;
  }
};

TEST_F(ImageListTest, AddsSquaresAndDrawsThemWithTheirMask) {
  // Images are 4x4, with room for 2 at first and growth by 2.
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  HBITMAP two = strip({RGB(255, 0, 0), RGB(0, 0, 255)});
  HBITMAP one = strip({RGB(0, 255, 0)});
  // The two-square strip becomes images 0 (red) and 1 (blue), with magenta as the mask colour. The
  // green square, added without a mask, becomes image 2.
  EXPECT_EQ(ImageList_AddMasked(list, two, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_Add(list, one, nullptr), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);

  HDC screen = GetDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 8, 4);
  ReleaseDC(nullptr, screen);
  HDC hdc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(hdc, canvas);
  // Fills the canvas with a colour no image uses, so any pixel left transparent shows it.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 4; ++y) SetPixel(hdc, x, y, RGB(1, 2, 3));
  // Draws blue image 1 masked at x=0 and unmasked green image 2 at x=4. Index 3 is past the three
  // images, so that draw fails.
  EXPECT_TRUE(ImageList_Draw(list, 1, hdc, 0, 0, ILD_TRANSPARENT));
  EXPECT_TRUE(ImageList_Draw(list, 2, hdc, 4, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, 3, hdc, 0, 0, ILD_NORMAL));
  struct Case {
    int x, y;
    COLORREF expected;
  };
  // (0,0) is blue's magenta pixel, masked out, so the background shows. (1,1) is blue. (4,0) keeps
  // green's magenta because that image has no mask, and (5,2) is green.
  const Case cases[] = {{0, 0, RGB(1, 2, 3)}, {1, 1, RGB(0, 0, 255)}, {4, 0, RGB(255, 0, 255)}, {5, 2, RGB(0, 255, 0)}};
  // The mask drops the top byte of the COLORREF, leaving only the red, green and blue bytes to
  // compare.
  for (const Case& c : cases) EXPECT_EQ(GetPixel(hdc, c.x, c.y) & 0xFFFFFF, c.expected) << c.x << "," << c.y;
  SelectObject(hdc, previous);
  DeleteDC(hdc);
  DeleteObject(canvas);
  DeleteObject(one);
  DeleteObject(two);

  // After removing index 0, two images remain; index -1 then removes all of them.
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(nullptr));
}

class IpAddressTest : public ComctlTest {};

TEST_F(IpAddressTest, AddressesAreSetReadAndCleared) {
  HWND ip = child(WC_IPADDRESSW, WS_TABSTOP, 10, 10, 160, 22);
  DWORD address = 0;
  EXPECT_TRUE(SendMessageW(ip, IPM_ISBLANK, 0, 0));
  // IPM_GETADDRESS returns the number of fields that are not blank: 0 here, and 4 once an address
  // is set.
  EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 0);
  SendMessageW(ip, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
  EXPECT_FALSE(SendMessageW(ip, IPM_ISBLANK, 0, 0));
  EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20)));
  // FIRST_IPADDRESS reads the highest byte and FOURTH_IPADDRESS the lowest, matching the order
  // MAKEIPADDRESS takes.
  EXPECT_EQ(FIRST_IPADDRESS(address), 192u);
  EXPECT_EQ(FOURTH_IPADDRESS(address), 20u);
  SendMessageW(ip, IPM_CLEARADDRESS, 0, 0);
  EXPECT_TRUE(SendMessageW(ip, IPM_ISBLANK, 0, 0));
}

TEST_F(IpAddressTest, TypingMovesAcrossFieldsAndClampsOnLeaving) {
  HWND ip = child(WC_IPADDRESSW, WS_TABSTOP, 10, 10, 160, 22);
  // The control must have focus, and that must be settled, before typing, or the keys would go
  // elsewhere.
  SendMessageW(ip, IPM_SETFOCUS, 0, 0);
  Person::settle();
  // The text has an out-of-range third field and a stray letter; Tab then leaves the last field.
  // Only the settle that follows turns all these events into messages.
  Person::type(u"10.0.300.7x");
  Person::key(VK_TAB);
  Person::settle();
  DWORD address = 0;
  EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(10, 0, 255, 7)));
  // Counts only the field-change notifications among everything the parent logged.
  const int changed = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const Seen& entry) {
    return entry.message == WM_NOTIFY && entry.code == IPN_FIELDCHANGED;
  }));
  EXPECT_EQ(changed, 3) << describe(seen);
}

// A person types the dots too: the dot after a full field, which has moved on already, is not a
// second move.
TEST_F(IpAddressTest, TypedDotsAfterFullFieldsDoNotSkipAField) {
  HWND ip = child(WC_IPADDRESSW, WS_TABSTOP, 10, 10, 160, 22);
  SendMessageW(ip, IPM_SETFOCUS, 0, 0);
  Person::settle();
  Person::type(u"192.168.1.20");
  Person::settle();
  DWORD address = 0;
  EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20)));
}

}  // namespace
}  // namespace vwin::comctl::testing
