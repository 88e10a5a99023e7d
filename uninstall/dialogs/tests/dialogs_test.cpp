// The main dialog's help, About box and empty list, and the unattended uninstall script of the README.
#include <gtest/gtest.h>

#include <fstream>

#include "system/system.h"
#include "uninstall_run.h"

namespace uninstall_test {
namespace {

TEST(PruvexDialogs, HelpOpensTheEnglishHelpFileAndTheSystemMenuTheAboutBox) {
  WizardMachine machine;
  const WizardRun run = RunUninstaller(machine, R"(window "Uninstall"
key F1
expect shell opened "C:\\Drivane\\Uninstall_EN.CHM"
sysmenu "About Uninstall..."
window )" + Quoted(UninstallText("About", "Title")) +
                                                    R"(
expect text 1017 )" + Quoted(UninstallText("About", "Version")) +
                                                    R"(
expect text 1018 )" + Quoted(UninstallText("About", "Copyright")) +
                                                    R"(
click IDOK
window "Uninstall"
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
}

// With nothing to list, Uninstall still runs a walk to its end. Afterwards only Cancel stays
// enabled, the log (1008) holds a single line, and no restart is requested.
TEST(PruvexDialogs, AnEmptyListLeavesOnlyExitAfterUninstall) {
  WizardMachine machine;
  const WizardRun run = RunUninstaller(machine, R"(window "Uninstall"
expect count 1010 0
expect disabled 1012
expect enabled 1002
expect disabled 1019
click 1002
wait enabled IDCANCEL 600000
expect disabled 1002
expect disabled 1010
expect disabled 1012
expect count 1008 1
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(vwin::restart_requests(machine.root()).empty());
}

// The unattended script is read from the uninstall scripts folder and drives the whole run on its
// own; success means that no printer and no driver remain.
TEST(PruvexDialogs, TheUnattendedScriptRemovesEverything) {
  WizardMachine machine;
  InstallWithScript(machine, "install-network.txt");
  std::ifstream file(std::string(UNINSTALL_SCRIPTS_DIR) + "/uninstall-all.txt");
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const WizardRun run = RunUninstaller(machine, script);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  machine.Refresh();
  EXPECT_TRUE(PrinterNames().empty());
  EXPECT_TRUE(DriverNames().empty());
}

}  // namespace
}  // namespace uninstall_test
