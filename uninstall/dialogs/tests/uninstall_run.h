// The uninstaller run on a fresh machine with the medium, after the setup program installed from it:
// the machine's state before and after as text, and the scripts a person's session takes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "wizard_run.h"

namespace uninstall_test {

using wizard_test::Quoted;
using wizard_test::WizardMachine;
using wizard_test::WizardRun;

// What the machine holds: every file below drive_c outside the medium's folder, and every line of the
// machine hive (values with the key they belong to).
struct MachineState {
  std::set<std::string> files;
  std::set<std::string> registry;
};
MachineState ReadMachineState(const WizardMachine& machine);
// What `after` holds that `before` did not.
std::vector<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after);

// Installs with one of the setup program's example scripts; fails the test when the wizard fails.
void InstallWithScript(WizardMachine& machine, const char* scriptName);

// `vwin run Pruvex.exe` with the script.
WizardRun RunUninstaller(const WizardMachine& machine, const std::string& script);

// A text of the uninstaller's language file for the machine's language, as the program shows it.
std::string UninstallText(const char* section, const char* key);
// A message of section "Message" with the entry's name in place of "%s".
std::string UninstallMessage(const char* key, const std::string& name = {});

// The lines that check entries as a person does: each entry selected, then Space toggles its box.
std::string CheckEntries(const std::vector<std::string>& names);

// Names of what the spooler holds.
std::vector<std::string> PrinterNames();
std::vector<std::string> DriverNames();
std::vector<std::string> MonitorNames();
std::vector<std::string> ProcessorNames();
std::vector<std::string> PortNames();

}  // namespace uninstall_test
