/*
 * Keeps, behind one mutex, two first-in-first-out queues of dialog answers and a single slot for a
 * pending refusal message. queue_common_dialog_answer pushes an answer, and take_queued_answer
 * pops the oldest one for the dialog's kind. refuse_answer fills the slot, and take_refused_answer
 * hands the message over once and empties the slot.
 */
#include "automation/common_dialog_answers.h"

#include <deque>
#include <mutex>

namespace vwin::user {
namespace {

struct Answers {
  std::mutex mutex;
  std::deque<CommonDialogAnswer> file;
  std::deque<CommonDialogAnswer> folder;
  std::optional<std::string> refused;
};

Answers& answers() {
  static Answers instance;
  return instance;
}

// Any kind other than open_file goes to the folder queue, browse_folder included.
std::deque<CommonDialogAnswer>& queue_of(Answers& all, CommonDialogKind kind) {
  return kind == CommonDialogKind::open_file ? all.file : all.folder;
}

}  // namespace

void queue_common_dialog_answer(CommonDialogKind kind, CommonDialogAnswer answer) {
  std::lock_guard lock(answers().mutex);
  queue_of(answers(), kind).push_back(std::move(answer));
}

std::optional<CommonDialogAnswer> take_queued_answer(CommonDialogKind kind) {
  std::lock_guard lock(answers().mutex);
  auto& queue = queue_of(answers(), kind);
  if (queue.empty()) return std::nullopt;
  CommonDialogAnswer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

void clear_common_dialog_answers() {
  std::lock_guard lock(answers().mutex);
  answers().file.clear();
  answers().folder.clear();
  answers().refused.reset();
}

void refuse_answer(const CommonDialogAnswer& answer, const std::string& reason) {
  log_event("answer refused: " + reason);
  // An answer with an empty source is only logged and leaves no failure behind.
  if (answer.source.empty()) return;
  std::lock_guard lock(answers().mutex);
  // Only the first refusal is kept until it is taken. Later refusals are logged but not stored.
  if (!answers().refused) answers().refused = answer.source + ": " + reason;
}

std::optional<std::string> take_refused_answer() {
  std::lock_guard lock(answers().mutex);
  auto refused = std::move(answers().refused);
  answers().refused.reset();
  return refused;
}

}  // namespace vwin::user
