/*
 * Records every message box shown and queues answers given in advance, both in process-wide state
 * behind one mutex. Per-thread state tracks whether a script drives the thread and which of its
 * boxes are up. record_message_box returns the index that record_message_box_answer later fills
 * in. Open boxes are added by message_box_opened, removed by message_box_closed and answered by
 * answer_open_message_boxes, and each call sees only the calling thread's boxes.
 */
#include "automation/message_box_log.h"

#include <deque>
#include <mutex>

namespace vwin::user {
namespace {

struct Log {
  std::mutex mutex;
  std::vector<ShownMessageBox> shown;
  std::deque<int> answers;
};

Log& log() {
  static Log instance;
  return instance;
}

thread_local bool t_script_drives = false;
thread_local std::vector<std::pair<HWND, int>> t_open_boxes;

}  // namespace

std::size_t record_message_box(const ShownMessageBox& box) {
  std::lock_guard lock(log().mutex);
  log().shown.push_back(box);
  // Entries are only appended, so the index stays valid until clear_message_boxes runs. After a
  // clear, record_message_box_answer ignores indices past the end.
  return log().shown.size() - 1;
}

void record_message_box_answer(std::size_t index, int answer) {
  std::lock_guard lock(log().mutex);
  if (index < log().shown.size()) log().shown[index].answer = answer;
}

std::vector<ShownMessageBox> shown_message_boxes() {
  std::lock_guard lock(log().mutex);
  return log().shown;
}

void clear_message_boxes() {
  std::lock_guard lock(log().mutex);
  log().shown.clear();
  log().answers.clear();
}

void queue_message_box_answer(int answer) {
  std::lock_guard lock(log().mutex);
  log().answers.push_back(answer);
}

std::optional<int> take_message_box_answer() {
  std::lock_guard lock(log().mutex);
  if (log().answers.empty()) return std::nullopt;
  const int answer = log().answers.front();
  log().answers.pop_front();
  return answer;
}

void message_box_opened(HWND box, int default_answer) {
  t_open_boxes.emplace_back(box, default_answer);
}

void message_box_closed(HWND box) {
  std::erase_if(t_open_boxes, [&](const auto& open) { return open.first == box; });
}

void answer_open_message_boxes() {
  // Posts a click of each box's default button, so each box closes when its own loop next runs.
  // The list itself is left for message_box_closed to trim.
  for (const auto& [box, answer] : t_open_boxes) PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

bool script_drives_thread() {
  return t_script_drives;
}
void set_script_drives_thread(bool drives) {
  t_script_drives = drives;
}

}  // namespace vwin::user
