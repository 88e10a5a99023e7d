// The application object and threads. A program defines one object derived from CWinApp (a global,
// `CSetupApp theApp;`) and calls AfxWinMain from its entry point; AfxWinMain runs InitInstance, then the
// message loop (Run) when InitInstance returns TRUE, and returns ExitInstance's exit code. A dialog-based
// program runs its main dialog modally inside InitInstance and returns FALSE.
#pragma once

#include <string>

#include "afxwin_wnd.h"
#include "processthreadsapi.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

// A thread with a message queue of its own, or a worker running a function (AfxBeginThread). By default
// the object deletes itself when its thread ends; set m_bAutoDelete to FALSE (after creating it
// suspended) to keep it, wait for it with Join and read its exit code.
class CWinThread {
 public:
  CWinThread() = default;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  virtual ~CWinThread();

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  CWnd* m_pMainWnd = nullptr;

  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  // Waits for the thread to end and returns its exit code (only for an object that is not auto-deleted).
  DWORD Join();
  virtual BOOL InitInstance() { return FALSE; }
  // The message loop: retrieves and dispatches (with PreTranslateMessage) until WM_QUIT; returns
  // ExitInstance's code.
  virtual int Run();
  virtual int ExitInstance() { return exit_code_; }

 protected:
  int exit_code_ = 0;

 private:
  friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, DWORD);
  static DWORD WINAPI start(LPVOID self);
  AFX_THREADPROC proc_ = nullptr;
  LPVOID param_ = nullptr;
};

// Starts `proc(param)` on a new thread; its return value is the thread's exit code. nullptr when no
// thread can be made.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, DWORD create_flags = 0);

class CWinApp : public CWinThread {
 public:
  // The one application object of the program; its name defaults to the program file's name without
  // extension.
  explicit CWinApp(const char* app_name = nullptr);
  ~CWinApp() override;

  std::string m_pszAppName;
  std::string m_pszExeName;
  HINSTANCE m_hInstance = nullptr;
  std::string m_lpCmdLine;
  int m_nCmdShow = SW_SHOWNORMAL;

  HICON LoadIcon(UINT id) const { return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(id)); }
  HCURSOR LoadCursor(UINT id) const { return ::LoadCursorA(m_hInstance, MAKEINTRESOURCEA(id)); }
  HCURSOR LoadStandardCursor(LPCSTR id) const { return ::LoadCursorA(nullptr, id); }

 private:
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
  std::string given_name_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
const char* AfxGetAppName();
// The start-up of a class-library program: fills in the application object, runs InitInstance and the
// loop; returns the program's exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
// A message box owned by the main window, with the application's name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT help_id = 0);
// Hosting of ActiveX controls in dialogs. No ActiveX control exists on this layer, so there is nothing
// to prepare; programs call it at start-up as they would elsewhere.
void AfxEnableControlContainer();
