// The common dialogs without a person at the machine: the file-open dialog and the folder browser are
// answered by answers queued in advance (by a UI script line or the simulator), each a path or a cancel.
// A dialog that cannot take a script's answer (a file of another type, a folder that does not exist)
// refuses it as the dialog would and reports it here, and the script then fails at the answer's line.
#pragma once

#include <optional>
#include <string>

#include "user/user.h"

namespace vwin::user {

void queue_common_dialog_answer(CommonDialogKind kind, CommonDialogAnswer answer);
// What the dialogs ask for (take_common_dialog_answer in user/user.h).
std::optional<CommonDialogAnswer> take_queued_answer(CommonDialogKind kind);
void clear_common_dialog_answers();

// A dialog refused an answer: `reason` says why, as the dialog would. The failure message names the
// answer's script line when it came from a script.
void refuse_answer(const CommonDialogAnswer& answer, const std::string& reason);
// The failure a refused answer left for the running script, once.
std::optional<std::string> take_refused_answer();

}  // namespace vwin::user
