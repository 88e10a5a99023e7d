// A list of entries with check boxes, as the uninstaller lists what it can remove: the wrappers insert
// and read the entries' texts, Select checks every entry, and the person's own changes show in GetCheck.
#include <gtest/gtest.h>

#include "afxcmn.h"
#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

// The check states are copied in OnCancel, while the list's window still exists. Once DoModal
// returns, the test can only read this vector.
class EntriesDlg : public CDialog {
 public:
  EntriesDlg() : CDialog(IDD_ENTRIES) {}
  CListCtrl entries;
  std::vector<BOOL> checks;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_ENTRIES, entries); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The style is set after the base call, because that call runs the exchange that attaches
    // entries to its control.
    entries.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT);
    // Inserting at the current count appends, so the entries keep this order at indexes 0 to 2.
    for (const char* name : {"Receipt Printer (U) 1", "KVCOM1:", "Veltran Print Processor"})
      entries.InsertItem(entries.GetItemCount(), name);
    return TRUE;
  }
  void DeclareMessages(CMessageMap& on) override {
    CDialog::DeclareMessages(on);
    on.Clicked(IDC_SELECT, &EntriesDlg::OnSelect);
  }
  void OnCancel() override {
    for (int i = 0; i < entries.GetItemCount(); ++i) checks.push_back(entries.GetCheck(i));
    CDialog::OnCancel();
  }

 private:
  // SetCheck is called with only the index, checking each entry whatever its state.
  void OnSelect() {
    for (int i = 0; i < entries.GetItemCount(); ++i) entries.SetCheck(i);
  }
};

class ListControlTest : public ClasslibTest {};

TEST_F(ListControlTest, EntriesAreListedCheckedBySelectAndUncheckedByThePerson) {
  EntriesDlg dialog;
  Steps steps({act([&] {
    EXPECT_EQ(dialog.entries.GetExtendedStyle() & LVS_EX_CHECKBOXES, static_cast<DWORD>(LVS_EX_CHECKBOXES));
    ASSERT_EQ(dialog.entries.GetItemCount(), 3);
    EXPECT_EQ(dialog.entries.GetItemText(1, 0), "KVCOM1:");
    EXPECT_EQ(dialog.entries.GetItemText(2, 0), "Veltran Print Processor");
    EXPECT_FALSE(dialog.entries.GetCheck(0));
    sim::click(GetDlgItem(dialog.m_hWnd, IDC_SELECT));
    EXPECT_TRUE(dialog.entries.GetCheck(2));
    sim::click(dialog.entries.m_hWnd);
    // Home moves to entry 0 and Down to entry 1. Space then clears the check Select gave it, which
    // leads to TRUE, FALSE, TRUE.
    sim::press(VK_HOME);
    sim::press(VK_DOWN);
    sim::press(VK_SPACE);
    sim::click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
  })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.checks, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
}

}  // namespace
}  // namespace vwin::classlib::testing
