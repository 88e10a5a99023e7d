// CPruvexDlg: the uninstaller's main dialog (dialog 102). It lists the maker's printers, monitors and
// print processors that are installed, runs the removal engine on a worker thread and shows its log.
#pragma once

#include <memory>
#include <string>

#include "afxcmn.h"
#include "afxwin.h"
#include "removal_engine.h"
#include "uninstall_ini.h"

class CPruvexDlg : public CDialog {
 public:
  explicit CPruvexDlg(bool chineseFont);
  ~CPruvexDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnPaint() override;
  HCURSOR OnQueryDragIcon() override;
  void OnSysCommand(UINT id, LPARAM lparam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  void DeclareMessages(CMessageMap& on) override;

 private:
  class WorkerView;
  friend class WorkerView;

  void OnUninstall();
  void OnSelect();
  bool FindListFile();
  void FillEntries();
  void SetTexts();
  bool LoadWinspool();
  void AppendLog(const std::string& line);
  static UINT WalkThread(LPVOID dialog);

  // The worker's requests, answered on the dialog's thread.
  LRESULT OnWorkerLog(WPARAM, LPARAM line);
  LRESULT OnWorkerControls(WPARAM controls, LPARAM);
  LRESULT OnWorkerConfirmRestart(WPARAM, LPARAM);
  LRESULT OnWorkerFinishLog(WPARAM, LPARAM);
  LRESULT OnWorkerEnded(WPARAM, LPARAM);

  bool chineseFont_;
  CFont font_;
  HICON icon_ = nullptr;
  CListCtrl entries_;
  CListBox log_;
  bool host64_ = false;
  OsType os_ = OsTypeWin7;
  UninstallIni ini_;
  HMODULE winspool_ = nullptr;
  DeletePrinterDriverExFunction deleteDriverEx_ = nullptr;
  std::unique_ptr<WorkerView> view_;
  bool walking_ = false;
};
