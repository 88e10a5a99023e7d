// vwin medium: the assembled package medium lands in a folder of the machine, byte for byte, with its
// stand-in programs still executable; folders off drive C are refused.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_machine.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;
using testing::run_program;

class MediumCommand : public ::testing::Test {
 protected:
  MediumCommand() {
    std::string pattern = (fs::temp_directory_path() / "vwin-medium-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    // Every test starts with an initialized machine in dir_/m.
    EXPECT_EQ(run_program("vwin", {"--machine", machine_dir(), "init"}), 0);
  }
  ~MediumCommand() override { fs::remove_all(dir_); }
  std::string machine_dir() const { return (dir_ / "m").string(); }
  fs::path drive_c() const { return dir_ / "m" / "drive_c"; }
  // The medium of the build these programs belong to (bin/../medium).
  static fs::path built_medium() {
    const char* bin = std::getenv("VWIN_BIN_DIR");
    // Uses VWIN_BIN_DIR if set, else the folder of the running test binary. The "medium" folder
    // beside that folder is the expected source.
    return (bin ? fs::path(bin) : fs::read_symlink("/proc/self/exe").parent_path()).parent_path() / "medium";
  }
  fs::path dir_;
};

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(MediumCommand, PutsEveryFileOfTheMediumIntoTheFolder) {
  std::string output;
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "medium"}, &output), 0) << output;
  EXPECT_NE(output.find("The package medium is in C:\\Drivane"), std::string::npos) << output;
  long files = 0;
  // Every regular file of the built medium must appear under C:\Drivane at the same relative path
  // with the same bytes, and the count must match the number the command reports.
  for (const auto& entry : fs::recursive_directory_iterator(built_medium())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path copy = drive_c() / "Drivane" / fs::relative(entry.path(), built_medium());
    ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
    EXPECT_EQ(bytes_of(copy), bytes_of(entry.path())) << copy;
  }
  EXPECT_NE(output.find("(" + std::to_string(files) + " files)"), std::string::npos) << output;
  for (const char* program : {"Setlink/Setlink.exe", "W32/ORVADriverlogViewer.exe", "W64/ORVADriverlogViewer.exe"}) {
    struct stat status {};
    ASSERT_EQ(stat((drive_c() / "Drivane" / program).c_str(), &status), 0) << program;
    // The owner's execute bit must survive the copy for each of the three programs.
    EXPECT_NE(status.st_mode & S_IXUSR, 0u) << program;
  }
}

TEST_F(MediumCommand, AnExistingFolderIsMatchedWithoutRegardToCase) {
  // The folder exists in lower case, and --to names it in other cases, so the command must reuse
  // it.
  fs::create_directories(drive_c() / "Program Files" / "veltran setup" / "drvconfig");
  std::ofstream(drive_c() / "Program Files" / "veltran setup" / "notes.txt") << "kept";
  std::string output;
  ASSERT_EQ(
      run_program("vwin", {"--machine", machine_dir(), "medium", "--to", "C:\\PROGRAM FILES\\Veltran Setup"}, &output),
      0)
      << output;
  const fs::path folder = drive_c() / "Program Files" / "veltran setup";
  EXPECT_TRUE(fs::is_regular_file(folder / "drvconfig" / "setup.ini"));
  // No second folder with the spelling from --to was made, and the unrelated file was kept.
  EXPECT_FALSE(fs::exists(drive_c() / "PROGRAM FILES"));
  EXPECT_EQ(bytes_of(folder / "notes.txt"), "kept");
  // A second run replaces the files.
  std::ofstream(folder / "drvconfig" / "setup.ini") << "changed";
  ASSERT_EQ(run_program("vwin", {"--machine", machine_dir(), "medium", "--to", "C:\\Program Files\\Veltran Setup"}), 0);
  // The copy of DRVCONFIG/setup.ini lands in the existing "drvconfig" folder, and the second run
  // overwrites the changed file with the medium's bytes.
  EXPECT_EQ(bytes_of(folder / "drvconfig" / "setup.ini"), bytes_of(built_medium() / "DRVCONFIG" / "setup.ini"));
}

TEST_F(MediumCommand, RefusesFoldersOffTheMachinesDriveAndFoldersWithoutAMedium) {
  // Refused: another drive, a relative path, a rooted path with no drive, a drive-relative path, a
  // --from folder holding no medium, --to with no value, and an extra word.
  const std::vector<std::vector<std::string>> refused = {
      {"medium", "--to", "D:\\Drivane"},
      {"medium", "--to", "Drivane"},
      {"medium", "--to", "\\Drivane"},
      {"medium", "--to", "C:Drivane"},
      {"medium", "--from", dir_.string()},
      {"medium", "--to"},
      {"medium", "extra"},
  };
  for (const auto& args : refused) {
    std::vector<std::string> full = {"--machine", machine_dir()};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_NE(run_program("vwin", full), 0) << args.back();
  }
  // None of the refusals made C:\Drivane.
  EXPECT_FALSE(fs::exists(drive_c() / "Drivane"));
}

}  // namespace
}  // namespace vwin
