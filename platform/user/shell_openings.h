// What the shell opened on the machine: web addresses handed to the browser, documents and folders
// handed to their programs, programs started. Each opening is written to the machine's state (so every
// process of the machine, and the tests and scripts looking at it, sees it) and to the run log as
// "shell opened TARGET". Kept here beside the UI scripts, whose expectations read it.
#pragma once

#include <string>
#include <vector>

namespace vwin::user {

enum class OpenedKind { web_address, program, document, folder };

struct ShellOpening {
  OpenedKind kind = OpenedKind::document;
  std::u16string verb;                    // "open", as asked ("" for the default verb)
  std::u16string target;                  // the address, or the full Windows path
  std::vector<std::u16string> arguments;  // the argument vector a started program got
  std::u16string directory;               // the current directory a started program got
};

void record_shell_opening(const ShellOpening& opening);
// Every opening recorded on the attached machine so far, oldest first.
std::vector<ShellOpening> shell_openings();

std::string opened_kind_name(OpenedKind kind);

}  // namespace vwin::user
