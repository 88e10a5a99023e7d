// CSetupModeSelect: the install mode page, typical or advanced, with its notes.
#pragma once

#include "wizard_page.h"

class CSetupModeSelect : public CWizardPage {
 public:
  CSetupModeSelect();
  // 1 typical, 0 advanced.
  int Mode() const { return mode_; }
  // The model's AdvancedSetup: off disables Advanced, chooses Typical and shows the typical-only note.
  void AllowAdvanced(bool allowed);

 protected:
  BOOL OnInitDialog() override;
  void DeclareMessages(CMessageMap& on) override;

 private:
  void OnTypical();
  void OnAdvanced();

  int mode_ = 1;
};
