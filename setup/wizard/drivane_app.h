// CDrivaneApp: the setup program's application object. Start-up refuses a second copy, the
// uninstaller's company, unsupported Windows and packages that do not fit, then runs the wizard.
#pragma once

#include "afxwin.h"

class CDrivaneApp : public CWinApp {
 public:
  CDrivaneApp() = default;
  ~CDrivaneApp() override;
  // The program ends when the wizard closes: always FALSE, no message loop runs.
  BOOL InitInstance() override;

 private:
  bool PassesStartupChecks();
  void RunWizard();

  HANDLE instanceMutex_ = nullptr;
};
