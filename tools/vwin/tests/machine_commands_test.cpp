#include <filesystem>
#include <fstream>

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
  ASSERT_EQ(run_program("vwin", {"info", "--machine", machine_dir()}, &output), 0);
  EXPECT_NE(output.find("Windows Server 2003 Service Pack 2 (version 5.2.3790, server)"), std::string::npos) << output;
  EXPECT_NE(output.find("Architecture:   x86"), std::string::npos) << output;
  EXPECT_NE(output.find("0x0404 Chinese (Traditional, Taiwan), ANSI code page 950"), std::string::npos) << output;
  EXPECT_NE(output.find("System folder:  C:\\WINDOWS\\system32"), std::string::npos) << output;
}

TEST_F(MachineCommands, InfoCreatesTheDefaultMachineOnFirstUse) {
  std::string output;
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "info"}, &output), 0);
  EXPECT_NE(output.find("Windows 7 Service Pack 1 (version 6.1.7601, workstation)"), std::string::npos) << output;
  EXPECT_NE(output.find("Administrator (administrator)"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_directory(fs::path(machine_dir()) / "drive_c/Windows/SysWOW64"));
}

TEST_F(MachineCommands, RefusalsExitNonZero) {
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
  EXPECT_EQ(fs::file_size(ini), size);
}

}  // namespace
}  // namespace vwin
