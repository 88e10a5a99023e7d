// The window calls' results and last errors, case by case (a sentinel last error is set before each).
#include <gtest/gtest.h>

#include <functional>

#include "errhandlingapi.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

// Written as the last error before every case, so a case whose expected error is kSentinel checks
// that the call left the last error untouched, not merely that it set some value.
constexpr DWORD kSentinel = 0xdeadbeef;
// A handle value the cases use as one that names no window, so each call takes its invalid-handle
// path.
const HWND kBogus = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x0BAD0));

struct Case {
  const char* name;
  // Every case gets a top-level window and its child with id 7 made for that case alone, so state
  // one case sets (user data, disabled, hidden) never reaches the next.
  std::function<LONG_PTR(HWND top, HWND child)> call;
  // BOOL, count and HWND results are widened to LONG_PTR. Cases that check two things pack them
  // into one number, first value times 10 (or 100, 1000) plus the second.
  LONG_PTR result;
  DWORD error;  // kSentinel: left as it was
};

class WindowCallsTest : public UserTest {};

TEST_F(WindowCallsTest, ResultsAndLastErrors) {
  const Case cases[] = {
      {"IsWindow of a bogus handle", [](HWND, HWND) { return IsWindow(kBogus); }, FALSE, kSentinel},
      {"GetWindowTextW of a bogus handle",
       [](HWND, HWND) {
         WCHAR buffer[8];
         // The count passed matches the buffer's 8 characters; the call fails on the handle before
         // anything is copied.
         return GetWindowTextW(kBogus, buffer, 8);
       },
       0, ERROR_INVALID_WINDOW_HANDLE},
      {"DestroyWindow of a bogus handle", [](HWND, HWND) { return DestroyWindow(kBogus); }, FALSE,
       ERROR_INVALID_WINDOW_HANDLE},
      {"CreateWindowExW of an unknown class",
       [](HWND, HWND) {
         return reinterpret_cast<LONG_PTR>(
             CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
       },
       0, ERROR_CANNOT_FIND_WND_CLASS},
      {"CreateWindowExW of a child without parent",
       [](HWND, HWND) {
         // WS_CHILD with no parent is refused and reported with ERROR_TLW_WITH_WSCHILD; the null
         // HWND casts to the expected 0.
         return reinterpret_cast<LONG_PTR>(
             CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
       },
       0, ERROR_TLW_WITH_WSCHILD},
      {"GetWindowLongPtrW beyond the extra bytes", [](HWND top, HWND) { return GetWindowLongPtrW(top, 64); }, 0,
       ERROR_INVALID_INDEX},
      {"SetWindowLongPtrW GWLP_USERDATA returns the old value",
       [](HWND top, HWND) {
         SetWindowLongPtrW(top, GWLP_USERDATA, 11);
         // Trace: the first set stores 11; the second returns the old 11 and stores 22; 11 * 100 +
         // 22 = 1122.
         return SetWindowLongPtrW(top, GWLP_USERDATA, 22) * 100 + GetWindowLongPtrW(top, GWLP_USERDATA);
       },
       1122, kSentinel},
      {"GetWindowLongW GWLP_ID of a child", [](HWND, HWND child) { return GetWindowLongW(child, GWLP_ID); }, 7,
       kSentinel},
      {"GetDlgItem of a missing id", [](HWND top, HWND) { return reinterpret_cast<LONG_PTR>(GetDlgItem(top, 99)); }, 0,
       ERROR_CONTROL_ID_NOT_FOUND},
      {"PostMessageW of WM_SETTEXT", [](HWND top, HWND) { return PostMessageW(top, WM_SETTEXT, 0, 0); }, FALSE,
       ERROR_MESSAGE_SYNC_ONLY},
      {"PostMessageW to a bogus handle", [](HWND, HWND) { return PostMessageW(kBogus, WM_USER, 0, 0); }, FALSE,
       ERROR_INVALID_WINDOW_HANDLE},
      {"PostThreadMessageW to no thread", [](HWND, HWND) { return PostThreadMessageW(0x7FFFFFF0, WM_USER, 0, 0); },
       FALSE, ERROR_INVALID_THREAD_ID},
      {"SendMessageTimeoutW to a bogus handle",
       [](HWND, HWND) {
         DWORD_PTR result = 0;
         // The result slot must be valid, but on the bogus handle the call returns 0 without
         // waiting out the 100 ms.
         return SendMessageTimeoutW(kBogus, WM_USER, 0, 0, SMTO_NORMAL, 100, &result);
       },
       0, ERROR_INVALID_WINDOW_HANDLE},
      {"EnableWindow reports the window was enabled",
       [](HWND, HWND child) { return EnableWindow(child, FALSE) * 10 + IsWindowEnabled(child); }, 0, kSentinel},
      {"EnableWindow reports the window was disabled",
       [](HWND, HWND child) {
         EnableWindow(child, FALSE);
         // EnableWindow returns nonzero when the window was disabled before the call: after the
         // disable, enabling gives 1 * 10 + 1 = 11.
         return EnableWindow(child, TRUE) * 10 + IsWindowEnabled(child);
       },
       11, kSentinel},
      {"ShowWindow reports the window was hidden",
       [](HWND, HWND child) {
         ShowWindow(child, SW_HIDE);
         // ShowWindow returns the previous visibility: hidden gives 0, then the child is visible,
         // 0 * 10 + 1 = 1.
         return ShowWindow(child, SW_SHOW) * 10 + IsWindowVisible(child);
       },
       1, kSentinel},
      {"IsWindowVisible of a child of a hidden parent",
       [](HWND top, HWND child) {
         ShowWindow(top, SW_HIDE);
         // Hiding the parent leaves the child's own WS_VISIBLE bit set, but IsWindowVisible also
         // needs every ancestor visible: 0 * 10 + 1 = 1.
         return IsWindowVisible(child) * 10 + ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0);
       },
       1, kSentinel},
      {"GetClassNameW truncates",
       [](HWND, HWND child) {
         WCHAR buffer[4];
         // A 4-character buffer holds 3 characters plus the terminator, so the count is 3; the
         // expected value also requires the class name to begin with 'V'.
         return GetClassNameW(child, buffer, 4) * 1000 + buffer[0];
       },
       3000 + u'V', kSentinel},
      {"UnregisterClassW of an unknown class", [](HWND, HWND) { return UnregisterClassW(u"NoSuchClass", nullptr); },
       FALSE, ERROR_CLASS_DOES_NOT_EXIST},
      {"KillTimer of an unknown timer", [](HWND top, HWND) { return KillTimer(top, 77); }, FALSE,
       ERROR_INVALID_PARAMETER},
      {"SetCursor returns the cursor set before",
       [](HWND, HWND) {
         HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), beam = LoadCursorA(nullptr, IDC_IBEAM);
         SetCursor(arrow);
         // Yields 1 only when all three checks hold; arrow != beam keeps the case from passing
         // when both loads return the same handle.
         return static_cast<LONG_PTR>(SetCursor(beam) == arrow && GetCursor() == beam && arrow != beam);
       },
       1, kSentinel},
      {"SetTimer on a window returns the id",
       [](HWND top, HWND) { return static_cast<LONG_PTR>(SetTimer(top, 5, 100, nullptr)); }, 5, kSentinel},
  };
  // Fresh windows, then the sentinel, then the call, so errors left by window creation are not
  // counted against the case.
  for (const Case& test : cases) {
    HWND top = create_top();
    HWND child = create_child(top, 7);
    SetLastError(kSentinel);
    EXPECT_EQ(test.call(top, child), test.result) << test.name;
    EXPECT_EQ(GetLastError(), test.error) << test.name;
    // Destroying the top-level window also takes its child, so one call cleans up both.
    DestroyWindow(top);
  }
}

// Registration rules: a duplicate name fails, a zero cbSize fails, extra bytes start at zero, and
// a class cannot be unregistered while a window of it exists.
TEST_F(WindowCallsTest, ClassRegistration) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"VwinTestOnce";
  // 16 extra bytes leave room for a LONG_PTR at offset 8, which the reads below use.
  wc.cbWndExtra = 16;
  const ATOM atom = RegisterClassExW(&wc);
  ASSERT_NE(atom, 0);
  SetLastError(kSentinel);
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The name is still registered, yet the expected error is ERROR_INVALID_PARAMETER, so the size
  // check must come before the duplicate check.
  wc.cbSize = 0;
  SetLastError(kSentinel);
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // MAKEINTATOMW passes the atom in place of the class name.
  HWND hwnd = CreateWindowExW(0, MAKEINTATOMW(atom), u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 0);
  // Returns the previous value, 0 because extra bytes start zeroed.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, 99), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 99);
  SetLastError(kSentinel);
  EXPECT_FALSE(UnregisterClassW(u"VwinTestOnce", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(hwnd);
  // Succeeds once the class's last window is gone.
  EXPECT_TRUE(UnregisterClassW(u"VwinTestOnce", nullptr));
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"Button", &info));
  EXPECT_NE(info.lpfnWndProc, nullptr);
}

TEST_F(WindowCallsTest, StyleChangesAreAnnounced) {
  HWND top = create_top();
  // Static, because the captureless lambda converted to a WNDPROC with unary + can reach statics
  // but not locals.
  static std::vector<UINT> seen;
  // Cleared because the static keeps its contents when the test runs again in the same process.
  seen.clear();
  static WNDPROC previous = nullptr;
  // SetWindowLongPtrW returns the old procedure; the new one forwards every message to it.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      top, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) seen.push_back(message);
        return CallWindowProcW(previous, hwnd, message, wparam, lparam);
      })));
  const LONG old = GetWindowLongW(top, GWL_STYLE);
  // The style change must be announced to the procedure as WM_STYLECHANGING and then
  // WM_STYLECHANGED, and the call returns the old style.
  EXPECT_EQ(SetWindowLongW(top, GWL_STYLE, old | WS_VSCROLL), old);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(GetWindowLongW(top, GWL_STYLE) & WS_VSCROLL);
}

}  // namespace
}  // namespace vwin::user::testing
