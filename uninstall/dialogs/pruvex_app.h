// CPruvexApp: the uninstaller's application object. Start-up refuses a second copy (bringing the first
// forward), the setup program's company and a user who is not an administrator, then runs the main
// dialog.
#pragma once

#include "afxwin.h"

class CPruvexApp : public CWinApp {
 public:
  CPruvexApp() = default;
  ~CPruvexApp() override;
  // The program ends when the main dialog closes: always FALSE, no message loop runs.
  BOOL InitInstance() override;

 private:
  bool PassesStartupChecks();

  HANDLE instanceMutex_ = nullptr;
};
