// A frame dialog hosting child-dialog pages in its page area, as a wizard does: Next stores and checks
// the current page before the next one shows, Back returns, and the pages keep what the person chose.
#include <gtest/gtest.h>

#include <vector>

#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

// NamePage has no template of its own here: FrameDlg creates it with IDD_PAGE_NAME as a child. Its
// own check runs only when saving. An empty name fails with a message, and the test then expects
// focus back in the name edit.
class NamePage : public CDialog {
 public:
  std::string name;

 protected:
  // Without a base call, only this field takes part in the page's exchange.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, name);
    if (dx->m_bSaveAndValidate && name.empty()) dx->FailWithMessage("Please enter a printer name.");
  }
};

// The click handlers change the note at once. mode is stored only when the page's data is saved,
// on Finish.
class ModePage : public CDialog {
 public:
  int mode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, IDC_TYPICAL, mode); }
  void DeclareMessages(CMessageMap& on) override {
    CDialog::DeclareMessages(on);
    on.Clicked(IDC_TYPICAL, &ModePage::OnTypical);
    on.Clicked(IDC_ADVANCED, &ModePage::OnAdvanced);
  }
  void OnTypical() { SetDlgItemText(IDC_NOTE, "Installs the usual files."); }
  void OnAdvanced() { SetDlgItemText(IDC_NOTE, "Lets you choose the port."); }
};

// current stays -1 until OnInitDialog shows the first page. page_area holds the placeholder's
// rectangle in the frame's client coordinates, where both pages are placed.
class FrameDlg : public CDialog {
 public:
  FrameDlg() : CDialog(IDD_FRAME) {}
  NamePage name_page;
  ModePage mode_page;
  int current = -1;
  CRect page_area;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The rectangle comes back in screen coordinates and is converted, because child windows are
    // placed relative to their parent's client area.
    GetDlgItem(IDC_PAGE_AREA)->GetWindowRect(&page_area);
    ScreenToClient(&page_area);
    const std::pair<CDialog*, UINT> pages[] = {{&name_page, IDD_PAGE_NAME}, {&mode_page, IDD_PAGE_MODE}};
    // Both pages are created and placed at once. Afterwards they are only shown and hidden, so
    // what the person typed survives Back and Next.
    for (const auto& [page, id] : pages) {
      page->Create(id, this);
      page->SetWindowPos(nullptr, page_area.left, page_area.top, page_area.Width(), page_area.Height(), SWP_NOZORDER);
    }
    ShowPage(0);
    return TRUE;
  }
  // OK serves as Next and Finish, so Enter and the button take this path. On page 0 it moves on,
  // and ShowPage checks the name there. On the last page a failed check leaves the dialog open.
  void OnOK() override {
    if (current == 0) return ShowPage(1);
    if (pages()[current]->UpdateData(TRUE)) EndDialog(IDOK);
  }
  void DeclareMessages(CMessageMap& on) override {
    CDialog::DeclareMessages(on);
    on.Clicked(IDC_BACK, &FrameDlg::OnBack);
  }

 private:
  std::vector<CDialog*> pages() { return {&name_page, &mode_page}; }
  // Back is disabled on page 0, so a click here never asks for index -1.
  void OnBack() { ShowPage(current - 1); }
  // Only moving forward saves and checks the current page; a refused check returns early, so that
  // page stays in front. Back hides the page without saving, and the radio choice stays only in
  // the control until Finish reads it.
  void ShowPage(int index) {
    if (current >= 0) {
      if (index > current && !pages()[current]->UpdateData(TRUE)) return;
      pages()[current]->ShowWindow(SW_HIDE);
    }
    current = index;
    pages()[index]->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_BACK)->EnableWindow(index > 0);
    SetDlgItemText(IDOK, index == 1 ? "&Finish" : "&Next >>");
  }
};

HWND item(HWND dialog, int id) {
  return ::GetDlgItem(dialog, id);
}

class FramePagesTest : public ClasslibTest {};

// The steps run in this order: check placement, be refused for an empty name, pass to page 2, go
// Back, then Next and Finish. The Advanced button is still checked on return because the hidden
// page's controls kept their state.
TEST_F(FramePagesTest, PagesFillThePageAreaAndNextBackWalkThemKeepingTheChoices) {
  FrameDlg frame;
  Steps steps({act([&] {
                 const HWND first = frame.name_page.m_hWnd, second = frame.mode_page.m_hWnd;
                 ASSERT_TRUE(first && second);
                 EXPECT_EQ(GetParent(first), frame.m_hWnd);
                 RECT placed{};
                 GetWindowRect(first, &placed);
                 // Two points are mapped, which turns the rectangle's screen corners into frame
                 // client coordinates for comparison with page_area.
                 MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
                 EXPECT_EQ(placed.left, frame.page_area.left);
                 EXPECT_EQ(placed.top, frame.page_area.top);
                 EXPECT_EQ(placed.right, frame.page_area.right);
                 EXPECT_EQ(placed.bottom, frame.page_area.bottom);
                 EXPECT_TRUE(IsWindowVisible(first));
                 EXPECT_FALSE(IsWindowVisible(second));
                 EXPECT_FALSE(IsWindowEnabled(item(frame.m_hWnd, IDC_BACK)));
                 sim::click(item(frame.m_hWnd, IDOK));
               }),
               act([&] {
                 EXPECT_EQ(message_box_texts(), std::vector<std::string>{"Please enter a printer name."});
                 EXPECT_TRUE(IsWindowVisible(frame.name_page.m_hWnd));
                 EXPECT_EQ(GetFocus(), item(frame.name_page.m_hWnd, IDC_NAME));
                 sim::type(u"Kitchen");
                 sim::click(item(frame.m_hWnd, IDOK));
               }),
               act([&] {
                 EXPECT_FALSE(IsWindowVisible(frame.name_page.m_hWnd));
                 EXPECT_TRUE(IsWindowVisible(frame.mode_page.m_hWnd));
                 EXPECT_TRUE(IsWindowEnabled(item(frame.m_hWnd, IDC_BACK)));
                 EXPECT_EQ(frame.GetDlgItemText(IDOK), "&Finish");
                 sim::click(item(frame.mode_page.m_hWnd, IDC_ADVANCED));
                 EXPECT_EQ(frame.mode_page.GetDlgItemText(IDC_NOTE), "Lets you choose the port.");
                 sim::click(item(frame.m_hWnd, IDC_BACK));
               }),
               act([&] {
                 EXPECT_TRUE(IsWindowVisible(frame.name_page.m_hWnd));
                 EXPECT_EQ(frame.name_page.GetDlgItemText(IDC_NAME), "Kitchen");
                 sim::click(item(frame.m_hWnd, IDOK));
                 EXPECT_EQ(IsDlgButtonChecked(frame.mode_page.m_hWnd, IDC_ADVANCED), BST_CHECKED);
                 sim::click(item(frame.m_hWnd, IDOK));
               })});
  EXPECT_EQ(frame.DoModal(), IDOK);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(frame.name_page.name, "Kitchen");
  EXPECT_EQ(frame.mode_page.mode, 1);
  // The page's window is gone after the frame closes, since it was created as the frame's child.
  EXPECT_EQ(frame.name_page.m_hWnd, nullptr);
}

TEST_F(FramePagesTest, TheKeyboardMovesFromAPageIntoTheFrame) {
  FrameDlg frame;
  Steps steps({act([&] {
    sim::click(item(frame.name_page.m_hWnd, IDC_NAME));
    sim::type(u"Bar");
    sim::press(VK_TAB);
    // The test expects Tab from the page's edit to land on a control owned by the frame itself.
    EXPECT_EQ(GetParent(GetFocus()), frame.m_hWnd);
    sim::press(VK_ESCAPE);
  })});
  EXPECT_EQ(frame.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace vwin::classlib::testing
