// Programs of the machine that the shell started: Linux processes given an argument vector (never a
// command string), the current directory and the machine. Each is watched until it ends, so none is
// left behind as a zombie; a caller that needs a program's work done can wait for it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vwin::shell {

struct ProgramStart {
  std::filesystem::path program;          // the host file
  std::u16string image_path;              // its Windows path
  std::vector<std::u16string> arguments;  // without the program name
  std::filesystem::path host_directory;   // the current directory, on the host
  std::u16string directory;               // the same, as a Windows path
};

// The process id, or the errno of a failed start.
struct StartResult {
  pid_t pid = 0;
  int error = 0;
};

StartResult start_program(const ProgramStart& start);
// Waits until every program the shell started in this process since the last wait has ended; their exit
// codes (-1 for one ended by a signal), in the order they were started.
std::vector<int> wait_for_started_programs();

}  // namespace vwin::shell
