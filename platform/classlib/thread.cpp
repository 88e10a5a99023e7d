// Threads of the class library: workers started by AfxBeginThread and the message loop of a thread.
#include "classlib/internal.h"
#include "handleapi.h"
#include "synchapi.h"

CWinThread::~CWinThread() {
  if (m_hThread) ::CloseHandle(m_hThread);
}

DWORD CWinThread::Join() {
  DWORD code = 0;
  // An auto-deleting thread deletes this object in start once its procedure returns, so Join waits
  // only when the object outlives the thread; with no handle or with m_bAutoDelete set it returns
  // 0 at once.
  if (!m_hThread || m_bAutoDelete) return code;
  ::WaitForSingleObject(m_hThread, INFINITE);
  ::GetExitCodeThread(m_hThread, &code);
  return code;
}

int CWinThread::Run() {
  int quit_code = 0;
  vwin::classlib::pump_messages([] { return false; }, [] {}, quit_code);
  // The quit code that pump_messages reports is kept in exit_code_ before ExitInstance runs.
  exit_code_ = quit_code;
  return ExitInstance();
}

// Entry point handed to CreateThread: runs proc_ on param_, and with m_bAutoDelete deletes the
// object, so nothing may touch it after the procedure returns.
DWORD WINAPI CWinThread::start(LPVOID parameter) {
  auto* self = static_cast<CWinThread*>(parameter);
  const DWORD code = self->proc_(self->param_);
  if (self->m_bAutoDelete) delete self;
  return code;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, DWORD create_flags) {
  if (!proc) return nullptr;
  auto* thread = new CWinThread;
  thread->proc_ = proc;
  thread->param_ = param;
  // Created suspended so m_hThread is stored before the procedure can run and, with auto-delete,
  // free the object.
  thread->m_hThread = ::CreateThread(nullptr, 0, &CWinThread::start, thread, CREATE_SUSPENDED, &thread->m_nThreadID);
  if (!thread->m_hThread) {
    delete thread;
    return nullptr;
  }
  if (!(create_flags & CREATE_SUSPENDED)) ::ResumeThread(thread->m_hThread);
  return thread;
}
