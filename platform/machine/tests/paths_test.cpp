/*
 * Tests how Windows paths map to the attached machine's host folders. It covers full_path's
 * normalisation and last-error codes, case-insensitive lookup of existing components, clamping of
 * .. at the drive root, the drive and length limits, set_current_directory's checks and
 * windows_path_of. It also covers Wow64 redirection of System32 for 32-bit processes and shows
 * that redirection is set per thread. Each fixture runs on a machine set up by
 * testing::MachineTest.
 */
#include <fstream>
#include <thread>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "temp_machine.h"
#include "winerror.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;
// Set as the last error before each call, so a test can tell that a successful call left the last
// error untouched.
constexpr DWORD kSentinel = 0xDEADBEEF;

class PathsTest : public testing::MachineTest {};

// error is the last error expected after the call; kSentinel means none may be set.
struct FullPathCase {
  const char16_t* current;
  const char16_t* input;
  const char16_t* expected;  // nullptr: fails
  DWORD error;
};

TEST_F(PathsTest, FullPathFollowsThePlatformRules) {
  const FullPathCase cases[] = {
      {u"C:\\Windows", u"C:\\a\\b", u"C:\\a\\b", kSentinel},
      {u"C:\\Windows", u"c:/a/b", u"C:\\a\\b", kSentinel},
      {u"C:\\Windows", u"system32\\x.dll", u"C:\\Windows\\system32\\x.dll", kSentinel},
      {u"C:\\Windows", u".\\x", u"C:\\Windows\\x", kSentinel},
      {u"C:\\Windows", u"..\\x", u"C:\\x", kSentinel},
      {u"C:\\Windows", u"..\\..\\..\\..\\x", u"C:\\x", kSentinel},
      {u"C:\\Windows", u"C:\\..\\..\\x", u"C:\\x", kSentinel},
      {u"C:\\Windows", u"\\Temp", u"C:\\Temp", kSentinel},
      {u"C:\\Windows", u"C:x", u"C:\\Windows\\x", kSentinel},
      {u"C:\\Windows", u"C:\\a\\\\b\\", u"C:\\a\\b\\", kSentinel},
      {u"C:\\Windows", u"C:\\a\\file.", u"C:\\a\\file", kSentinel},
      {u"C:\\Windows", u"C:\\a\\name. . ", u"C:\\a\\name", kSentinel},
      {u"C:\\Windows", u"D:\\data", u"D:\\data", kSentinel},
      {u"C:\\Windows", u"d:rel", u"D:\\rel", kSentinel},
      {u"C:\\Windows", u"\\\\?\\C:\\x\\y", u"C:\\x\\y", kSentinel},
      {u"C:\\Windows", u"", nullptr, ERROR_PATH_NOT_FOUND},
      {u"C:\\Windows", u"\\\\server\\share\\x", nullptr, ERROR_BAD_NETPATH},
  };
  for (const auto& c : cases) {
    // ASSERT is used because every relative expectation below depends on this directory having
    // been set.
    ASSERT_TRUE(set_current_directory(c.current));
    SetLastError(kSentinel);
    auto got = full_path(c.input);
    const std::string label = to_utf8(c.input);
    if (c.expected) {
      ASSERT_TRUE(got.has_value()) << label;
      EXPECT_EQ(to_utf8(*got), to_utf8(c.expected)) << label;
    } else {
      EXPECT_FALSE(got.has_value()) << label;
    }
    EXPECT_EQ(GetLastError(), c.error) << label;
  }
}

TEST_F(PathsTest, ExistingComponentsAreFoundWithoutCaseAndNewOnesKeepTheirCase) {
  const fs::path drive = machine().drive_c();
  // Existing components match whatever their case and come back in their stored case, as in
  // Windows/System32/spool. A missing part keeps the case it was given, until a folder of that
  // name exists, after which its stored case NewFolder wins.
  EXPECT_EQ(*host_path(u"c:\\WINDOWS\\system32\\SPOOL"), drive / "Windows/System32/spool");
  EXPECT_EQ(*host_path(u"C:\\windows\\NewFolder\\File.TXT"), drive / "Windows/NewFolder/File.TXT");
  fs::create_directories(drive / "Windows/NewFolder");
  EXPECT_EQ(*host_path(u"C:\\WINDOWS\\newfolder\\file.txt"), drive / "Windows/NewFolder/file.txt");
}

TEST_F(PathsTest, DotDotNeverLeavesTheDrive) {
  // Extra .. at the root is dropped rather than reaching above drive_c, in absolute and relative
  // paths alike.
  EXPECT_EQ(*host_path(u"C:\\..\\..\\..\\etc\\passwd"), machine().drive_c() / "etc/passwd");
  ASSERT_TRUE(set_current_directory(u"C:\\Windows"));
  EXPECT_EQ(*host_path(u"..\\..\\..\\x"), machine().drive_c() / "x");
}

TEST_F(PathsTest, OnlyDriveCExistsAndLongPathsAreRefused) {
  SetLastError(kSentinel);
  // full_path accepts D:, but host_path fails because only drive C maps to a host folder.
  EXPECT_FALSE(host_path(u"D:\\x").has_value());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  const std::u16string fits = u"C:\\" + std::u16string(256, u'a');  // 259 characters
  const std::u16string too_long = fits + u"b";                      // 260 characters
  EXPECT_TRUE(host_path(fits).has_value());
  SetLastError(kSentinel);
  EXPECT_FALSE(host_path(too_long).has_value());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  // PathLimit::none lifts the length limit for callers that accept longer paths.
  EXPECT_TRUE(host_path(too_long, PathLimit::none).has_value());
}

TEST_F(PathsTest, CurrentDirectoryMustBeAnExistingFolder) {
  SetLastError(kSentinel);
  // A missing folder gives ERROR_FILE_NOT_FOUND and a file gives ERROR_DIRECTORY. An existing
  // folder is accepted with its trailing backslash dropped and the case it was given kept.
  EXPECT_FALSE(set_current_directory(u"C:\\NoSuchFolder"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  std::ofstream(machine().drive_c() / "file.txt") << "x";
  SetLastError(kSentinel);
  EXPECT_FALSE(set_current_directory(u"C:\\file.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_TRUE(set_current_directory(u"c:\\windows\\"));
  EXPECT_EQ(to_utf8(current_directory()), "C:\\windows");
}

TEST_F(PathsTest, WindowsPathOfAHostFile) {
  // Only files below drive_c have a Windows path. machine.ini lies in the machine root above the
  // drive, so it gets none.
  EXPECT_EQ(to_utf8(*windows_path_of(machine().drive_c() / "Windows/System32/x.dll")), "C:\\Windows\\System32\\x.dll");
  EXPECT_FALSE(windows_path_of(machine().root() / "machine.ini").has_value());
}

struct RedirectionCase {
  const char16_t* path;
  const char* expected;  // below drive_c
};

class Wow64PathsTest : public testing::MachineTest {
 protected:
  // Runs as a 32-bit process on the fixture's x64 machine, so is_wow64_process holds and
  // redirection applies.
  Wow64PathsTest() : MachineTest({.bitness = Bitness::b32}) {}
};

TEST_F(Wow64PathsTest, System32IsSysWow64ExceptTheExemptFolders) {
  // System32 and everything below it map to SysWOW64, except spool, drivers\etc and DriverStore,
  // which stay. A folder whose name merely starts with System32 is not touched.
  const RedirectionCase cases[] = {
      {u"C:\\Windows\\System32\\kernel32.dll", "Windows/SysWOW64/kernel32.dll"},
      {u"C:\\WINDOWS\\system32", "Windows/SysWOW64"},
      {u"C:\\Windows\\System32\\drivers\\KVPUSB.sys", "Windows/SysWOW64/drivers/KVPUSB.sys"},
      {u"C:\\Windows\\System32\\spool\\drivers\\x64\\3", "Windows/System32/spool/drivers/x64/3"},
      {u"C:\\Windows\\System32\\drivers\\etc\\hosts", "Windows/System32/drivers/etc/hosts"},
      {u"C:\\Windows\\System32\\DriverStore\\FileRepository", "Windows/System32/DriverStore/FileRepository"},
      {u"C:\\Windows\\System32Extra\\x", "Windows/System32Extra/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(*host_path(c.path), machine().drive_c() / c.expected) << to_utf8(c.path);

  // Turning redirection off changes host_path on this thread only. host_path_unredirected ignores
  // the switch either way.
  set_fs_redirection_enabled(false);
  EXPECT_EQ(*host_path(u"C:\\Windows\\System32\\x.dll"), machine().drive_c() / "Windows/System32/x.dll");
  EXPECT_EQ(*host_path_unredirected(u"C:\\Windows\\System32\\x.dll"), machine().drive_c() / "Windows/System32/x.dll");
  set_fs_redirection_enabled(true);
  EXPECT_EQ(*host_path_unredirected(u"C:\\Windows\\System32\\x.dll"), machine().drive_c() / "Windows/System32/x.dll");
}

TEST_F(Wow64PathsTest, RedirectionIsPerThread) {
  set_fs_redirection_enabled(false);
  fs::path seen_by_other_thread;
  // The other thread never changed its own setting, so it still sees SysWOW64, while this thread,
  // with redirection off, sees System32.
  std::thread([&] { seen_by_other_thread = *host_path(u"C:\\Windows\\System32\\x.dll"); }).join();
  EXPECT_EQ(seen_by_other_thread, machine().drive_c() / "Windows/SysWOW64/x.dll");
  EXPECT_EQ(*host_path(u"C:\\Windows\\System32\\x.dll"), machine().drive_c() / "Windows/System32/x.dll");
}

TEST_F(PathsTest, A64BitProcessIsNeverRedirected) {
  // The default fixture is not a Wow64 process, as this check asserts, so System32 maps to itself.
  EXPECT_FALSE(is_wow64_process());
  EXPECT_EQ(*host_path(u"C:\\Windows\\System32\\x.dll"), machine().drive_c() / "Windows/System32/x.dll");
}

}  // namespace
}  // namespace vwin
