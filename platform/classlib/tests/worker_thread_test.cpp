// A worker thread reporting to its dialog with SendMessage while the dialog's loop runs: each report is
// handled on the dialog's thread, in order, and the dialog joins the worker for its exit code.
#include <gtest/gtest.h>

#include <atomic>

#include "afxcmn.h"
#include "automation/automation.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

// Both are private message numbers in the WM_APP range. The worker sends the steps and posts
// completion.
constexpr UINT kWorkStep = WM_APP + 1;
constexpr UINT kWorkDone = WM_APP + 2;
constexpr int kSteps = 4;

class WorkerDlg : public CDialog {
 public:
  WorkerDlg() : CDialog(IDD_WORKER) {}
  CListBox log;
  CProgressCtrl progress;
  std::vector<DWORD> handled_on;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_LOG, log);
    DDX_Control(dx, IDC_PROGRESS, progress);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    progress.SetRange(0, kSteps);
    return TRUE;
  }
  void DeclareMessages(CMessageMap& on) override {
    CDialog::DeclareMessages(on);
    on.Clicked(IDC_START, &WorkerDlg::OnStart);
    on.Message(kWorkStep, &WorkerDlg::OnWorkStep);
    on.Message(kWorkDone, &WorkerDlg::OnWorkDone);
  }

 private:
  // Runs on the worker thread and reads only the dialog's handle. SendMessage waits until the
  // dialog's thread has handled each report, so line's buffer is still alive while OnWorkStep
  // reads it. Reports therefore arrive one at a time and in order.
  static UINT Work(LPVOID parameter) {
    const HWND dialog = static_cast<WorkerDlg*>(parameter)->m_hWnd;
    for (int step = 1; step <= kSteps; ++step) {
      const std::string line = "Removed entry " + std::to_string(step);
      ::SendMessageA(dialog, kWorkStep, static_cast<WPARAM>(step), reinterpret_cast<LPARAM>(line.c_str()));
    }
    ::PostMessageA(dialog, kWorkDone, 0, 0);
    return 7;
  }
  void OnStart() {
    // Disabling Start keeps a second worker from replacing worker_.
    GetDlgItem(IDC_START)->EnableWindow(FALSE);
    // The thread is created suspended so that automatic deletion can be switched off before it
    // runs. Otherwise a quick thread could delete its own object before Join.
    worker_ = AfxBeginThread(&WorkerDlg::Work, this, CREATE_SUSPENDED);
    worker_->m_bAutoDelete = FALSE;
    worker_->ResumeThread();
  }
  LRESULT OnWorkStep(WPARAM step, LPARAM text) {
    // Recording the handling thread lets the test check that every report ran on the dialog's
    // thread, never the worker's.
    handled_on.push_back(GetCurrentThreadId());
    log.AddString(reinterpret_cast<const char*>(text));
    progress.SetPos(static_cast<int>(step));
    return 0;
  }
  LRESULT OnWorkDone(WPARAM, LPARAM) {
    // Join waits for Work to return and yields its 7. The object is then deleted here, because
    // automatic deletion was switched off.
    const DWORD code = worker_->Join();
    delete worker_;
    worker_ = nullptr;
    SetDlgItemText(IDC_TEXT, "exit " + std::to_string(code));
    return 0;
  }
  CWinThread* worker_ = nullptr;
};

class WorkerThreadTest : public ClasslibTest {};

TEST_F(WorkerThreadTest, ReportsArriveInOrderOnTheDialogsThreadAndTheExitCodeIsRead) {
  WorkerDlg dialog;
  Steps steps({act([&] { sim::click(GetDlgItem(dialog.m_hWnd, IDC_START)); }),
               [&] { return dialog.GetDlgItemText(IDC_TEXT) == "exit 7"; }, act([&] {
                 ASSERT_EQ(dialog.log.GetCount(), kSteps);
                 for (int i = 0; i < kSteps; ++i) {
                   std::string line;
                   dialog.log.GetText(i, line);
                   EXPECT_EQ(line, "Removed entry " + std::to_string(i + 1));
                 }
                 EXPECT_EQ(dialog.progress.GetPos(), kSteps);
                 // The dialog runs on the test's thread, so all four entries equal its id.
                 EXPECT_EQ(dialog.handled_on, std::vector<DWORD>(kSteps, GetCurrentThreadId()));
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDC_START)));
                 sim::click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
               })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(steps.finished());
}

UINT FinishQuickly(LPVOID parameter) {
  *static_cast<std::atomic<bool>*>(parameter) = true;
  return 3;
}

TEST_F(WorkerThreadTest, AKeptThreadIsJoinedForItsExitCode) {
  // ran stays false until the thread runs. Because it was created suspended, the check before
  // ResumeThread cannot race with it.
  std::atomic<bool> ran = false;
  CWinThread* thread = AfxBeginThread(&FinishQuickly, &ran, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(ran);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  EXPECT_EQ(thread->Join(), 3u);
  EXPECT_TRUE(ran);
  DWORD code = 0;
  // The kept object still holds the thread's handle after Join, so the same exit code 3 can be
  // read from it.
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 3u);
  delete thread;
}

}  // namespace
}  // namespace vwin::classlib::testing
