// The application object and the program's start-up.

#include "classlib/internal.h"
#include "libloaderapi.h"

namespace {

// Set by each CWinApp constructor, so the last one built wins. Only that object's destructor
// clears it.
CWinApp* g_app = nullptr;

// The program file's name without folder and extension.
std::string program_name() {
  char path[MAX_PATH]{};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  if (const auto slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  // dot > 0 keeps a name that starts with a dot whole. Example: "C:\apps\tool.exe" loses its
  // folder, then ".exe", leaving "tool".
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

CWinApp::CWinApp(const char* app_name) : given_name_(app_name ? app_name : "") {
  m_pszAppName = given_name_;
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
  // The application's thread is the program's own: its handle is not the object's to close.
  m_hThread = nullptr;
}

CWinApp* AfxGetApp() {
  return g_app;
}

CWnd* AfxGetMainWnd() {
  return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

const char* AfxGetAppName() {
  return g_app ? g_app->m_pszAppName.c_str() : "";
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = instance ? instance : ::GetModuleHandleA(nullptr);
  app->m_lpCmdLine = command_line ? command_line : "";
  app->m_nCmdShow = show;
  app->m_pszExeName = program_name();
  // The name given to the constructor wins; only an empty one falls back to the program name,
  // which is known only from this point.
  app->m_pszAppName = app->given_name_.empty() ? app->m_pszExeName : app->given_name_;
  app->m_nThreadID = ::GetCurrentThreadId();
  if (app->InitInstance()) return app->Run();
  // When InitInstance fails, a main window it created is destroyed, and ExitInstance's result
  // becomes the exit code.
  if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
  return app->ExitInstance();
}

int AfxMessageBox(const std::string& text, UINT type, UINT) {
  HWND owner = ::GetActiveWindow();
  // With no active window the main window owns the box; the caption is the application name.
  if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->m_hWnd;
  return ::MessageBoxA(owner, text.c_str(), AfxGetAppName(), type);
}

void AfxEnableControlContainer() {}
