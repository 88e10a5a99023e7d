// The simulator's answers to the common dialogs: queued for the next dialog of each kind.
#include "automation/common_dialog_answers.h"
#include "automation/simulator.h"

namespace vwin::user::sim {

void answer_file_dialog(std::optional<std::u16string> path, std::u16string file_type) {
  queue_common_dialog_answer(CommonDialogKind::open_file,
                             CommonDialogAnswer{std::move(path), std::move(file_type), {}});
}

void answer_folder_dialog(std::optional<std::u16string> path) {
  queue_common_dialog_answer(CommonDialogKind::browse_folder, CommonDialogAnswer{std::move(path), {}, {}});
}

}  // namespace vwin::user::sim
