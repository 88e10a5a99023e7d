// Sending and posting: the order messages come out in, WM_QUIT, messages sent from another thread
// (answered while the owner waits in its own loop or in its own SendMessage), and ANSI / UTF-16 text.
#include <gtest/gtest.h>

#include <thread>

#include "processthreadsapi.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

class MessagesTest : public UserTest {};

// User-range messages in the order doubling_proc handled them, and the thread that handled the
// last one.
struct Seen {
  std::vector<UINT> messages;
  DWORD thread = 0;
};

// Static, because the window procedure cannot capture state. Tests reset it before use.
Seen& seen() {
  static Seen instance;
  return instance;
}

// Answers each message from WM_USER to WM_USER + 99 with twice its wParam. WM_APP lies outside
// that range and gets default handling.
LRESULT CALLBACK doubling_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_USER && message < WM_USER + 100) {
    seen().messages.push_back(message);
    seen().thread = GetCurrentThreadId();
    return static_cast<LRESULT>(wparam * 2);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The class is registered once. If registration fails, every call returns nullptr.
HWND create_doubling_window() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = doubling_proc;
    wc.lpszClassName = u"VwinTestDoubling";
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(0, u"VwinTestDoubling", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(MessagesTest, PostedMessagesComeOutInOrderAndQuitComesLast) {
  HWND hwnd = create_doubling_window();
  seen() = Seen{};
  // Quit is posted first but still comes out last: GetMessageW hands out WM_QUIT only when no
  // other message is waiting. It then returns 0 and ends the loop, with the exit code 3 in wParam.
  PostQuitMessage(3);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(seen().messages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PeekMessageFiltersAndLeavesTheRest) {
  HWND hwnd = create_doubling_window();
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostMessageW(hwnd, WM_USER + 5, 0, 0);
  MSG msg{};
  // A range of WM_USER + 5 alone takes that message past the earlier WM_USER + 1.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
  // PM_NOREMOVE leaves WM_USER + 1 queued, so the next removing peek returns it again.
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(MessagesTest, SendMessageFromAnotherThreadRunsOnTheOwnerThread) {
  HWND hwnd = create_doubling_window();
  seen() = Seen{};
  LRESULT answer = 0;
  // The worker's SendMessageW blocks until the owner's GetMessageW loop runs the procedure on its
  // own thread, giving 21 * 2 = 42. The WM_APP posted afterwards ends the loop.
  std::thread worker([&] {
    answer = SendMessageW(hwnd, WM_USER + 3, 21, 0);
    PostMessageW(hwnd, WM_APP, 0, 0);
  });
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_APP) DispatchMessageW(&msg);
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(seen().thread, GetCurrentThreadId());
}

// The owner, handling a message sent by the worker, sends one back to a window of the worker; the worker
// answers it while it waits for its own SendMessage.
TEST_F(MessagesTest, ThreadsWaitingInSendMessageAnswerSentMessages) {
  // Static, because a captureless lambda used as a window procedure cannot reach locals.
  static HWND worker_window = nullptr;
  static LRESULT nested_answer = 0;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpszClassName = u"VwinTestBounce";
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (message == WM_USER + 10) {
      // Trace: the worker sends WM_USER + 10. The owner, while handling it, sends 5 to the
      // worker's window, and the worker, blocked in its own SendMessageW, answers 5 * 3 = 15. The
      // owner then returns 15 + 1 = 16.
      nested_answer = SendMessageW(worker_window, WM_USER + 11, 5, 0);
      return nested_answer + 1;
    }
    if (message == WM_USER + 11) return static_cast<LRESULT>(wparam * 3);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  };
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND owner_window =
      CreateWindowExW(0, u"VwinTestBounce", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  LRESULT answer = 0;
  std::thread worker([&] {
    worker_window =
        CreateWindowExW(0, u"VwinTestBounce", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    answer = SendMessageW(owner_window, WM_USER + 10, 0, 0);
    // Destroyed on the worker thread, which created it.
    DestroyWindow(worker_window);
    PostMessageW(owner_window, WM_APP, 0, 0);
  });
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_APP) DispatchMessageW(&msg);
  worker.join();
  EXPECT_EQ(nested_answer, 15);
  EXPECT_EQ(answer, 16);
  DestroyWindow(owner_window);
  // Unregistered so a later registration of the same class name succeeds, which the ASSERT_NE at
  // registration relies on.
  UnregisterClassW(u"VwinTestBounce", nullptr);
}

TEST_F(MessagesTest, WindowsOfAnEndedThreadAreGone) {
  HWND orphan = nullptr;
  // The window belongs to the thread that created it. Once that thread has ended, the handle no
  // longer names a window.
  std::thread([&] { orphan = create_doubling_window(); }).join();
  EXPECT_NE(orphan, nullptr);
  EXPECT_FALSE(IsWindow(orphan));
}

TEST_F(MessagesTest, TextCrossesBetweenAnsiAndUnicode) {
  HWND hwnd = create_top(u"");
  // ANSI text is stored as UTF-16, with byte 0xE9 becoming U+00E9, and converted back for the A
  // calls.
  ASSERT_TRUE(SetWindowTextA(hwnd, "Caf\xE9"));
  EXPECT_EQ(text_of(hwnd), u"Caf\u00E9");
  char ansi[16]{};
  EXPECT_EQ(GetWindowTextA(hwnd, ansi, 16), 4);
  EXPECT_STREQ(ansi, "Caf\xE9");
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 4);
  // A 3-byte buffer holds two characters and the terminator, so 2 characters are copied and the
  // count says so.
  EXPECT_EQ(GetWindowTextA(hwnd, ansi, 3), 2);
  EXPECT_STREQ(ansi, "Ca");
}

TEST_F(MessagesTest, AnsiSubclassOfAUnicodeWindowSeesAnsiText) {
  HWND hwnd = create_top(u"");
  static std::string received;
  static WNDPROC previous = nullptr;
  // Installing the procedure through SetWindowLongPtrA makes the window non-Unicode. The + turns
  // the captureless lambda into a plain function pointer.
  previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(+[](HWND w, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
                          if (message == WM_SETTEXT) received = reinterpret_cast<const char*>(lparam);
                          return CallWindowProcA(previous, w, message, wparam, lparam);
                        })));
  EXPECT_FALSE(IsWindowUnicode(hwnd));
  SetWindowTextW(hwnd, u"\u00C0 bient\u00F4t");
  // SetWindowTextW's text reaches the ANSI procedure converted to ANSI bytes, while the window
  // still stores and returns the original UTF-16 text.
  EXPECT_EQ(received, "\xC0 bient\xF4t");
  EXPECT_EQ(text_of(hwnd), u"\u00C0 bient\u00F4t");
  // Restoring the original Unicode procedure makes the window Unicode again.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  EXPECT_TRUE(IsWindowUnicode(hwnd));
}

}  // namespace
}  // namespace vwin::user::testing
