// CAboutDlg: the About box of the system menu, with its texts from the language file.
#pragma once

#include "afxwin.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(bool chineseFont);

 protected:
  BOOL OnInitDialog() override;

 private:
  bool chineseFont_;
  CFont font_;
};
