// Parsed files are kept between look-ups, yet a file changed on disk by any means is read again: a
// same-size rewrite at once, a rewrite that puts back the old modification time, a replacement by
// rename, a deletion, and another machine with the same Windows paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "profile_fixture.h"
#include "profileapi.h"

namespace vwin::profile::testing {
namespace {

// The path every look-up in this file reads, through value_of.
constexpr char16_t kFile[] = u"C:\\Data\\cached.ini";

class CacheTest : public ProfileTest {
 protected:
  // Reads key from section S; the call NUL-terminates the buffer, and a missing key or file gives
  // "(default)".
  std::u16string value_of(const char16_t* key) const {
    WCHAR buffer[64];
    GetPrivateProfileStringW(u"S", key, u"(default)", buffer, 64, kFile);
    return buffer;
  }
  // st_mtim keeps the nanoseconds, so set_modification_time can put back the exact earlier time.
  timespec modification_time() const {
    struct stat info {};
    ::stat(machine_.host(kFile).c_str(), &info);
    return info.st_mtim;
  }
  void set_modification_time(timespec time) const {
    // utimensat takes the access time and then the modification time; both are set to the same
    // value.
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, machine_.host(kFile).c_str(), times, 0), 0);
  }
};

// "1", "2" and "3" give files of equal size, read straight after one another, so neither the size
// nor a time that has moved on reveals the change.
TEST_F(CacheTest, SameSizeRewriteIsSeenAtOnce) {
  put_file(kFile, "[S]\r\nA=1\r\n");
  EXPECT_EQ(value_of(u"A"), u"1");
  put_file(kFile, "[S]\r\nA=2\r\n");
  EXPECT_EQ(value_of(u"A"), u"2");
  put_file(kFile, "[S]\r\nA=3\r\n");
  EXPECT_EQ(value_of(u"A"), u"3");
}

TEST_F(CacheTest, RewriteThatRestoresModificationTimeIsSeen) {
  put_file(kFile, "[S]\r\nA=1\r\n");
  EXPECT_EQ(value_of(u"A"), u"1");
  const timespec before = modification_time();
  put_file(kFile, "[S]\r\nA=2\r\n");
  // After this the size and the modification time both equal those of the first content, and the
  // new value must still be found.
  set_modification_time(before);
  EXPECT_EQ(value_of(u"A"), u"2");
}

TEST_F(CacheTest, RewriteOfOldFileThatRestoresItsTimeIsSeen) {
  // A fixed time far in the past, with nanoseconds, set on both versions of the file.
  const timespec long_ago{1'500'000'000, 123'456'789};
  put_file(kFile, "[S]\r\nA=1\r\n");
  set_modification_time(long_ago);
  EXPECT_EQ(value_of(u"A"), u"1");
  // The second read comes while the file is unchanged, so the rewrite below follows a look-up that
  // the kept parse could answer.
  EXPECT_EQ(value_of(u"A"), u"1");
  put_file(kFile, "[S]\r\nA=2\r\n");
  set_modification_time(long_ago);
  EXPECT_EQ(value_of(u"A"), u"2");
}

TEST_F(CacheTest, ReplacementByRenameIsSeen) {
  put_file(kFile, "[S]\r\nA=1\r\n");
  EXPECT_EQ(value_of(u"A"), u"1");
  put_file(u"C:\\Data\\new.ini", "[S]\r\nA=2\r\n");
  // The rename swaps in another file under the same name instead of writing into the old one.
  std::filesystem::rename(machine_.host(u"C:\\Data\\new.ini"), machine_.host(kFile));
  EXPECT_EQ(value_of(u"A"), u"2");
}

TEST_F(CacheTest, DeletionIsSeen) {
  put_file(kFile, "[S]\r\nA=1\r\n");
  EXPECT_EQ(value_of(u"A"), u"1");
  std::filesystem::remove(machine_.host(kFile));
  EXPECT_EQ(value_of(u"A"), u"(default)");
}

// The path is written in three cases; all must name one file, because value_of always asks for
// kFile.
TEST_F(CacheTest, FileRecreatedWithOtherCaseIsFound) {
  put_file(u"C:\\Data\\Cached.ini", "[S]\r\nA=1\r\n");
  EXPECT_EQ(value_of(u"A"), u"1");
  std::filesystem::remove(machine_.host(u"C:\\Data\\Cached.ini"));
  put_file(u"C:\\Data\\CACHED.INI", "[S]\r\nA=2\r\n");
  EXPECT_EQ(value_of(u"A"), u"2");
}

TEST_F(CacheTest, AnotherMachineHasItsOwnFiles) {
  put_file(kFile, "[S]\r\nA=first machine\r\n");
  EXPECT_EQ(value_of(u"A"), u"first machine");
  const vwin::testing::TempMachine other;
  const std::filesystem::path host = other.host(kFile);
  std::filesystem::create_directories(host.parent_path());
  // Written on the host side with std::ofstream, in binary so that the \r\n bytes stay as written.
  std::ofstream(host, std::ios::binary) << "[S]\r\nA=second machine\r\n";
  // The look-up through the same Windows path must give the second machine's file, not a parse
  // kept from the first.
  EXPECT_EQ(value_of(u"A"), u"second machine");
}

}  // namespace
}  // namespace vwin::profile::testing
