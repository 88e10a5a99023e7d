// `vwin printer`: the printer started as its own process on a machine, fed over the network, its jobs
// and logos listed, and stopped again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "server_fixture.h"

namespace vwin::printer::testing {
namespace {

namespace fs = std::filesystem;

std::string bin_dir() {
  // VWIN_BIN_DIR takes precedence. Without it, vwin is looked for next to the running test
  // executable, found through /proc/self/exe.
  const char* bin = std::getenv("VWIN_BIN_DIR");
  return bin ? bin : fs::read_symlink("/proc/self/exe").parent_path().string();
}

class VwinPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    // One machine folder per process, cleared and then created by vwin init before each test.
    machine_ = fs::temp_directory_path() / ("vwin-printer-cli-" + std::to_string(::getpid()));
    fs::remove_all(machine_);
    vwin("init");  // a machine named by --machine must exist
  }
  void TearDown() override {
    // Stopping in TearDown also runs after a failed assertion, so no printer process outlives the
    // test.
    vwin("printer stop");
    fs::remove_all(machine_);
  }
  // Runs vwin on the test's machine; its standard output.
  std::string vwin(const std::string& arguments) {
    // Standard error is merged into the result, so error messages can be matched as well.
    const std::string command = bin_dir() + "/vwin --machine " + machine_.string() + " " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char chunk[512];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
      ::pclose(pipe);
    }
    return output;
  }

  fs::path machine_;
};

TEST_F(VwinPrinter, StartPrintListAndStop) {
  // Port 0 lets the printer take any free port; the test then reads the chosen port from the
  // machine's printer/port file.
  ASSERT_NE(vwin("printer start --port 0").find("The printer listens on 127.0.0.1:"), std::string::npos);
  std::ifstream port_file(machine_ / "printer" / "port");
  int port = 0;
  ASSERT_TRUE(port_file >> port);
  EXPECT_NE(vwin("printer start").find("already running on 127.0.0.1:" + std::to_string(port)), std::string::npos);

  // FS q 1 with x = 4 and y = 2 needs 4 * 2 * 8 = 64 data bytes, which is the 64 the status and
  // logos output report.
  Bytes logo = bytes({0x1B, 0x63, 0x3B, 1, 0x1C, 0x71, 1, 4, 0, 2, 0});
  logo.insert(logo.end(), 64, 0x81);
  const Bytes close = bytes({0x0A, 0x1B, 0x63, 0x3B, 0});
  logo.insert(logo.end(), close.begin(), close.end());
  ASSERT_TRUE(send_job(static_cast<std::uint16_t>(port), logo));
  ASSERT_TRUE(send_job(static_cast<std::uint16_t>(port),
                       bytes({0x1B, 0x63, 0x3B, 1, 0x1D, 0x28, 0x41, 2, 0, 0, 2, 0x1B, 0x63, 0x3B, 0})));

  const std::string status = vwin("printer status");
  EXPECT_NE(status.find("running on 127.0.0.1:" + std::to_string(port)), std::string::npos) << status;
  EXPECT_NE(status.find("2 job(s) printed; 1 NV logo(s), 64 bytes"), std::string::npos) << status;
  const std::string jobs = vwin("printer jobs");
  EXPECT_NE(jobs.find((machine_ / "printer" / "jobs" / "000002").string()), std::string::npos) << jobs;
  const std::string logos = vwin("printer logos --out " + (machine_ / "logos").string());
  EXPECT_NE(logos.find("logo 1: monochrome, 32 x 16 dots, 64 bytes"), std::string::npos) << logos;
  const GrayBitmap picture = read_png(machine_ / "logos" / "logo1.png");
  ASSERT_EQ(picture.width, 32);
  ASSERT_EQ(picture.height, 16);
  // Each 0x81 byte sets the top and bottom bit of its band. So row 0 is dark, row 1 is white, and
  // row 15 of the last column is dark.
  EXPECT_EQ(picture.row(0)[0], 0);  // 0x81: the top and the bottom dot of every band
  EXPECT_EQ(picture.row(1)[0], 255);
  EXPECT_EQ(picture.row(15)[31], 0);

  EXPECT_NE(vwin("printer stop").find("The printer has stopped"), std::string::npos);
  EXPECT_NE(vwin("printer status").find("not running"), std::string::npos);
  // A stopped printer leaves no pid file in the machine folder.
  EXPECT_FALSE(fs::exists(machine_ / "printer" / "pid"));
}

}  // namespace
}  // namespace vwin::printer::testing
