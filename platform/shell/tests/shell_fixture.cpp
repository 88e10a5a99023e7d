/*
 * Sets up and clears the state the shell tests share. Construction empties the run log and the
 * queued dialog answers. Destruction drops the idle hook, destroys the thread's windows, drains
 * their messages and empties the answers again. The file helpers map each Windows path to the host
 * through machine_.host.
 */
#include "shell_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/automation.h"
#include "processthreadsapi.h"
#include "user/user.h"
#include "winuser.h"

namespace vwin::shell::testing {
namespace {

namespace fs = std::filesystem;

// Returning TRUE keeps EnumThreadWindows going through every window of the thread.
BOOL CALLBACK destroy(HWND hwnd, LPARAM) {
  DestroyWindow(hwnd);
  return TRUE;
}

}  // namespace

ShellTest::ShellTest() {
  user::clear_logged_events();
  user::clear_common_dialog_answers();
}

ShellTest::~ShellTest() {
  user::this_queue().idle_hook = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), destroy, 0);
  MSG msg;
  // Drains what the destroyed windows left in the queue, so none of it reaches the next test.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  user::clear_common_dialog_answers();
}

void ShellTest::write_file(std::u16string_view path, const std::string& content, bool executable) {
  const fs::path host = machine_.host(path);
  fs::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << content;
  // Adds the execute bits to the ones the file already has, so a script written here can be
  // spawned as a program.
  if (executable) fs::permissions(host, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
}

void ShellTest::make_folder(std::u16string_view path) {
  fs::create_directories(machine_.host(path));
}

std::string ShellTest::read_file(std::u16string_view path) {
  std::ifstream in(machine_.host(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vwin::shell::testing
