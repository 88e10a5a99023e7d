// CLegalDlg: the licence page. Shows the licence text; Accept lets the person go on.
#pragma once

#include "edit_ex.h"
#include "wizard_page.h"

class CLegalDlg : public CWizardPage {
 public:
  CLegalDlg();
  void SetLicenceShown(bool shown) { licenceShown_ = shown; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void DeclareMessages(CMessageMap& on) override;

 private:
  void OnAccept();
  void OnReject();
  bool LoadLicence();

  CEditEx text_;
  bool licenceShown_ = false;
};
