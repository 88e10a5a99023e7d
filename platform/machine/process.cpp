// The process of the machine that this Linux process plays.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/base.h"
#include "machine/machine.h"
#include "machine/process_state.h"

namespace vwin {
namespace {

// One per Linux process. It holds the opened machine (empty until attach_process succeeds), the
// bitness the program runs as and its Windows image path.
struct ProcessState {
  std::optional<Machine> machine;
  Bitness bitness = Bitness::b64;
  std::u16string image_path;
};

ProcessState g_process;
// Bumped on each successful attach. Per-thread redirection settings and the INI cache compare
// against it to notice that a different machine is now in use.
std::atomic<std::uint64_t> g_generation{0};

// A per-thread redirection switch, tagged with the generation it was set under, so a setting made
// before a later attach is ignored.
struct ThreadRedirection {
  std::uint64_t generation = 0;
  bool enabled = true;
};
thread_local ThreadRedirection t_redirection;

}  // namespace

ProcessOptions process_options_from_environment(Bitness bitness, std::u16string_view default_image_path) {
  // Unset and empty variables are treated alike, so VWIN_MACHINE= with no value still gives
  // "machine".
  const auto environment = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
  };
  ProcessOptions options;
  options.machine_root = environment("VWIN_MACHINE") ? environment("VWIN_MACHINE") : "machine";
  options.bitness = bitness;
  options.image_path =
      environment("VWIN_IMAGE_PATH") ? to_utf16(environment("VWIN_IMAGE_PATH")) : std::u16string(default_image_path);
  if (const char* directory = environment("VWIN_CURRENT_DIRECTORY")) options.current_directory = to_utf16(directory);
  return options;
}

bool attach_process(const ProcessOptions& options, std::string& error) {
  auto opened = Machine::open(options.machine_root, error);
  if (!opened) return false;
  // Only a 64-bit program on an x86 machine is refused. A 32-bit program on an x64 machine is
  // accepted and becomes a Wow64 process.
  if (options.bitness == Bitness::b64 && !opened->is_x64()) {
    error = "a 64-bit program cannot run on the x86 machine " + options.machine_root.string();
    return false;
  }
  // Nothing is stored until both checks pass, so a failed attach leaves any earlier machine,
  // bitness and path in place.
  g_process.machine = std::move(opened);
  g_process.bitness = options.bitness;
  g_process.image_path = options.image_path;
  set_active_code_page(g_process.machine->config().ansi_code_page);
  g_generation.fetch_add(1);
  std::u16string directory = options.current_directory;
  // With no explicit directory, the image's folder is used: C:\App\x.exe gives C:\App. An empty
  // image path, or one without a backslash, falls back to C:\.
  if (directory.empty() && !options.image_path.empty()) {
    const auto slash = options.image_path.find_last_of(u'\\');
    if (slash != std::u16string::npos) directory = options.image_path.substr(0, slash);
  }
  reset_current_directory(directory.empty() ? u"C:\\" : directory);
  return true;
}

bool process_attached() {
  return g_process.machine.has_value();
}

// Aborts rather than return a dangling reference, so code that may run unattached must check
// process_attached first.
const Machine& machine() {
  if (!g_process.machine) {
    std::fputs("vwin: the process is not attached to a machine\n", stderr);
    std::abort();
  }
  return *g_process.machine;
}

Bitness process_bitness() {
  return g_process.bitness;
}

bool is_wow64_process() {
  return process_attached() && g_process.bitness == Bitness::b32 && machine().is_x64();
}

const std::u16string& process_image_path() {
  return g_process.image_path;
}

std::uint64_t machine_generation() {
  return g_generation.load();
}

// A setting made before the latest attach counts as stale and redirection reads as enabled. For
// example, disable it at generation 1, attach again to reach 2, and it is on again.
bool fs_redirection_enabled() {
  return t_redirection.generation != g_generation.load() || t_redirection.enabled;
}

void set_fs_redirection_enabled(bool enabled) {
  t_redirection = {g_generation.load(), enabled};
}

}  // namespace vwin
