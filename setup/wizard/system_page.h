// CSystemPage: the detected Windows, shown for information. The frame passes it by itself unless the
// model does not support that Windows.
#pragma once

#include "setup_types.h"
#include "windows_detection.h"
#include "wizard_page.h"

class CSystemPage : public CWizardPage {
 public:
  CSystemPage();
  OsType GetOsType() const { return osType_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  OsType osType_ = OsType98;
};
