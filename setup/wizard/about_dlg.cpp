/*
 * Fills the About box with the "About" section's texts from the language file, switching to the
 * Chinese font first when the constructor asked for it.
 */
#include "about_dlg.h"

#include "Drivane_ids.h"
#include "my_string.h"
#include "wizard_page.h"

CAboutDlg::CAboutDlg(bool chineseFont) : CDialog(IDD_ABOUTBOX), chineseFont_(chineseFont) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (chineseFont_) ApplyChineseFont(*this, font_);
  const CMyString texts("About");
  SetDlgItemText(IDC_ABOUT_VERSION, texts.GetText("Version"));
  SetDlgItemText(IDC_ABOUT_COPYRIGHT, texts.GetText("Copyright"));
  SetDlgItemText(IDOK, texts.GetText("OK"));
  SetWindowText(texts.GetText("Caption"));
  return TRUE;
}
