// Message-sequence recording: a recorder subclasses windows and notes every message they receive before
// their own procedure runs; a test compares what was noted with the sequence it expects. Entries of the
// expected sequence may check wParam and lParam and may be optional.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "winuser.h"

namespace vwin::user::testing {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

enum ExpectFlags : unsigned { kAny = 0, kWparam = 1, kLparam = 2, kOptional = 4 };

struct Expected {
  UINT message;
  unsigned flags = kAny;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  HWND hwnd = nullptr;  // any window when nullptr
};

class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void watch(HWND hwnd);
  void ignore(std::initializer_list<UINT> messages);
  // Records only these messages from now on.
  void only(std::initializer_list<UINT> messages);
  void clear() { records_.clear(); }
  // The messages of one window (all windows for nullptr), ignored ones left out.
  std::vector<Recorded> of(HWND hwnd = nullptr) const;
  ::testing::AssertionResult matches(const std::vector<Expected>& expected, HWND hwnd = nullptr) const;

  void record(const Recorded& entry) { records_.push_back(entry); }

 private:
  std::vector<Recorded> records_;
  std::set<UINT> ignored_;
  std::set<UINT> only_;
};

// A window class whose procedure records into the newest recorder, then calls DefWindowProcW: for the
// messages a window gets before it can be subclassed.
const WCHAR* recording_class();

std::string message_name(UINT message);
// WM_COMMAND from a control with a notification code, as a parent records it.
Expected command(int id, WORD code);

}  // namespace vwin::user::testing
