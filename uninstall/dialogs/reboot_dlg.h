// CRebootDlg: the restart prompt (dialog 129) shown after entries were removed; OK (Yes) restarts the
// computer, Cancel (No) does not.
#pragma once

#include "afxwin.h"

class CRebootDlg : public CDialog {
 public:
  // `chineseFont`: the main dialog's Chinese font, or null in other languages.
  explicit CRebootDlg(CFont* chineseFont, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  CFont* chineseFont_;
};
