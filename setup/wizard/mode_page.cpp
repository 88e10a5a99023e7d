/*
 * Keeps the install mode in mode_ and swaps the note texts and their visibility with each radio.
 * OnInitDialog always starts on Typical. AllowAdvanced(false) disables Advanced and forces Typical
 * back with the message texts' typical note.
 */
#include "mode_page.h"

#include "Drivane_ids.h"

CSetupModeSelect::CSetupModeSelect() : CWizardPage(IDD_MODE_PAGE, "Mode") {}

void CSetupModeSelect::DeclareMessages(CMessageMap& on) {
  CWizardPage::DeclareMessages(on);
  on.Clicked(IDC_MODE_TYPICAL, &CSetupModeSelect::OnTypical);
  on.Clicked(IDC_MODE_ADVANCED, &CSetupModeSelect::OnAdvanced);
}

BOOL CSetupModeSelect::OnInitDialog() {
  CWizardPage::OnInitDialog();
  SetTexts({{IDC_MODE_GROUP, "Type"},
            {IDC_MODE_TYPICAL, "Typical"},
            {IDC_MODE_ADVANCED, "Advanced"},
            {IDC_MODE_REMARKS, "Remarks"},
            {IDC_MODE_NOTE1, "Note1"}});
  // Each init returns to Typical, whatever mode_ held before.
  mode_ = 1;
  CheckRadioButton(IDC_MODE_TYPICAL, IDC_MODE_ADVANCED, IDC_MODE_TYPICAL);
  return TRUE;
}

void CSetupModeSelect::OnTypical() {
  SetDlgItemText(IDC_MODE_NOTE1, Text("Note1"));
  GetDlgItem(IDC_MODE_NOTE2)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_MODE_NOTE3)->ShowWindow(SW_HIDE);
  mode_ = 1;
}

void CSetupModeSelect::OnAdvanced() {
  // Advanced shows the Note2 and Note3 texts in the first two note controls; the third note stays
  // hidden in every mode.
  SetDlgItemText(IDC_MODE_NOTE1, Text("Note2"));
  SetDlgItemText(IDC_MODE_NOTE2, Text("Note3"));
  GetDlgItem(IDC_MODE_NOTE2)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_MODE_NOTE3)->ShowWindow(SW_HIDE);
  mode_ = 0;
}

void CSetupModeSelect::AllowAdvanced(bool allowed) {
  GetDlgItem(IDC_MODE_ADVANCED)->EnableWindow(allowed);
  if (allowed) return;
  CheckRadioButton(IDC_MODE_TYPICAL, IDC_MODE_ADVANCED, IDC_MODE_TYPICAL);
  SetDlgItemText(IDC_MODE_NOTE1, MessageTexts().GetText("IDS_TYPICAL_NOTES"));
  GetDlgItem(IDC_MODE_NOTE2)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_MODE_NOTE3)->ShowWindow(SW_HIDE);
  mode_ = 1;
}
