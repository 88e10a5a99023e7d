// A dialog that passes its messages to a tooltip before handling them (PreTranslateMessage with
// RelayEvent), as the port page does for its raster check box: resting the mouse on the control shows
// the tip after the initial delay of the machine clock.
#include <gtest/gtest.h>

#include "afxcmn.h"
#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

class TipDlg : public CDialog {
 public:
  TipDlg() : CDialog(IDD_SETTINGS) {}
  CToolTipCtrl tip;
  int relayed = 0;

  BOOL PreTranslateMessage(MSG* msg) override {
    if (tip.m_hWnd && msg->message == WM_MOUSEMOVE) {
      tip.RelayEvent(msg);
      ++relayed;
    }
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    tip.Create(this);
    tip.AddTool(GetDlgItem(IDC_DUPLEX), "Prints on both sides");
    tip.Activate(TRUE);
    tip.SetMaxTipWidth(200);
    return TRUE;
  }
};

class TooltipRelayTest : public ClasslibTest {};

TEST_F(TooltipRelayTest, RelayedMouseMessagesShowTheTipOverItsTool) {
  TipDlg dialog;
  Steps steps({act([&] {
                 EXPECT_FALSE(dialog.tip.IsWindowVisible());
                 sim::hover(GetDlgItem(dialog.m_hWnd, IDC_DUPLEX));
                 EXPECT_GT(dialog.relayed, 0);
               }),
               [&] { return dialog.tip.IsWindowVisible() != FALSE; }, act([&] {
                 EXPECT_EQ(dialog.tip.GetWindowText(), "Prints on both sides");
                 sim::press(VK_ESCAPE);
               })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(steps.finished());
}

}  // namespace
}  // namespace vwin::classlib::testing
