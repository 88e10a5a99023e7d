// The start-up of a dialog-based program: AfxWinMain fills in the application object, InitInstance
// runs the main dialog modally and returns FALSE, and the program's exit code comes from ExitInstance.
// And the Chinese dialog font the programs set on a dialog and all its controls on a Chinese system.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "base/codepage.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"
#include "libloaderapi.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

class AppTest : public ClasslibTest {};

TEST_F(AppTest, InitInstanceRunsTheMainDialogAndTheProgramEndsWithItsExitCode) {
  INT_PTR dialog_result = 0;
  test_app().init = [&](TestApp& app) {
    EXPECT_EQ(app.m_lpCmdLine, "/quiet");
    EXPECT_EQ(app.m_pszAppName, "Classlib Test");
    AfxEnableControlContainer();
    CDialog main_dialog(IDD_ABOUT);
    app.m_pMainWnd = &main_dialog;
    dialog_result = main_dialog.DoModal();
    EXPECT_EQ(app.m_pMainWnd, nullptr);  // the main window is gone
    return FALSE;
  };
  Steps steps({act([] {
    EXPECT_EQ(active_title(), "About");
    EXPECT_EQ(AfxGetMainWnd()->GetSafeHwnd(), GetActiveWindow());
    sim::press(VK_RETURN);
  })});
  char command_line[] = "/quiet";
  EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWNORMAL), 0);
  EXPECT_EQ(dialog_result, IDOK);
  EXPECT_TRUE(steps.finished());
}

// A main window that closes by destroying itself, as a program with a message loop of its own has.
class ModelessMain : public CDialog {
 protected:
  void OnOK() override { DestroyWindow(); }
};

TEST_F(AppTest, WithAMainWindowTheLoopRunsUntilTheMainWindowIsGone) {
  ModelessMain main_window;
  test_app().init = [&](TestApp& app) {
    if (!main_window.Create(IDD_ABOUT)) return FALSE;
    main_window.ShowWindow(SW_SHOWNORMAL);
    app.m_pMainWnd = &main_window;
    return TRUE;
  };
  Steps steps({act([] {
    EXPECT_EQ(active_title(), "About");
    sim::press(VK_RETURN);
  })});
  char command_line[] = "";
  EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWNORMAL), 0);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(main_window.m_hWnd, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(AppTest, AMissingTemplateMakesNoDialog) {
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(missing.m_hWnd, nullptr);
}

class ChineseFontTest : public ClasslibTest {
 protected:
  ChineseFontTest() : ClasslibTest(vwin::testing::MachineSpec{"7", Arch::x64, 0x0804, Bitness::b32}) {}
};

// The rule of the programs on a Chinese system: a 13-pixel normal "宋体" font of the GB2312 character
// set, swiss family, given to the dialog and every control in it.
class ChineseDlg : public CDialog {
 public:
  ChineseDlg() : CDialog(IDD_LABEL) {}
  CFont font;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const std::string face = vwin::wide_to_ansi(u"宋体");
    font.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, face.c_str());
    SetFont(&font);
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
    return TRUE;
  }
};

TEST_F(ChineseFontTest, TheChineseDialogFontReachesEveryControlAndMeasuresThirteenPixels) {
  ChineseDlg dialog;
  Steps steps({act([&] {
    EXPECT_EQ(dialog.GetFont(), static_cast<HFONT>(dialog.font));
    for (HWND child = GetWindow(dialog.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)), static_cast<HFONT>(dialog.font));
    LOGFONTA logical{};
    dialog.font.GetLogFont(&logical);
    EXPECT_EQ(vwin::ansi_to_wide(logical.lfFaceName), u"宋体");
    EXPECT_EQ(logical.lfCharSet, GB2312_CHARSET);
    const HDC dc = GetDC(dialog.m_hWnd);
    const HGDIOBJ old = SelectObject(dc, dialog.font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmCharSet, GB2312_CHARSET);
    SIZE extent{};
    const std::string chinese = vwin::wide_to_ansi(u"中文");
    GetTextExtentPoint32A(dc, chinese.c_str(), static_cast<int>(chinese.size()), &extent);
    EXPECT_GE(extent.cx, 20);  // two full-width characters
    SelectObject(dc, old);
    ReleaseDC(dialog.m_hWnd, dc);
    sim::press(VK_ESCAPE);
  })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace vwin::classlib::testing
