// The vwin commands of the host: install-driver from the assembled package, then properties headless
// under a UI script that takes screenshots; what they print and their exit codes.
#include <gtest/gtest.h>

#include <fstream>

#include "host_test_support.h"

namespace vwin::host::testing {
namespace {

namespace fs = std::filesystem;

// Runs the vwin program as a child process against the test machine and checks its output, its
// exit codes and the files it writes. Each test first runs install-driver from the assembled
// package, then runs properties under a UI script. The script is written beside the machine
// folder, and the screenshots it takes land there too.
class VwinCommandsTest : public HostTest {
 protected:
  // Scripts and screenshots live in the folder that holds the machine root.
  VwinCommandsTest() : folder_(machine_.root().parent_path()) {}

  int vwin(std::vector<std::string> args, std::string* output = nullptr) {
    // Every run gets --machine first, so it works on this test's machine.
    args.insert(args.begin(), {"--machine", machine_.root().string()});
    return vwin::testing::run_program("vwin", args, output);
  }

  fs::path script(const std::string& name, const std::string& text) {
    // The temporary stream flushes and closes at the end of this statement, before the path is
    // handed to vwin.
    std::ofstream(folder_ / name) << text;
    return folder_ / name;
  }

  static bool is_png(const fs::path& file) {
    char signature[8]{};
    std::ifstream(file, std::ios::binary).read(signature, 8);
    // A PNG file starts with the byte 0x89 followed by "PNG", so bytes 1 to 3 are compared.
    return std::string(signature + 1, 3) == "PNG";
  }

  fs::path folder_;
};

TEST_F(VwinCommandsTest, InstallTheDriverThenShootTheDocumentSheetsPages) {
  std::string output;
  ASSERT_EQ(vwin({"install-driver", "--from", HOST_TEST_PACKAGE_DIR}, &output), 0) << output;
  EXPECT_NE(output.find("Added the printer \"Thermal Receipt Printer Wvx3364\" on IP_127.0.0.1."), std::string::npos)
      << output;
  const fs::path pages = script("pages.script",
                                "window \"Thermal Receipt Printer Wvx3364 Printing Preferences\"\n"
                                "screenshot layout.png\n"
                                "tab \"Layout\"\n"
                                "key Right\n"
                                "expect text 2202 \"Roll Paper 80 x 297 mm\"\n"
                                "screenshot paper.png\n"
                                "key Right\n"
                                "screenshot version.png\n"
                                "click OK\n");
  // The script presses Right twice from the Layout tab and takes a screenshot of each page. It
  // also checks item 2202 on the second page and ends with OK.
  ASSERT_EQ(
      vwin({"properties", "Thermal Receipt Printer Wvx3364", "--preferences", "--script", pages.string()}, &output), 0)
      << output;
  EXPECT_EQ(output,
            "Plug-in: C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\Wvx3364UI.dll\n"
            "Settings applied and stored.\n"
            "Plug-in unloaded.\n");
  for (const char* picture : {"layout.png", "paper.png", "version.png"})
    EXPECT_TRUE(is_png(folder_ / picture)) << picture;
}

TEST_F(VwinCommandsTest, ExitCodesTellWhatWentWrong) {
  ASSERT_EQ(vwin({"install-driver", "--from", HOST_TEST_PACKAGE_DIR}), 0);
  const fs::path failing = script("failing.script",
                                  "window \"Thermal Receipt Printer Wvx3364 Properties\"\n"
                                  "expect text 2301 \"Another Printer\"\n");
  // This script only presses Cancel, so any sheet that does open closes again.
  const fs::path closing = script("closing.script", "click Cancel\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
  };
  // Exit code 3 means a script line failed, 1 means the printer or the package files were not
  // found, and 2 means a usage error: no script, a missing script file, two printers named, or an
  // unknown option.
  const Case cases[] = {
      {"a line fails", {"properties", "Thermal Receipt Printer Wvx3364", "--device", "--script", failing.string()}, 3},
      {"no such printer", {"properties", "Nobody", "--script", closing.string()}, 1},
      {"no script", {"properties", "Thermal Receipt Printer Wvx3364"}, 2},
      {"missing script file", {"properties", "Thermal Receipt Printer Wvx3364", "--script", "none.script"}, 2},
      {"two sheets asked for", {"properties", "A", "B", "--script", closing.string()}, 2},
      {"package folder without the files", {"install-driver", "--from", folder_.string()}, 1},
      {"unknown install option", {"install-driver", "--to", "x"}, 2},
  };
  for (const Case& test : cases) EXPECT_EQ(vwin(test.args), test.exit_code) << test.name;
}

}  // namespace
}  // namespace vwin::host::testing
