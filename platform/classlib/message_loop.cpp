// The class library's message loops: PreTranslateMessage from the message's window up through its
// parents, then TranslateMessage and DispatchMessage.
#include "classlib/internal.h"
#include "user/thread_queue.h"

namespace vwin::classlib {

bool pre_translate(MSG* msg) {
  // The climb continues only through WS_CHILD windows and stops after the first top-level one, so
  // an owner window is never offered the message.
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* object = CWnd::FromHandlePermanent(hwnd);
    if (object && object->PreTranslateMessage(msg)) return true;
    if (!(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

bool pump_messages(const std::function<bool()>& done, const std::function<void()>& on_idle, int& quit_code) {
  user::ThreadQueue& queue = user::this_queue();
  const user::MessageFilter outer_filter = queue.message_filter;
  // The previous filter is saved and put back at the end, so a nested loop leaves the outer loop's
  // filter as it was.
  queue.message_filter = [](MSG* msg) { return pre_translate(msg); };
  bool quit = false;
  MSG msg{};
  while (!done()) {
    // on_idle runs only when the queue is empty. done is checked again afterwards because idle
    // work may end the loop. GetMessageA returns 0 on WM_QUIT.
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      on_idle();
      if (done()) break;
      if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        quit = true;
        quit_code = static_cast<int>(msg.wParam);
        break;
      }
    } else if (msg.message == WM_QUIT) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      break;
    }
    // A message that pre_translate handled is neither translated nor dispatched.
    if (pre_translate(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  queue.message_filter = outer_filter;
  return !quit;
}

}  // namespace vwin::classlib
