/*
 * Runs the setup program through the `vwin` runner in a shell pipe and collects its combined
 * output and exit status into a WizardRun. The test process and the run share one machine folder:
 * helpers write machine.ini or the script file there before the run. After a run or a change,
 * Refresh re-attaches the test process, so that its own Win32 calls see the result. MessageBoxes
 * then reads the box texts back out of the log.
 */
#include "wizard_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "my_string.h"

namespace wizard_test {
namespace {

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  // Each single quote closes the quoting, is escaped and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string BinDir() {
  const char* bin = std::getenv("VWIN_BIN_DIR");
  // Without VWIN_BIN_DIR, the runner is looked for in the directory of this test executable.
  return bin ? bin : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace

// A text may hold quotes and line breaks: it ends at the quote before the log line's style field.
std::vector<std::string> WizardRun::MessageBoxes() const {
  static constexpr char kStart[] = "vwin: messagebox: caption=\"";
  std::vector<std::string> texts;
  std::size_t at = 0;
  while ((at = log.find(kStart, at)) != std::string::npos) {
    // The 8 is the length of `" text="`. If that marker is missing, find gives npos and adding 8
    // wraps to 7, which the check below catches.
    const std::size_t text = log.find("\" text=\"", at) + 8;
    const std::size_t end = log.find("\" style=", text);
    if (text < 8 || end == std::string::npos) break;
    texts.push_back(log.substr(text, end - text));
    // The next search starts after this text, so a text is never rescanned for a new box.
    at = end;
  }
  return texts;
}

WizardMachine::WizardMachine(const vwin::testing::MachineSpec& spec) : MediumMachine(spec) {}

WizardRun WizardMachine::RunProgram(const std::string& program, const std::string& script) const {
  std::string command = "VWIN_UI_LOG=1 " + ShellQuote(BinDir() + "/vwin") + " --machine " +
                        ShellQuote(root().string()) + " run " + ShellQuote(program);
  if (!script.empty()) {
    const auto file = root() / "wizard-script.txt";
    // Written into the machine's folder on each run, replacing the previous script.
    std::ofstream(file) << script;
    command += " --script " + ShellQuote(file.string());
  }
  // Merges stderr into the pipe, so the log holds both streams in the order written.
  command += " 2>&1";
  WizardRun run;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened leaves exit code -1 and an empty log.
  if (!pipe) return run;
  std::array<char, 4096> chunk{};
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.log.append(chunk.data(), n);
  const int status = pclose(pipe);
  // A run ended by a signal also reports -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void WizardMachine::SetMachineIni(const std::string& key, const std::string& value) const {
  const auto path = root() / "machine.ini";
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  // Matches the key at the start of the text or of a line, then any spaces, "=" and the rest of
  // the line; $1 keeps the line break. A key that is not present leaves the file unchanged.
  const std::regex line("(^|\n)" + key + " *=[^\n]*");
  std::ofstream(path) << std::regex_replace(text.str(), line, "$1" + key + " = " + value);
}

void WizardMachine::ConnectUsb(const std::vector<UsbPrinter>& printers) {
  vwin::MachineConfig config = vwin::machine().config();
  // Devices from earlier calls are dropped, so each call sets the whole list.
  config.usb_devices.clear();
  int n = 0;
  for (const UsbPrinter& printer : printers) {
    char id[64];
    // Product 0x1001 with USB id 0 gives USB\VID_0FE6&PID_1001&REV_0000.
    std::snprintf(id, sizeof id, "USB\\VID_0FE6&PID_%04X&REV_%04X", printer.productId, printer.usbId);
    config.usb_devices.push_back({id, 0x0FE6, printer.productId, printer.usbId, "Veltran", printer.product, "A1"});
    ++n;
    config.port_devices["USB00" + std::to_string(n)] =
        "file:" + (root() / ("usb" + std::to_string(n) + ".bin")).string();
  }
  // The new configuration is written and then re-attached, so the test process sees the devices
  // too.
  std::ofstream(root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  Refresh();
}

void WizardMachine::Attach(vwin::Bitness bitness) {
  vwin::ProcessOptions options;
  options.machine_root = root();
  options.bitness = bitness;
  options.image_path = u"C:\\Drivane\\Drivane.exe";
  std::string error;
  // A failed attach throws with the runner's message.
  if (!vwin::attach_process(options, error)) throw std::runtime_error(error);
}

std::string SetupText(const char* section, const char* key) {
  return CMyString(section).GetText(key);
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // The text a"b followed by a line break is quoted as "a\"b\n".
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace wizard_test
