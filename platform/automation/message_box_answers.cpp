// Message boxes as automation answers them: recorded and logged, then answered by the answer a UI script
// queued for them, or shown for the script that drives the thread to look at and answer, or else
// answered with their default buttons.
#include <algorithm>
#include <cstdio>

#include "automation/message_box_log.h"
#include "base/base.h"

namespace vwin::user {
namespace {

std::string style_text(UINT style) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", style);
  return buffer;
}

const char* answer_name(int answer) {
  static const char* const kNames[] = {"0",     "IDOK", "IDCANCEL", "IDABORT", "IDRETRY",    "IDIGNORE",
                                       "IDYES", "IDNO", "IDCLOSE",  "IDHELP",  "IDTRYAGAIN", "IDCONTINUE"};
  return answer >= 0 && answer <= 11 ? kNames[answer] : "?";
}

int shown_for_script(const MessageBoxRequest& box) {
  HWND shown = nullptr;
  const int answer = box.show([&](HWND window) {
    shown = window;
    message_box_opened(window, box.default_answer);
  });
  if (shown) message_box_closed(shown);
  return answer;
}

}  // namespace

int handle_message_box(const MessageBoxRequest& box) {
  const std::size_t index = record_message_box(ShownMessageBox{box.caption, box.text, box.style, 0});
  log_event("messagebox: caption=\"" + to_utf8(box.caption) + "\" text=\"" + to_utf8(box.text) +
            "\" style=" + style_text(box.style));
  int answer = box.default_answer;
  if (auto queued = take_message_box_answer()) {
    if (std::find(box.buttons.begin(), box.buttons.end(), *queued) != box.buttons.end()) answer = *queued;
  } else if (script_drives_thread()) {
    answer = shown_for_script(box);
  }
  record_message_box_answer(index, answer);
  log_event(std::string("messagebox answered: ") + answer_name(answer));
  return answer;
}

}  // namespace vwin::user
