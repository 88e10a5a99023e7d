// CProgressDlg: the caption-less window that runs modally while the install worker works. Its bar
// climbs towards 90 while the worker runs, then falls to 0 (failed) or rises to 99 (succeeded), and
// the window closes itself.
#pragma once

#include <atomic>

#include "afxcmn.h"
#include "afxwin.h"

// The worker's outcome as the progress window polls it.
enum ProgressOutcome : int { kProgressRunning = 0, kProgressFailed = 1, kProgressSucceeded = 2 };

class CProgressDlg : public CDialog {
 public:
  explicit CProgressDlg(bool chineseFont);
  // Written once by the worker at its end; read by the window's animation.
  std::atomic<int> ProgressState{kProgressRunning};
  int osType = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;

 private:
  enum class Phase { Waiting, Rising, Falling, Finishing, Pausing };
  // One step of the animation; the next step is due after the phase's interval.
  void Step();
  void Schedule(Phase phase, UINT milliseconds);

  bool chineseFont_;
  Phase phase_ = Phase::Waiting;
  int position_ = 0;
  CFont font_;
  CFont waitFont_;
  CProgressCtrl bar_;
};
