#include "about_dlg.h"

#include "Pruvex_ids.h"
#include "chinese_font.h"
#include "uninstall_texts.h"

CAboutDlg::CAboutDlg(bool chineseFont, CWnd* parent) : CDialog(IDD_ABOUTBOX, parent), chineseFont_(chineseFont) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (chineseFont_) ApplyUninstallChineseFont(*this, font_);
  const pruvex::CMyString texts("About");
  SetWindowText(texts.GetText("Title"));
  SetDlgItemText(IDC_ABOUT_VERSION, texts.GetText("Version"));
  SetDlgItemText(IDC_ABOUT_COPYRIGHT, texts.GetText("Copyright"));
  SetDlgItemText(IDOK, texts.GetText("OK"));
  return TRUE;
}
