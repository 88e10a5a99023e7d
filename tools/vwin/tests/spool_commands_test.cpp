// The spooler commands take numbers strictly: digits only, in the range the setting holds. A slip such
// as a unit, a letter or a number too large is refused with exit code 2 and changes nothing.
#include <filesystem>

#include "temp_machine.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;
using testing::run_program;

// Runs the vwin tool against a machine kept in a fresh temporary folder, so each test starts from
// an empty machine and the folder is removed afterwards.
class SpoolCommands : public ::testing::Test {
 protected:
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
  // std::string rather than a literal.
  SpoolCommands() {
    std::string pattern = (fs::temp_directory_path() / "vwin-spool-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~SpoolCommands() override { fs::remove_all(dir_); }
  // Every call is given --machine <dir>/m first, so all commands of one test act on the same
  // machine; the listing checks below read what a command printed through output.
  int vwin(std::vector<std::string> args, std::string* output = nullptr) const {
    args.insert(args.begin(), {"--machine", (dir_ / "m").string()});
    return run_program("vwin", args, output);
  }
  fs::path dir_;
};

TEST_F(SpoolCommands, NumbersAreParsedStrictlyAndChecked) {
  ASSERT_EQ(vwin({"init"}), 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"form width too large", {"prnform", "-a", "-n", "Wide", "-w", "99999999", "-h", "100"}},
      {"form width with a unit", {"prnform", "-a", "-n", "Unit", "-w", "40mm", "-h", "100"}},
      {"form height negative", {"prnform", "-a", "-n", "Negative", "-w", "80", "-h", "-5"}},
      {"form width zero", {"prnform", "-a", "-n", "Zero", "-w", "0", "-h", "100"}},
      {"form width with four decimals", {"prnform", "-a", "-n", "Fine", "-w", "79.5001", "-h", "100"}},
      {"port number of letters", {"prnport", "-a", "-r", "IP_letters", "-h", "127.0.0.1", "-n", "abc"}},
      {"port number too large", {"prnport", "-a", "-r", "IP_large", "-h", "127.0.0.1", "-n", "70000"}},
      {"port number zero", {"prnport", "-a", "-r", "IP_zero", "-h", "127.0.0.1", "-n", "0"}},
      {"unknown protocol", {"prnport", "-a", "-r", "IP_ipp", "-h", "127.0.0.1", "-o", "ipp"}},
      {"listen on letters", {"listen", "abc", "-o", (dir_ / "out.bin").string()}},
      {"listen with a count of letters", {"listen", "9100", "-o", (dir_ / "out.bin").string(), "-c", "two"}},
      {"a job id of letters", {"prnjobs", "-x", "-p", "Nothing", "-j", "first"}},
  };
  // SCOPED_TRACE labels any failing expectation with the case's name, since every case expects the
  // same exit code 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vwin(c.args), 2);
  }
  // A refusal must change nothing: the listings afterwards show none of the refused forms and no
  // port (every refused port name starts with IP_), and listen wrote no output file.
  std::string forms, ports;
  ASSERT_EQ(vwin({"prnform", "-l"}, &forms), 0);
  ASSERT_EQ(vwin({"prnport", "-l"}, &ports), 0);
  for (const char* name : {"Wide", "Unit", "Negative", "Zero", "Fine"})
    EXPECT_EQ(forms.find(name), std::string::npos) << name;
  EXPECT_EQ(ports.find("IP_"), std::string::npos) << ports;
  EXPECT_FALSE(fs::exists(dir_ / "out.bin"));

  // A width with one decimal is accepted and listed with three decimals, 79.5 becoming 79.500,
  // after the form's name and a tab.
  EXPECT_EQ(vwin({"prnform", "-a", "-n", "Roll 79.5", "-w", "79.5", "-h", "3000"}), 0);
  ASSERT_EQ(vwin({"prnform", "-l"}, &forms), 0);
  EXPECT_NE(forms.find("Roll 79.5\t79.500 x 3000.000 mm"), std::string::npos) << forms;
}

}  // namespace
}  // namespace vwin
