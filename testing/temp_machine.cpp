/*
 * Gives each test its own machine in a fresh temporary folder. The constructor creates the folder
 * first, switches the clock to instant mode, builds the machine from a preset, and then attaches
 * the process. Any failure throws std::runtime_error. The destructor removes the whole temporary
 * folder. run_program starts another program of the build through the shell and collects its
 * standard output.
 */
#include "temp_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "base/base.h"

namespace vwin::testing {

namespace {

std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vwin-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Each argument is wrapped in single quotes for the shell, and an embedded quote closes, escapes
// and reopens the quoting: it's becomes 'it'\''s'.
std::string quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace

// The machine sits in a "machine" subfolder, so the destructor can remove its parent, which is the
// folder that mkdtemp made.
TempMachine::TempMachine(const MachineSpec& spec) : root_(make_temp_dir() / "machine") {
  clock::set_mode(clock::Mode::instant);
  auto config = config_from_preset(spec.os, spec.arch, spec.language);
  if (!config) throw std::runtime_error("unknown machine preset " + spec.os);
  std::string error;
  if (!Machine::create(root_, *config, error)) throw std::runtime_error(error);
  reattach(spec.bitness);
}

TempMachine::~TempMachine() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(root_.parent_path(), ignored);
}

void TempMachine::reattach(Bitness bitness) {
  std::string error;
  ProcessOptions options;
  options.machine_root = root_;
  options.bitness = bitness;
  if (!attach_process(options, error)) throw std::runtime_error(error);
}

std::filesystem::path TempMachine::host(std::u16string_view windows_path) const {
  auto path = host_path(windows_path, PathLimit::none);
  if (!path) throw std::runtime_error("not a path of the machine");
  return *path;
}

int run_program(const std::string& name, const std::vector<std::string>& args, std::string* output) {
  // Programs of the build stand beside the test program, unless VWIN_BIN_DIR says otherwise.
  const char* bin = std::getenv("VWIN_BIN_DIR");
  const std::string dir = bin ? bin : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  std::string command = quote(dir + "/" + name);
  for (const auto& arg : args) command += " " + quote(arg);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> chunk{};
  std::string text;
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), n);
  const int status = pclose(pipe);
  if (output) *output = std::move(text);
  // The result is -1 when the program did not exit normally, for example when it was killed by a
  // signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vwin::testing
