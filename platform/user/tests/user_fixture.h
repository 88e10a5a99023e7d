// A fresh machine per test, and no window, timer, focus or idle hook left over from the test before.
#pragma once

#include <functional>
#include <string>

#include "temp_machine.h"
#include "winuser.h"

namespace vwin::user::testing {

class UserTest : public vwin::testing::MachineTest {
 protected:
  UserTest();
  ~UserTest() override;

  // A registered class whose procedure is DefWindowProcW unless given.
  static const WCHAR* plain_class();
  HWND create_top(const WCHAR* title = u"Top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND create_child(HWND parent, int id, const WCHAR* class_name = nullptr, DWORD style = WS_CHILD | WS_VISIBLE,
                    const WCHAR* text = u"");
};

std::u16string text_of(HWND hwnd);

// Ends every dialog of the thread with `result` (a test that left a modal dialog open gets it back).
void end_all_dialogs(INT_PTR result);
// Runs `steps` once from the thread's idle hook, that is inside the modal loop `open` starts, and returns
// what `open` returns. Dialogs still open after the steps are ended with -2.
INT_PTR run_modal(const std::function<INT_PTR()>& open, const std::function<void()>& steps);

}  // namespace vwin::user::testing
