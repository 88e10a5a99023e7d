// CAboutDlg: the uninstaller's About box (dialog 100), opened from the system menu.
#pragma once

#include "afxwin.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(bool chineseFont, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  bool chineseFont_;
  CFont font_;  // its own Chinese font
};
