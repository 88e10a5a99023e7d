// Object creation, selection, deletion and description: GetStockObject, CreateSolidBrush, CreateHatchBrush,
// CreatePen, SelectObject, DeleteObject, GetObject and GetObjectType.
#include <cstring>

#include "gdi_fixture.h"

namespace vwin::gdi::testing {
namespace {

class ObjectsTest : public GdiTest {};

// This is a handle value that no creation call returned. The failure cases use it to check that
// each call refuses it with ERROR_INVALID_HANDLE.
const HGDIOBJ kBogus = reinterpret_cast<HGDIOBJ>(0x7777);

struct StockCase {
  const char* name;
  int index;
  DWORD type;
};

// Each stock index must return the same handle on every call and carry the listed object type.
// Indices outside the table (-1 and 99) must return null.
TEST_F(ObjectsTest, StockObjectsHaveTheirTypes) {
  const StockCase cases[] = {
      {"white brush", WHITE_BRUSH, OBJ_BRUSH}, {"black brush", BLACK_BRUSH, OBJ_BRUSH},
      {"null brush", NULL_BRUSH, OBJ_BRUSH},   {"black pen", BLACK_PEN, OBJ_PEN},
      {"null pen", NULL_PEN, OBJ_PEN},         {"GUI font", DEFAULT_GUI_FONT, OBJ_FONT},
      {"system font", SYSTEM_FONT, OBJ_FONT},  {"fixed font", ANSI_FIXED_FONT, OBJ_FONT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HGDIOBJ object = GetStockObject(c.index);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetStockObject(c.index), object);
    EXPECT_EQ(GetObjectType(object), c.type);
  }
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

// GetObject returns the number of bytes it wrote, which is the full structure size when the buffer
// is big enough.
TEST_F(ObjectsTest, StockObjectsDescribeThemselves) {
  LOGBRUSH brush{};
  EXPECT_EQ(GetObjectW(GetStockObject(BLACK_BRUSH), sizeof(brush), &brush), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(brush.lbStyle, UINT{BS_SOLID});
  EXPECT_EQ(brush.lbColor, kBlack);
  EXPECT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof(brush), &brush), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(brush.lbStyle, UINT{BS_NULL});
  LOGPEN pen{};
  EXPECT_EQ(GetObjectW(GetStockObject(NULL_PEN), sizeof(pen), &pen), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(pen.lopnStyle, UINT{PS_NULL});
  LOGFONTW font{};
  EXPECT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font), static_cast<int>(sizeof(LOGFONTW)));
  // A negative lfHeight gives the character height rather than the cell height.
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Shell Dlg");
  LOGFONTA ansi{};
  // The ANSI call fills a LOGFONTA, so the face name comes back as a char string.
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof(ansi), &ansi), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(ansi.lfWeight, FW_BOLD);
  EXPECT_STREQ(ansi.lfFaceName, "System");
}

struct CreateCase {
  const char* name;
  // The cases hold captureless lambdas, which convert to this plain function pointer.
  HGDIOBJ (*create)();
  DWORD type;        // 0: creation fails
  DWORD last_error;  // after a failed creation
};

TEST_F(ObjectsTest, CreationTable) {
  const CreateCase cases[] = {
      {"solid brush", [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 2, 3))); }, OBJ_BRUSH, 0},
      {"hatch brush", [] { return HGDIOBJ(CreateHatchBrush(HS_CROSS, RGB(1, 2, 3))); }, OBJ_BRUSH, 0},
      {"hatch out of range", [] { return HGDIOBJ(CreateHatchBrush(6, 0)); }, 0, ERROR_INVALID_PARAMETER},
      {"indirect null brush",
       [] {
         // A BS_NULL brush made from a LOGBRUSH is still a real brush object of type OBJ_BRUSH.
         const LOGBRUSH log{BS_NULL, 0, 0};
         return HGDIOBJ(CreateBrushIndirect(&log));
       },
       OBJ_BRUSH, 0},
      {"indirect without structure", [] { return HGDIOBJ(CreateBrushIndirect(nullptr)); }, 0, ERROR_INVALID_PARAMETER},
      {"solid pen", [] { return HGDIOBJ(CreatePen(PS_SOLID, 3, RGB(9, 9, 9))); }, OBJ_PEN, 0},
      {"dotted pen", [] { return HGDIOBJ(CreatePen(PS_DOT, 1, 0)); }, OBJ_PEN, 0},
      {"unknown pen style", [] { return HGDIOBJ(CreatePen(42, 1, 0)); }, 0, ERROR_INVALID_PARAMETER},
      {"font", [] { return HGDIOBJ(CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial")); }, OBJ_FONT, 0},
      {"font without LOGFONT", [] { return HGDIOBJ(CreateFontIndirectW(nullptr)); }, 0, ERROR_INVALID_PARAMETER},
      {"bitmap", [] { return HGDIOBJ(CreateBitmap(8, 8, 1, 1, nullptr)); }, OBJ_BITMAP, 0},
      {"bitmap with two planes", [] { return HGDIOBJ(CreateBitmap(8, 8, 2, 1, nullptr)); }, 0, ERROR_INVALID_PARAMETER},
      {"memory device context", [] { return HGDIOBJ(CreateCompatibleDC(nullptr)); }, OBJ_MEMDC, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sentinel shows whether a call touched the last error. Failures must replace it with the
    // listed code, and successes must leave it unchanged.
    SetLastError(kSentinel);
    const HGDIOBJ object = c.create();
    if (c.type == 0) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(GetLastError(), c.last_error);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetLastError(), kSentinel);
    EXPECT_EQ(GetObjectType(object), c.type);
    // Memory DCs are freed with DeleteDC; every other type in the table is freed with
    // DeleteObject.
    if (c.type == OBJ_MEMDC) {
      EXPECT_TRUE(DeleteDC(static_cast<HDC>(object)));
    } else {
      EXPECT_TRUE(DeleteObject(object));
    }
    // Once deleted, the handle no longer resolves: GetObjectType returns 0 and sets
    // ERROR_INVALID_HANDLE.
    SetLastError(kSentinel);
    EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(ObjectsTest, CreatedObjectsDescribeWhatWasAsked) {
  const HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(10, 20, 30));
  LOGBRUSH brush{};
  EXPECT_EQ(GetObjectW(hatch, sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
  EXPECT_EQ(brush.lbStyle, UINT{BS_HATCHED});
  EXPECT_EQ(brush.lbColor, RGB(10, 20, 30));
  EXPECT_EQ(brush.lbHatch, ULONG_PTR{HS_BDIAGONAL});
  const HPEN pen = CreatePen(PS_SOLID, 4, RGB(1, 2, 3));
  LOGPEN log{};
  EXPECT_EQ(GetObjectW(pen, sizeof(log), &log), static_cast<int>(sizeof(log)));
  EXPECT_EQ(log.lopnWidth.x, 4);
  EXPECT_EQ(log.lopnColor, RGB(1, 2, 3));
  LOGFONTA asked{};
  asked.lfHeight = -33;
  asked.lfWeight = FW_BOLD;
  asked.lfItalic = TRUE;
  asked.lfEscapement = 450;
  asked.lfCharSet = GB2312_CHARSET;
  std::strcpy(asked.lfFaceName, "DejaVu Serif");
  const HFONT font = CreateFontIndirectA(&asked);
  LOGFONTW wide{};
  // The font was made from a LOGFONTA and is read back as wide, so every field and the face name
  // must survive the conversion.
  EXPECT_EQ(GetObjectW(font, sizeof(wide), &wide), static_cast<int>(sizeof(wide)));
  EXPECT_EQ(wide.lfHeight, -33);
  EXPECT_EQ(wide.lfEscapement, 450);
  EXPECT_EQ(wide.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(std::u16string(wide.lfFaceName), u"DejaVu Serif");
  LOGFONTA back{};
  EXPECT_EQ(GetObjectA(font, sizeof(back), &back), static_cast<int>(sizeof(back)));
  // asked and back were both value-initialised, so the padding and the unused face-name bytes are
  // zero on both sides. That is what lets memcmp compare the whole structure.
  EXPECT_EQ(std::memcmp(&back, &asked, sizeof(back)), 0);
  // A null buffer of size 0 asks only for the size needed, which differs between the W and A
  // forms.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
  for (HGDIOBJ object : {HGDIOBJ(hatch), HGDIOBJ(pen), HGDIOBJ(font)}) EXPECT_TRUE(DeleteObject(object));
}

TEST_F(ObjectsTest, SelectObjectReturnsWhatWasSelectedBefore) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HFONT font = CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  // A fresh memory DC starts with the white brush, the black pen and the system font, so each
  // first selection returns one of these.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), HGDIOBJ(brush));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), HGDIOBJ(pen));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), HGDIOBJ(font));
  // Putting stock objects back returns the created ones, so none of them is still selected when it
  // is deleted.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), HGDIOBJ(brush));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), HGDIOBJ(pen));
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), HGDIOBJ(font));
  for (HGDIOBJ object : {HGDIOBJ(brush), HGDIOBJ(pen), HGDIOBJ(font)}) EXPECT_TRUE(DeleteObject(object));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(ObjectsTest, ABitmapIsSelectedIntoOneDeviceContextAtATime) {
  const HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  // The first selection returns the memory DC's own default bitmap, which is a real OBJ_BITMAP.
  const HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(GetObjectType(original), DWORD{OBJ_BITMAP});
  // While first holds the bitmap, selecting it into second fails with null.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  SetLastError(kSentinel);
  // Deleting a selected bitmap fails, and the handle keeps resolving as a bitmap.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), DWORD{OBJ_BITMAP});
  // Selecting the original back releases the bitmap, so second can then take it and later give it
  // up.
  EXPECT_EQ(SelectObject(first, original), HGDIOBJ(bitmap));
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(second, original), HGDIOBJ(bitmap));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
}

TEST_F(ObjectsTest, ASelectedPenIsDeletedButStaysInUseUntilReplaced) {
  Canvas canvas(8, 3);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(canvas.dc(), pen);
  // Deleting a selected pen reports success and the handle stops resolving at once. The DC still
  // draws in red with it until another pen replaces it, and SelectObject then hands back the old
  // handle value.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 8, 1);
  EXPECT_EQ(canvas.at(3, 1), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), HGDIOBJ(pen));
}

TEST_F(ObjectsTest, StockObjectsSurviveDeletion) {
  // Deleting a stock object reports TRUE but leaves it usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), DWORD{OBJ_BRUSH});
}

struct InvalidCase {
  const char* name;
  // call returns true when the call under test reported failure the way the case expects.
  bool (*call)(HDC valid_dc);
  DWORD last_error;
};

// The last two cases expect kSentinel: passing a DC where an object belongs fails without setting
// the last error.
TEST_F(ObjectsTest, InvalidHandlesAreRefused) {
  const InvalidCase cases[] = {
      {"DeleteObject", [](HDC) { return DeleteObject(kBogus) == FALSE; }, ERROR_INVALID_HANDLE},
      {"DeleteObject of a null handle", [](HDC) { return DeleteObject(nullptr) == FALSE; }, ERROR_INVALID_HANDLE},
      {"GetObject", [](HDC) { return GetObjectW(kBogus, 0, nullptr) == 0; }, ERROR_INVALID_HANDLE},
      {"SelectObject into a bogus DC",
       [](HDC) { return SelectObject(static_cast<HDC>(kBogus), GetStockObject(BLACK_PEN)) == nullptr; },
       ERROR_INVALID_HANDLE},
      {"SelectObject of a bogus object", [](HDC dc) { return SelectObject(dc, kBogus) == nullptr; },
       ERROR_INVALID_HANDLE},
      {"DeleteDC", [](HDC) { return DeleteDC(static_cast<HDC>(kBogus)) == FALSE; }, ERROR_INVALID_HANDLE},
      {"CreateCompatibleDC of a bogus DC", [](HDC) { return CreateCompatibleDC(static_cast<HDC>(kBogus)) == nullptr; },
       ERROR_INVALID_HANDLE},
      {"GetCurrentObject of a bad type", [](HDC dc) { return GetCurrentObject(dc, 99) == nullptr; },
       ERROR_INVALID_PARAMETER},
      {"DeleteObject of a device context", [](HDC dc) { return DeleteObject(dc) == FALSE; }, kSentinel},
      {"SelectObject of a device context", [](HDC dc) { return SelectObject(dc, dc) == nullptr; }, kSentinel},
  };
  // The single real DC lets the cases that need a valid DC make only their other argument bad.
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_TRUE(c.call(dc));
    EXPECT_EQ(GetLastError(), c.last_error);
  }
  EXPECT_TRUE(DeleteDC(dc));
}

struct AttributeCase {
  const char* name;
  int (*set)(HDC, int);
  int value;
  int previous;
  int result_on_bad_value;
};

// Each setter must return the previous value. A repeat with the same value returns that value
// without touching the last error. The value 77 is refused with 0 and ERROR_INVALID_PARAMETER. The
// mapping mode's previous value is MM_TEXT because a fresh DC already uses it.
TEST_F(ObjectsTest, AttributeSettersReturnThePreviousValue) {
  const AttributeCase cases[] = {
      {"background mode", [](HDC dc, int v) { return SetBkMode(dc, v); }, TRANSPARENT, OPAQUE, 0},
      {"stretch mode", [](HDC dc, int v) { return SetStretchBltMode(dc, v); }, COLORONCOLOR, BLACKONWHITE, 0},
      {"mix mode", [](HDC dc, int v) { return SetROP2(dc, v); }, R2_XORPEN, R2_COPYPEN, 0},
      {"mapping mode", [](HDC dc, int v) { return SetMapMode(dc, v); }, MM_TEXT, MM_TEXT, 0},
  };
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(c.set(dc, c.value), c.previous);
    EXPECT_EQ(c.set(dc, c.value), c.value);
    EXPECT_EQ(GetLastError(), kSentinel);
    EXPECT_EQ(c.set(dc, 77), c.result_on_bad_value);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  SetLastError(kSentinel);
  // MM_LOMETRIC is not rejected as an unknown value. SetMapMode returns 0 and reports
  // ERROR_CALL_NOT_IMPLEMENTED instead.
  EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
  // A fresh DC has black text, a white background and top-left text alignment.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), kBlack);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), kWhite);
  EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(SetTextAlign(dc, TA_BASELINE | TA_CENTER), UINT{TA_TOP | TA_LEFT});
  EXPECT_EQ(GetTextAlign(dc), UINT{TA_BASELINE | TA_CENTER});
  // A colour setter reports failure with CLR_INVALID rather than 0.
  EXPECT_EQ(SetTextColor(static_cast<HDC>(kBogus), 0), CLR_INVALID);
  EXPECT_TRUE(DeleteDC(dc));
}

struct CapsCase {
  const char* name;
  int index;
  int expected;
};

// A memory DC made from null reports a 1024 by 768 screen at 96 dpi. The sizes in millimetres
// follow from that: 1024 / 96 = 10.67 in, which is about 271 mm, and 768 / 96 = 8 in, which is
// about 203 mm. An unknown index gives 0.
TEST_F(ObjectsTest, DeviceCapsDescribeTheScreen) {
  const CapsCase cases[] = {
      {"LOGPIXELSX", LOGPIXELSX, 96}, {"LOGPIXELSY", LOGPIXELSY, 96}, {"HORZRES", HORZRES, 1024},
      {"VERTRES", VERTRES, 768},      {"BITSPIXEL", BITSPIXEL, 32},   {"PLANES", PLANES, 1},
      {"HORZSIZE", HORZSIZE, 271},    {"VERTSIZE", VERTSIZE, 203},    {"TECHNOLOGY", TECHNOLOGY, DT_RASDISPLAY},
      {"unknown", 1000, 0},
  };
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetDeviceCaps(dc, c.index), c.expected);
  }
  // A bogus DC gives 0 for any index.
  EXPECT_EQ(GetDeviceCaps(static_cast<HDC>(kBogus), LOGPIXELSX), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
}  // namespace vwin::gdi::testing
