// What the common control tests share: a fixture on a fresh machine, dialog templates built in memory,
// a person acting through the window system's input queue, a script run while a modal loop waits, and
// the log of notifications a parent receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commctrl.h"
#include "temp_machine.h"
#include "winuser.h"

namespace vwin::comctl::testing {

// A dialog template (DLGTEMPLATE) with items, built word by word.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, std::u16string_view title, short cx, short cy);
  DialogTemplate& item(std::u16string_view class_name, std::u16string_view text, WORD id, DWORD style, short x, short y,
                       short cx, short cy);
  LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

 private:
  void text(std::u16string_view value);
  void align();
  std::vector<WORD> words_;
};

// A person at the machine: mouse and keyboard events go through the input queue, and the messages they
// produce are processed when the thread next looks at its queue.
struct Person {
  static void move_to(HWND hwnd, POINT client);
  static void press(HWND hwnd, POINT client);
  static void release(HWND hwnd, POINT client);
  static void click(HWND hwnd, POINT client);
  static void click_center(HWND hwnd);
  static void drag(HWND hwnd, POINT from, POINT to);
  static void key(UINT vk);
  // Types characters one by one (as a keyboard sends them, VK_PACKET with the character).
  static void type(std::u16string_view text);
  // Processes every message waiting for this thread (outside a modal loop).
  static void settle();
};

// Steps run one at a time whenever the thread's message loop runs dry (as while a modal dialog waits for
// the person). A dialog still open when the steps run out fails the test and is ended, so a test never hangs.
class Script {
 public:
  explicit Script(std::vector<std::function<void()>> steps);
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  bool finished() const { return next_ >= steps_.size(); }

 private:
  bool run_step();
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
  int idle_after_end_ = 0;
};

// A notification as the parent saw it: who sent it and its code (WM_NOTIFY), or a scroll message.
struct Seen {
  UINT message = 0;
  UINT code = 0;  // NMHDR code, or LOWORD(wParam) of a scroll message
  int value = 0;  // iPos of UDN_DELTAPOS / HIWORD of a scroll message
  bool operator==(const Seen&) const = default;
};
std::string describe(const std::vector<Seen>& seen);

class ComctlTest : public vwin::testing::MachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A visible top-level window whose procedure records WM_NOTIFY, WM_HSCROLL and WM_VSCROLL in `seen`.
  HWND parent();
  HWND child(LPCWSTR class_name, DWORD style, int x, int y, int cx, int cy, int id = 100, LPCWSTR text = u"");

 public:
  static std::vector<Seen> seen;
  static LRESULT answer_selchanging;  // what the parent answers to TCN_SELCHANGING

 private:
  HWND parent_ = nullptr;
};

}  // namespace vwin::comctl::testing
