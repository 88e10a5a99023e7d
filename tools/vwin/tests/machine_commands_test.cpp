/*
 * Runs vwin as a separate program against machines made in a temporary folder. It checks what init
 * writes and info reports, that the default machine is made on first use, and that refused
 * requests exit non-zero and leave the folders as they were. Each test gets a fresh folder from
 * the fixture, which is removed afterwards. machine_dir names its "m" subfolder, which exists only
 * once a test runs init, so tests that skip init see a missing machine.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_machine.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;
using testing::run_program;

class MachineCommands : public ::testing::Test {
 protected:
  MachineCommands() {
    std::string pattern = (fs::temp_directory_path() / "vwin-cli-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~MachineCommands() override { fs::remove_all(dir_); }
  std::string machine_dir() const { return (dir_ / "m").string(); }
  fs::path dir_;
};

TEST_F(MachineCommands, InitWritesTheMachineAndInfoShowsIt) {
  std::string output;
  ASSERT_EQ(
      run_program("vwin", {"--machine", machine_dir(), "init", "--os", "2003", "--arch", "x86", "--lang", "0x0404"},
                  &output),
      0)
      << output;
  // --machine after the command name still works, since main takes it out wherever it stands.
  ASSERT_EQ(run_program("vwin", {"info", "--machine", machine_dir()}, &output), 0);
  EXPECT_NE(output.find("Windows Server 2003 Service Pack 2 (version 5.2.3790, server)"), std::string::npos) << output;
  EXPECT_NE(output.find("Architecture:   x86"), std::string::npos) << output;
  EXPECT_NE(output.find("0x0404 Chinese (Traditional, Taiwan), ANSI code page 950"), std::string::npos) << output;
  EXPECT_NE(output.find("System folder:  C:\\WINDOWS\\system32"), std::string::npos) << output;
}

// Without --machine and VWIN_MACHINE the default machine, ./machine, is made on first use.
TEST_F(MachineCommands, InfoCreatesTheDefaultMachineOnFirstUse) {
  // The current folder and VWIN_MACHINE are changed for the child and put back before the
  // assertions, so a failing ASSERT, which returns at once, cannot leave them changed for later
  // tests.
  const fs::path before = fs::current_path();
  const char* env = std::getenv("VWIN_MACHINE");
  const std::string saved = env ? env : "";
  ::unsetenv("VWIN_MACHINE");
  fs::current_path(dir_);
  std::string output;
  const int code = run_program("vwin", {"info"}, &output);
  fs::current_path(before);
  if (env) ::setenv("VWIN_MACHINE", saved.c_str(), 1);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("Windows 7 Service Pack 1 (version 6.1.7601, workstation)"), std::string::npos) << output;
  EXPECT_NE(output.find("Administrator (administrator)"), std::string::npos) << output;
  // ./machine is resolved against dir_, the current folder while vwin ran.
  EXPECT_TRUE(fs::is_directory(dir_ / "machine/drive_c/Windows/SysWOW64"));
}

// A machine named by --machine must exist: a mistyped path makes no machine, wherever it points.
TEST_F(MachineCommands, ANamedFolderThatIsNoMachineIsRefused) {
  fs::create_directories(dir_ / "photos");
  std::ofstream(dir_ / "photos/holiday.jpg") << "jpeg";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  // The cases try a separate value, the "--machine=" form, and the switch after the command's own
  // switches. Every case must exit 1, the code main gives when attaching fails.
  const Case cases[] = {
      {"info on a missing folder", {"--machine", machine_dir(), "info"}},
      {"a registry query on a missing folder", {"--machine=" + machine_dir(), "reg", "query", "HKLM\\SOFTWARE"}},
      {"info on an unrelated folder", {"--machine", (dir_ / "photos").string(), "info"}},
      {"printers of an unrelated folder", {"prnmngr", "-l", "--machine", (dir_ / "photos").string()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    EXPECT_EQ(run_program("vwin", c.args, &output), 1) << output;
  }
  // Afterwards nothing was made: there is no m folder and no machine files in photos, which still
  // holds only holiday.jpg.
  EXPECT_FALSE(fs::exists(machine_dir()));
  EXPECT_FALSE(fs::exists(dir_ / "photos/machine.ini"));
  EXPECT_FALSE(fs::exists(dir_ / "photos/drive_c"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "photos"), fs::directory_iterator()), 1);
}

// A standard user may not administer the spooler: install-driver says so before it copies anything.
TEST_F(MachineCommands, InstallDriverRefusesAStandardUserBeforeCopying) {
  // init makes the machine with a standard user instead of the administrator.
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "init", "--standard-user"}), 0);
  const fs::path drivers = fs::path(machine_dir()) / "drive_c/Windows/System32/spool/drivers/x64/3";
  ASSERT_TRUE(fs::is_directory(drivers));
  // Counted beforehand so that any file the refused command copied would show.
  const auto files_before = std::distance(fs::directory_iterator(drivers), fs::directory_iterator());
  std::string output;
  EXPECT_EQ(run_program("vwin", {"--machine", machine_dir(), "install-driver"}, &output), 1) << output;
  EXPECT_EQ(std::distance(fs::directory_iterator(drivers), fs::directory_iterator()), files_before)
      << "no driver file was copied";
}

// A folder given where a file is expected is refused with a message, never an abort.
TEST_F(MachineCommands, AFolderWhereAFileIsExpectedIsRefused) {
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "init"}), 0);
  const std::string folder = dir_.string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
  };
  // Each request is refused as a usage error (2), except reg import, which exits 1.
  const Case cases[] = {
      {"print a folder", {"print", "/D:Nothing", folder}, 2},
      {"run under a folder as the script", {"run", "Drivane.exe", "--script", folder}, 2},
      {"sheets under a folder as the script", {"properties", "Nothing", "--script", folder}, 2},
      {"import a folder", {"reg", "import", folder}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--machine", machine_dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run_program("vwin", args), c.exit_code);
  }
}

TEST_F(MachineCommands, RefusalsExitNonZero) {
  // The first init pairs --os 2008r2 with x86, and the next two give an --os or --arch value init
  // refuses. "no-such-command" gets main's exit 2. None of them may write machine.ini.
  const std::vector<std::vector<std::string>> refused = {
      {"init", "--os", "2008r2", "--arch", "x86"},
      {"init", "--os", "95"},
      {"init", "--arch", "arm"},
      {"no-such-command"},
  };
  for (const auto& args : refused) {
    std::vector<std::string> full = {"--machine", machine_dir()};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_NE(run_program("vwin", full), 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  EXPECT_FALSE(fs::exists(fs::path(machine_dir()) / "machine.ini"));
}

TEST_F(MachineCommands, ABrokenMachineIniStopsEveryCommandAndIsKept) {
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "init"}), 0);
  const fs::path ini = fs::path(machine_dir()) / "machine.ini";
  { std::ofstream(ini, std::ios::app) << "[user]\nadministrator = perhaps\n"; }
  const auto size = fs::file_size(ini);
  EXPECT_NE(run_program("vwin", {"--machine", machine_dir(), "info"}), 0);
  // The size is unchanged, so the failing command neither rewrote nor repaired the file.
  EXPECT_EQ(fs::file_size(ini), size);
}

}  // namespace
}  // namespace vwin
