/*
 * Shared helpers for the uninstaller tests. They snapshot the virtual machine's files and registry
 * hive so that a before and an after can be compared, and they run the setup program from a script
 * and the uninstaller under a script. They also fetch texts and messages from the uninstaller's
 * own tables and list the spooler's printers, drivers, monitors, processors and ports.
 */
#include "uninstall_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "uninstall_texts.h"
#include "winspool.h"

namespace uninstall_test {
namespace {

// Uses the two-call spooler enumeration: the first call only reports the size needed, the second
// fills the buffer. The extra byte keeps the buffer non-empty when the size is 0. A failing second
// call gives an empty list, and a null name becomes "".
template <typename Info, typename Enumerate>
std::vector<std::string> Names(Enumerate enumerate, char* Info::*field) {
  DWORD needed = 0, count = 0;
  enumerate(nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!enumerate(buffer.data(), needed, &needed, &count)) return {};
  std::vector<std::string> names;
  const auto* items = reinterpret_cast<const Info*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.emplace_back(items[i].*field ? items[i].*field : "");
  return names;
}

}  // namespace

// Files are listed relative to drive_c with forward slashes, and the install folder the prefix
// names is left out. Each hive key header is one entry, and each value line becomes "key value",
// so a changed value shows as an added line.
MachineState ReadMachineState(const WizardMachine& machine) {
  MachineState state;
  const auto drive = machine.root() / "drive_c";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
    const std::string path = std::filesystem::relative(entry.path(), drive).generic_string();
    if (entry.is_regular_file() && path.rfind("Drivane/", 0) != 0) state.files.insert(path);
  }
  std::ifstream hive(machine.root() / "system.reg");
  std::string line, key;
  while (std::getline(hive, line)) {
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      // Anything after the ']' is dropped, so only the key's name is compared.
      key = line.substr(0, line.find(']') + 1);
      state.registry.insert(key);
    } else {
      state.registry.insert(key + " " + line);
    }
  }
  return state;
}

// Returns what `after` holds and `before` lacks, in sorted order because a std::set iterates in
// order.
std::vector<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::vector<std::string> added;
  for (const std::string& item : after)
    if (!before.count(item)) added.push_back(item);
  return added;
}

void InstallWithScript(WizardMachine& machine, const char* scriptName) {
  std::ifstream file(std::string(WIZARD_SCRIPTS_DIR) + "/" + scriptName);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const WizardRun run = machine.Run(script);
  // An ASSERT in a void helper returns only from the helper; the test that called it goes on
  // running.
  ASSERT_EQ(run.exitCode, 0) << run.log;
}

WizardRun RunUninstaller(const WizardMachine& machine, const std::string& script) {
  return machine.RunProgram("Pruvex.exe", script);
}

std::string UninstallText(const char* section, const char* key) {
  return pruvex::CMyString(section).GetText(key);
}

// SubstituteName puts `name` into the message text from the "Message" section.
std::string UninstallMessage(const char* key, const std::string& name) {
  return SubstituteName(UninstallText("Message", key), name);
}

// For each name, the script selects the item in the list and presses Space, which toggles its
// check box.
std::string CheckEntries(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += "select 1010 " + Quoted(name) + "\nkey Space\n";
  return lines;
}

std::vector<std::string> PrinterNames() {
  return Names<PRINTER_INFO_2A>(
      [](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD count) {
        return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, data, size, needed, count);
      },
      &PRINTER_INFO_2A::pPrinterName);
}

std::vector<std::string> DriverNames() {
  return Names<DRIVER_INFO_1A>(
      [](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD count) {
        return EnumPrinterDriversA(nullptr, nullptr, 1, data, size, needed, count);
      },
      &DRIVER_INFO_1A::pName);
}

std::vector<std::string> MonitorNames() {
  return Names<MONITOR_INFO_1A>([](LPBYTE data, DWORD size, LPDWORD needed,
                                   LPDWORD count) { return EnumMonitorsA(nullptr, 1, data, size, needed, count); },
                                &MONITOR_INFO_1A::pName);
}

std::vector<std::string> ProcessorNames() {
  return Names<PRINTPROCESSOR_INFO_1A>(
      [](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD count) {
        return EnumPrintProcessorsA(nullptr, nullptr, 1, data, size, needed, count);
      },
      &PRINTPROCESSOR_INFO_1A::pName);
}

std::vector<std::string> PortNames() {
  return Names<PORT_INFO_1A>([](LPBYTE data, DWORD size, LPDWORD needed,
                                LPDWORD count) { return EnumPortsA(nullptr, 1, data, size, needed, count); },
                             &PORT_INFO_1A::pName);
}

}  // namespace uninstall_test
