// The resources compiled into this test program from resources/tests/user_test.rc: FindResource and
// friends, strings, bitmaps, icons, and the DLGINIT data of a dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "errhandlingapi.h"
#include "user/dialog_init.h"
#include "user/dialog_template.h"
#include "user/module_instance.h"
#include "user_fixture.h"
#include "user_test_ids.h"

namespace vwin::user::testing {
namespace {

// Set as the last error before each call. Unchanged, it shows that a successful lookup set no
// error code.
constexpr DWORD kSentinel = 0xdeadbeef;

class ResourcesTest : public UserTest {};

TEST_F(ResourcesTest, FindsAndLoadsCompiledResources) {
  struct Case {
    const char* name;
    const WCHAR* type;
    const WCHAR* resource;
    bool found;
    DWORD error;
  };
  // Types 5, 2 and 14 are RT_DIALOG, RT_BITMAP and RT_GROUP_ICON. "#100" looks up the numeric id
  // 100 given as a string. A missing type and a missing name must report different errors.
  const Case cases[] = {
      {"dialog by id", MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(IDD_NAVIGATION), true, kSentinel},
      {"dialog by #id", MAKEINTRESOURCEW(5), u"#100", true, kSentinel},
      {"bitmap", MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(IDB_PICTURE), true, kSentinel},
      {"group icon", MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(IDI_APP), true, kSentinel},
      {"missing dialog", MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(999), false, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"missing type", MAKEINTRESOURCEW(9), MAKEINTRESOURCEW(1), false, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"named type", u"NOSUCHTYPE", u"THING", false, ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& test : cases) {
    SetLastError(kSentinel);
    HRSRC info = FindResourceW(nullptr, test.resource, test.type);
    EXPECT_EQ(info != nullptr, test.found) << test.name;
    EXPECT_EQ(GetLastError(), test.error) << test.name;
    // Only resources that were found are loaded and must have a nonzero size.
    if (!info) continue;
    HGLOBAL loaded = LoadResource(nullptr, info);
    EXPECT_NE(LockResource(loaded), nullptr) << test.name;
    EXPECT_GT(SizeofResource(nullptr, info), 0u) << test.name;
  }
}

TEST_F(ResourcesTest, DialogTemplateKeepsTheScriptsGeometryAndStyles) {
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_NAVIGATION), MAKEINTRESOURCEW(5));
  const auto dialog = parse_dialog_template(LockResource(LoadResource(nullptr, info)));
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->extended);
  EXPECT_EQ(dialog->title, u"Navigation");
  EXPECT_EQ(dialog->face, u"MS Shell Dlg");
  EXPECT_EQ(dialog->point_size, 8);
  EXPECT_EQ(dialog->cx, 200);
  // Only the listed bits are compared, so other bits the compiler adds do not matter.
  EXPECT_EQ(dialog->style & (DS_MODALFRAME | DS_SETFONT | WS_CAPTION),
            static_cast<DWORD>(DS_MODALFRAME | DS_SETFONT | WS_CAPTION));
  ASSERT_EQ(dialog->items.size(), 11u);
  // Indexes follow the order of the controls in the script.
  const DialogItemTemplate& second_radio = dialog->items[4];
  EXPECT_EQ(second_radio.id, static_cast<DWORD>(IDC_SECOND_RADIO));
  EXPECT_EQ(second_radio.class_name.ordinal, 0x80);
  EXPECT_EQ(second_radio.style & (BS_TYPEMASK | WS_TABSTOP | WS_CHILD | WS_VISIBLE),
            static_cast<DWORD>(BS_AUTORADIOBUTTON | WS_CHILD | WS_VISIBLE));
  const DialogItemTemplate& edit = dialog->items[1];
  EXPECT_EQ(edit.style & (ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
            static_cast<DWORD>(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
  EXPECT_EQ(edit.x, 40);
  EXPECT_EQ(edit.cy, 14);
}

TEST_F(ResourcesTest, LoadsStringsOfTheStringTable) {
  WCHAR text[64]{};
  // The result counts characters without the terminator.
  EXPECT_EQ(LoadStringW(nullptr, IDS_GREETING, text, 64), 27);
  EXPECT_EQ(std::u16string(text), u"Hello from the string table");
  EXPECT_EQ(LoadStringW(nullptr, IDS_FAR, text, 64), 6);
  EXPECT_EQ(std::u16string(text), u"Caf\u00E9 \u4E2D");
  // A buffer of 6 holds 5 characters and the terminator.
  EXPECT_EQ(LoadStringW(nullptr, IDS_GREETING, text, 6), 5);
  EXPECT_EQ(std::u16string(text), u"Hello");
  // Id 305 has no string, so the result is 0.
  EXPECT_EQ(LoadStringW(nullptr, 305, text, 64), 0);
  const WCHAR* direct = nullptr;
  // A buffer size of 0 makes LoadStringW store a pointer into the resource itself. That text has
  // no terminator, so it is read with the returned length.
  EXPECT_EQ(LoadStringW(nullptr, IDS_SECOND, reinterpret_cast<LPWSTR>(&direct), 0), 6);
  EXPECT_EQ(std::u16string(direct, 6), u"Second");
  char ansi[64]{};
  // In the ANSI conversion, the accented letter becomes one byte and the character with no ANSI
  // form becomes '?'.
  EXPECT_EQ(LoadStringA(nullptr, IDS_FAR, ansi, 64), 6);
  EXPECT_STREQ(ansi, "Caf\xE9 ?");
}

TEST_F(ResourcesTest, LoadsBitmapsAndIcons) {
  HBITMAP bitmap = LoadBitmapW(program_instance(), MAKEINTRESOURCEW(IDB_PICTURE));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 12);
  DeleteObject(bitmap);
  HICON icon = LoadIconW(program_instance(), MAKEINTRESOURCEW(IDI_APP));
  EXPECT_NE(icon, nullptr);
  // A null instance loads stock icons only. The program's own IDI_APP is therefore not found, and
  // the lookup fails with ERROR_RESOURCE_NAME_NOT_FOUND.
  EXPECT_NE(LoadIconW(nullptr, IDI_ERROR), nullptr);
  SetLastError(kSentinel);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_APP)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourcesTest, DialogInitDataFillsComboBoxes) {
  // Type 240 is RT_DLGINIT.
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), MAKEINTRESOURCEW(240));
  ASSERT_NE(info, nullptr);
  std::vector<DialogInitEntry> entries;
  ASSERT_TRUE(parse_dialog_init(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info))),
                                SizeofResource(nullptr, info), entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].control_id, IDC_MODEL);
  EXPECT_EQ(entries[0].message, static_cast<UINT>(CB_ADDSTRING));
  EXPECT_EQ(entries[2].text, "LB-200");
  // A record cut short must make the parse fail rather than read past the buffer's end.
  const BYTE truncated[] = {0x10, 0x04, 0x03, 0x04, 0x09, 0, 0, 0, 'a'};
  std::vector<DialogInitEntry> none;
  EXPECT_FALSE(parse_dialog_init(truncated, sizeof(truncated), none));
}

}  // namespace
}  // namespace vwin::user::testing
