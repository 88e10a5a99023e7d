// vwin init and vwin info: create a machine, show what it is.
#include <charconv>
#include <iostream>

#include "command.h"
#include "machine/machine.h"

namespace vwin::cli {
namespace {

// Defaults used when an option is absent; an empty user keeps the preset's own, and the user is an
// administrator unless --standard-user is given.
struct InitOptions {
  std::string os = "7";
  Arch arch = Arch::x64;
  LANGID language = 0x0409;
  std::string user;
  bool standard_user = false;
};

// Every argument must be a known option; one missing its value falls to the last branch and is
// refused.
bool parse_init(const std::vector<std::string>& args, InitOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--os" && has_value) {
      options.os = args[++i];
    } else if (arg == "--arch" && has_value) {
      const std::string& arch = args[++i];
      if (arch != "x86" && arch != "x64") return false;
      options.arch = arch == "x86" ? Arch::x86 : Arch::x64;
    } else if (arg == "--lang" && has_value) {
      std::string_view text = args[++i];
      // --lang takes decimal or 0x-prefixed hex, so "0x0407" and "1031" give the same id; leftover
      // text, "0x" alone, 0 and anything above 0xFFFF are refused.
      const int base = text.starts_with("0x") || text.starts_with("0X") ? 16 : 10;
      if (base == 16) text.remove_prefix(2);
      unsigned long id = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size() || id == 0 || id > 0xFFFF) return false;
      options.language = static_cast<LANGID>(id);
    } else if (arg == "--user" && has_value) {
      options.user = args[++i];
    } else if (arg == "--standard-user") {
      options.standard_user = true;
    } else {
      return false;
    }
  }
  return true;
}

int init(Context& context) {
  InitOptions options;
  bool parsed = false;
  try {
    parsed = parse_init(context.args, options);
  } catch (const std::exception&) {
    parsed = false;
  }
  if (!parsed) {
    std::cerr << "usage: vwin init [--os NAME] [--arch x86|x64] [--lang ID] [--user NAME] [--standard-user]\n";
    return 2;
  }
  // Null when no preset has this name for this architecture; the message then lists each preset,
  // marked (x64) or (x86) when it has only that one.
  auto config = config_from_preset(options.os, options.arch, options.language);
  if (!config) {
    std::cerr << "vwin: no preset '" << options.os << "' for " << (options.arch == Arch::x86 ? "x86" : "x64")
              << "; presets:";
    for (const auto& preset : os_presets())
      std::cerr << " " << preset.name << (preset.has_x86 ? "" : "(x64)") << (preset.has_x64 ? "" : "(x86)");
    std::cerr << "\n";
    return 2;
  }
  if (!options.user.empty()) config->user = options.user;
  config->administrator = !options.standard_user;
  std::string error;
  // On failure create fills error, which is printed with exit code 1.
  auto machine = Machine::create(context.machine_dir, *config, error);
  if (!machine) {
    std::cerr << "vwin: " << error << "\n";
    return 1;
  }
  std::cout << machine->summary();
  return 0;
}

// Prints the same summary init prints after creating a machine.
int info(Context&) {
  std::cout << machine().summary();
  return 0;
}

}  // namespace

VWIN_COMMAND({"init", "[--os NAME] [--arch x86|x64] [--lang ID] [--user NAME] [--standard-user]  create a machine",
              init, false});
VWIN_COMMAND({"info", "  show what the machine is", info, true});

}  // namespace vwin::cli
