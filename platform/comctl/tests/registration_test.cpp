// The common control classes: registered by InitCommonControls(Ex), and usable in dialog templates
// without it.
#include "comctl_test.h"
#include "errhandlingapi.h"

namespace vwin::comctl::testing {
namespace {

// Checks class registration in three ways. InitCommonControlsEx accepts only a dwSize equal to
// sizeof(INITCOMMONCONTROLSEX) and rejects null. After InitCommonControls, each of the four
// classes is found with a null instance and carries CS_GLOBALCLASS. A dialog template that names
// the classes by their strings gets all three controls made with no initialisation call at all.
class RegistrationTest : public ComctlTest {};

TEST_F(RegistrationTest, InitCommonControlsExChecksItsSize) {
  struct Case {
    const char* name;
    DWORD size;
    BOOL expected;
  };
  const Case cases[] = {{"right size", sizeof(INITCOMMONCONTROLSEX), TRUE}, {"wrong size", 4, FALSE}};
  for (const Case& c : cases) {
    const INITCOMMONCONTROLSEX init{c.size, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    EXPECT_EQ(InitCommonControlsEx(&init), c.expected) << c.name;
  }
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST_F(RegistrationTest, ClassesAreGlobalAfterInitCommonControls) {
  InitCommonControls();
  for (LPCWSTR name : {WC_TABCONTROLW, TRACKBAR_CLASSW, UPDOWN_CLASSW, PROGRESS_CLASSW}) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    SetLastError(0xdeadbeef);
    EXPECT_TRUE(GetClassInfoExW(nullptr, name, &info));
    EXPECT_TRUE(info.style & CS_GLOBALCLASS);
  }
}

TEST_F(RegistrationTest, DialogTemplatesNameTheClassesWithoutInitialisation) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION, u"Settings", 200, 100);
  dialog.item(u"msctls_trackbar32", u"", 10, TBS_AUTOTICKS, 5, 5, 100, 15)
      .item(u"msctls_progress32", u"", 11, 0, 5, 25, 100, 10)
      .item(u"SysTabControl32", u"", 12, 0, 5, 40, 100, 50);
  HWND hwnd = CreateDialogIndirectParamW(nullptr, dialog.get(), nullptr, nullptr, 0);
  ASSERT_NE(hwnd, nullptr);
  for (int id : {10, 11, 12}) EXPECT_NE(GetDlgItem(hwnd, id), nullptr) << id;
  // Answering with the default maximum of 100 shows the item is a working trackbar, not just a
  // window.
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 10, TBM_GETRANGEMAX, 0, 0), 100);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace vwin::comctl::testing
