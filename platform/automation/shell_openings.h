// What the shell opened on the machine: web addresses handed to the browser, documents and folders
// handed to their programs, programs started. Each opening is written to the machine's state (so every
// process of the machine, and the tests and scripts looking at it, sees it) and to the run log as
// "shell opened TARGET". Kept beside the UI scripts, whose expectations read it.
#pragma once

#include <string>
#include <vector>

#include "user/user.h"

namespace vwin::user {

// What the shell opened (record_shell_opening in user/user.h).
void store_shell_opening(const ShellOpening& opening);
// Every opening recorded on the attached machine so far, oldest first.
std::vector<ShellOpening> shell_openings();

std::string opened_kind_name(OpenedKind kind);

}  // namespace vwin::user
