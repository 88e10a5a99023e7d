/*
 * Sets up and tears down each common-dialog test. The constructor clears the logged events and the
 * queued dialog answers before the test body runs. The destructor drops the idle hook, destroys
 * the thread's windows, drains every pending message and clears the answers again, so no window,
 * message or unused answer from one test reaches the next.
 */
#include "comdlg_fixture.h"

#include <filesystem>
#include <fstream>

#include "automation/automation.h"
#include "processthreadsapi.h"
#include "user/user.h"
#include "winuser.h"

namespace vwin::comdlg::testing {
namespace {

BOOL CALLBACK destroy(HWND hwnd, LPARAM) {
  DestroyWindow(hwnd);
  return TRUE;
}

}  // namespace

ComdlgTest::ComdlgTest(const vwin::testing::MachineSpec& spec) : MachineTest(spec) {
  user::clear_logged_events();
  user::clear_common_dialog_answers();
}

ComdlgTest::~ComdlgTest() {
  user::this_queue().idle_hook = nullptr;
  // Windows are destroyed before the queue is drained, so any message their destruction posts is
  // removed by the loop below.
  EnumThreadWindows(GetCurrentThreadId(), destroy, 0);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  user::clear_common_dialog_answers();
}

void ComdlgTest::write_file(std::u16string_view path, const std::string& content) {
  const std::filesystem::path host = machine_.host(path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << content;
}

void ComdlgTest::answer(const char16_t* path, std::u16string file_type, int line) {
  user::queue_common_dialog_answer(
      user::CommonDialogKind::open_file,
      user::CommonDialogAnswer{path ? std::optional<std::u16string>(path) : std::nullopt, std::move(file_type),
                               "script.txt:" + std::to_string(line)});
}

}  // namespace vwin::comdlg::testing
