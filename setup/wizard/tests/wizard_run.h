// Runs the setup program from the medium of a fresh machine, as a person starts it: its own 32-bit
// process, headless, optionally driven by a UI script, with its message boxes and shell openings in
// the run log.
#pragma once

#include <string>
#include <vector>

#include "medium_machine.h"

namespace wizard_test {

struct WizardRun {
  int exitCode = -1;
  std::string log;  // stdout and stderr of `vwin run`
  // The texts of the message boxes the run showed, in order (the log's "messagebox:" lines).
  std::vector<std::string> MessageBoxes() const;
};

class WizardMachine : public setup_config::testing::MediumMachine {
 public:
  explicit WizardMachine(const vwin::testing::MachineSpec& spec = {});
  // `vwin run Drivane.exe`, with the script when one is given (exit code 0: every line passed).
  WizardRun Run(const std::string& script = {}) const { return RunProgram("Drivane.exe", script); }
  // `vwin run PROGRAM` of the medium (the uninstaller Pruvex.exe as well), the same way.
  WizardRun RunProgram(const std::string& program, const std::string& script = {}) const;
  // A line of machine.ini's text replaced, for settings no preset has (a standard user, Windows NT).
  void SetMachineIni(const std::string& key, const std::string& value) const;
  // Connects USB devices of the maker (vendor id 0x0FE6) with these product ids, USB id (bcdDevice) and
  // product name; device n reaches the file usbN.bin of the machine's folder.
  struct UsbPrinter {
    WORD productId;
    WORD usbId;
    const char* product;
  };
  void ConnectUsb(const std::vector<UsbPrinter>& printers);
  // Attaches the test process again as the setup program, so that it sees what the program wrote; with
  // the native bitness the driver folder and the registry are seen unredirected.
  void Refresh() { Attach(vwin::Bitness::b32); }
  void Attach(vwin::Bitness bitness);
};

// The text of a key of the package's language file for the machine's language, line breaks expanded.
std::string SetupText(const char* section, const char* key);

// The script's quoted form of a text.
std::string Quoted(const std::string& text);

}  // namespace wizard_test
