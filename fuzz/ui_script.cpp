// UI scripts (also the response files of unattended installs): any text either parses or is refused
// with "FILE:LINE: message".
#include "automation/ui_script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = vwin::user::parse_ui_script(text, "fuzz.txt", "/nonexistent", error);
  if (script) {
    for (const auto& command : script->commands)
      if (command.args.size() != command.quoted.size()) __builtin_trap();
  } else if (error.rfind("fuzz.txt:", 0) != 0) {
    __builtin_trap();
  }
  return 0;
}
