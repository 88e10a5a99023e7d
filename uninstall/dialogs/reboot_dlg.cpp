/*
 * Fills the restart prompt's title, its three notes and its Yes and No buttons from the "Reboot"
 * text section.
 */
#include "reboot_dlg.h"

#include "Pruvex_ids.h"
#include "chinese_font.h"
#include "uninstall_texts.h"

CRebootDlg::CRebootDlg(CFont* chineseFont, CWnd* parent) : CDialog(IDD_REBOOT, parent), chineseFont_(chineseFont) {}

BOOL CRebootDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The font belongs to the main dialog, which outlives this modal prompt.
  if (chineseFont_) ApplyUninstallChineseFont(*this, *chineseFont_);
  const pruvex::CMyString texts("Reboot");
  SetWindowText(texts.GetText("Title"));
  SetDlgItemText(IDC_REBOOT_NOTE1, texts.GetText("Note1"));
  SetDlgItemText(IDC_REBOOT_NOTE2, texts.GetText("Note2"));
  SetDlgItemText(IDC_REBOOT_NOTE3, texts.GetText("Note3"));
  SetDlgItemText(IDOK, texts.GetText("Yes"));
  SetDlgItemText(IDCANCEL, texts.GetText("No"));
  return TRUE;
}
