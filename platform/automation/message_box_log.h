// Message boxes without a person at the machine: every box shown is recorded (caption, text, style and
// the answer it got); answers a UI script gives in advance are queued here; and while a script drives
// the thread, a box is shown for real so that the script can look at it and press its buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "user/user.h"
#include "winuser.h"

namespace vwin::user {

// The window system's message boxes come here (answer_message_box in user/user.h).
int handle_message_box(const MessageBoxRequest& box);

struct ShownMessageBox {
  std::u16string caption;
  std::u16string text;
  UINT style = 0;
  int answer = 0;
};

// Records a box as it comes up; its answer is filled in when it is given.
std::size_t record_message_box(const ShownMessageBox& box);
void record_message_box_answer(std::size_t index, int answer);
std::vector<ShownMessageBox> shown_message_boxes();
void clear_message_boxes();

void queue_message_box_answer(int answer);
std::optional<int> take_message_box_answer();

// Message boxes of this thread that are up: when the script that drove them ends, they are answered
// with their default buttons.
void message_box_opened(HWND box, int default_answer);
void message_box_closed(HWND box);
void answer_open_message_boxes();

// Whether a UI script drives this thread (message boxes then wait for it).
bool script_drives_thread();
void set_script_drives_thread(bool drives);

}  // namespace vwin::user
