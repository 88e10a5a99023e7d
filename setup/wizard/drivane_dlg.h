// CDrivaneDlg: the wizard frame. A picture on the left, the page area, a hint line and Back /
// Next-Install / Cancel; it hosts the pages as child dialogs and moves between them.
#pragma once

#include <string>
#include <vector>

#include "afxwin.h"
#include "printer_inf_manager.h"

class CWizardPage;
class CPrinterSeries;
class CSetupModeSelect;
class CSystemPage;
class CSetupConfirm;

// Page indexes of the frame.
enum WizardPageIndex : int { kLegalPage = 0, kSeriesPage, kModePage, kSystemPage, kConfirmPage };

// The choices the pages hold when Install is pressed.
struct WizardChoices {
  SeriesIndex series = SeriesNone;
  std::string model;
  bool setAsDefault = false;
  int installMode = 1;  // 1 typical, 0 advanced
  OsType osType = OsType98;
};

class CDrivaneDlg : public CDialog {
 public:
  explicit CDrivaneDlg(CPrinterInfManager& description);

  void AddPage(CWizardPage* page, const char* title);
  void SetTypedPages(CPrinterSeries* series, CSetupModeSelect* mode, CSystemPage* system, CSetupConfirm* confirm);
  void SetLicenceShown(bool shown) { licenceShown_ = shown; }
  void SetChineseFont(bool chineseFont) { chineseFont_ = chineseFont; }
  void EnableNext(bool enable);
  bool ShowPage(int index);
  int CurrentPage() const { return current_; }
  WizardChoices Choices() const;
  CPrinterInfManager& Description() { return description_; }
  CSetupConfirm& ConfirmPage() { return *confirm_; }
  // Ends the wizard after an installation: every page is closed, the frame ends with OK.
  void CloseAfterInstall();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
  void OnSysCommand(UINT id, LPARAM lparam) override;
  void OnShowWindow(BOOL show, UINT status) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  void OnDestroy() override;
  void DeclareMessages(CMessageMap& on) override;

 private:
  void OnBack();
  void OnInstall();
  void LeaveSeriesPage();
  bool LeaveSystemPage();
  void ArriveAtLastPage();
  bool LoadLeftPicture();
  bool CheckAdministrator();

  CPrinterInfManager& description_;
  std::vector<CWizardPage*> pages_;
  std::vector<std::string> titles_;
  std::vector<UINT> dialogIds_;
  int current_ = -1;
  CPrinterSeries* series_ = nullptr;
  CSetupModeSelect* mode_ = nullptr;
  CSystemPage* system_ = nullptr;
  CSetupConfirm* confirm_ = nullptr;
  bool licenceShown_ = false;
  bool chineseFont_ = false;
  bool windows64_ = false;
  bool baudDefaultPending_ = true;
  bool backInProgress_ = false;
  HBITMAP left_ = nullptr;
  HICON icon_ = nullptr;
  CFont font_;
};
