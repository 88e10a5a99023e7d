// FindWindow over the top-level windows of the machine's processes: this process's own windows, and the
// lists other processes publish in the machine's state folder (a list whose process has ended is
// ignored and removed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/automation.h"
#include "machine/machine.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

namespace fs = std::filesystem;

// Skips to just past the last ')', since the command name may hold spaces or parentheses. The
// remaining fields start at field 3, and the loop stops on field 22, the process start time, or
// earlier if the stream runs out.
std::string start_time_of(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
  }
  return field;
}

// Writes <pid>.list in the machine's windows state folder: a "start" line, then tab-separated
// window entries.
void write_list(int pid, const std::string& start, const std::string& lines) {
  const fs::path folder = vwin::machine().state_dir() / "windows";
  fs::create_directories(folder);
  std::ofstream(folder / (std::to_string(pid) + ".list")) << "start " << start << "\n" << lines;
}

class FindWindowTest : public UserTest {};

TEST_F(FindWindowTest, FindsOwnWindowsByTitleWithoutCase) {
  HWND hwnd = create_top(u"Drivane");
  // Titles match without regard to case. A given class must match too, as the Button lookup shows.
  EXPECT_EQ(FindWindowA(nullptr, "DRIVANE"), hwnd);
  EXPECT_EQ(FindWindowW(u"VwinTestPlain", nullptr), hwnd);
  EXPECT_EQ(FindWindowW(u"Button", u"Drivane"), nullptr);
  SetWindowTextW(hwnd, u"Other");
  EXPECT_EQ(FindWindowA(nullptr, "Drivane"), nullptr);
  DestroyWindow(hwnd);
  // Once a window is destroyed, its title is no longer found.
  EXPECT_EQ(FindWindowA(nullptr, "Other"), nullptr);
}

TEST_F(FindWindowTest, FindsWindowsThatOtherProcessesPublish) {
  // Uses pid 1 with its real start time, so the list counts as live.
  write_list(1, start_time_of(1), "4096\t1\t#32770\tUninstall\n");
  HWND found = FindWindowA(nullptr, "Uninstall");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  EXPECT_TRUE(IsWindowVisible(found));
  char title[32]{};
  // Returns the 9 characters copied.
  EXPECT_EQ(GetWindowTextA(found, title, 32), 9);
  EXPECT_STREQ(title, "Uninstall");
  EXPECT_TRUE(SetForegroundWindow(found));
  EXPECT_TRUE(OpenIcon(found));
  // Restoring a window of another process is only logged as an event.
  EXPECT_EQ(logged_events().back(), "restore: \"Uninstall\" of process 1");
}

TEST_F(FindWindowTest, IgnoresListsOfEndedProcesses) {
  // A start time of "0" does not match pid 1's, so the list is treated as stale: the lookup
  // ignores it and deletes the file.
  write_list(1, "0", "4096\t1\t#32770\tStale\n");
  EXPECT_EQ(FindWindowA(nullptr, "Stale"), nullptr);
  EXPECT_FALSE(fs::exists(vwin::machine().state_dir() / "windows" / "1.list"));
}

TEST_F(FindWindowTest, PublishesOwnTopLevelWindows) {
  HWND hwnd = create_top(u"Published");
  const fs::path list = vwin::machine().state_dir() / "windows" / (std::to_string(getpid()) + ".list");
  std::ifstream in(list);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each entry ends with the class and title, tab-separated and followed by a newline.
  EXPECT_NE(text.find("\tVwinTestPlain\tPublished\n"), std::string::npos) << text;
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace vwin::user::testing
