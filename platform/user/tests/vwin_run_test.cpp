// `vwin run PROGRAM --script FILE`: the demo dialog program driven by a script in its own process, and
// the exit codes that tell how the script went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

namespace fs = std::filesystem;

class VwinRunTest : public UserTest {
 protected:
  int run(const std::string& script, std::string* output) {
    // The script is written next to the machine root. vwin runs as a separate process on the same
    // machine; its exit code is returned, and its output goes to `output`.
    const fs::path file = machine_.root().parent_path() / "demo.script";
    std::ofstream(file) << script;
    return vwin::testing::run_program(
        "vwin", {"--machine", machine_.root().string(), "run", "vwin-demo-dialog", "--script", file.string()}, output);
  }
};

TEST_F(VwinRunTest, AScriptDrivesTheDemoProgramToTheEnd) {
  std::string output;
  const int code =
      run("window \"Demo Printer Settings\"\n"
          "key End\n"
          "type 1001 \" 2\"\n"
          "select 1016 \"LB-200\"\n"
          "select 1018 \"USB001\"\n"
          "check \"Set as &default printer\"\n"
          "click \"Details...\"\n"
          "window \"Printer Details\"\n"
          "expect text 1017 \"Receipt Printer 2 / LB-200 / USB001\"\n"
          "click Close\n"
          "answer OK\n"
          "click OK\n"
          "expect messagebox \"Demo Printer Settings\" \"Settings saved for Receipt Printer 2.\"\n",
          &output);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(output, "name=Receipt Printer 2 model=LB-200 port=USB001 default=1\n");
}

TEST_F(VwinRunTest, ExitCodesTellFailuresAndEarlyEnds) {
  std::string output;
  // A failed expectation exits with 3. A script still running after the program has ended, like
  // the final "click OK", exits with 4. An unknown action exits with 2.
  EXPECT_EQ(run("window \"Demo Printer Settings\"\nexpect text 1001 \"Other\"\n", &output), 3);
  EXPECT_EQ(run("answer Yes\nclick Cancel\nexpect no window \"Demo Printer Settings\"\nclick OK\n", &output), 4);
  EXPECT_EQ(run("window \"Demo Printer Settings\"\njump\n", &output), 2);
}

}  // namespace
}  // namespace vwin::user::testing
