// Which file a profile file name names: a bare name in the Windows directory, a null name win.ini,
// other paths as the platform resolves them (current directory, any case, WOW64 redirection).
#include <gtest/gtest.h>

#include "errhandlingapi.h"
#include "machine/machine.h"
#include "profile_fixture.h"
#include "profileapi.h"
#include "winerror.h"

namespace vwin::profile::testing {
namespace {

// Each read asks for key Where in section S with "(default)" as fallback, so a missing file or key
// shows up as "(default)".
class PathTest : public ProfileTest {
 protected:
  static std::u16string value_of(const WCHAR* file) {
    WCHAR buffer[64];
    // The returned length, not a terminator, bounds the string, so the result holds exactly the
    // characters copied.
    const DWORD length = GetPrivateProfileStringW(u"S", u"Where", u"(default)", buffer, 64, file);
    return std::u16string(buffer, length);
  }
};

// The bare name resolves to C:\Windows, while ".\" resolves against the current directory, which
// the test expects to be C:\.
TEST_F(PathTest, BareNameIsInWindowsDirectory) {
  put_file(u"C:\\Windows\\bare.ini", "[S]\r\nWhere=windows\r\n");
  put_file(u"C:\\bare.ini", "[S]\r\nWhere=current directory\r\n");
  EXPECT_EQ(value_of(u"bare.ini"), u"windows");
  EXPECT_EQ(value_of(u".\\bare.ini"), u"current directory");
}

TEST_F(PathTest, BareNameIsWrittenInWindowsDirectory) {
  // Writing through the A function with a bare name creates the file in the Windows directory.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "Where", "written", "created.ini"));
  EXPECT_EQ(read_file(u"C:\\Windows\\created.ini"), "[S]\r\nWhere=written\r\n");
}

TEST_F(PathTest, NullNameIsWinIni) {
  put_file(u"C:\\Windows\\win.ini", "[S]\r\nWhere=win.ini\r\n");
  EXPECT_EQ(value_of(nullptr), u"win.ini");
  WCHAR buffer[64];
  // 7 is the length of "win.ini", the value read through the null file name's file.
  EXPECT_EQ(GetProfileStringW(u"S", u"Where", u"", buffer, 64), 7u);
  EXPECT_EQ(GetProfileIntA("S", "Missing", 7), 7u);
  ASSERT_TRUE(WriteProfileStringW(u"S", u"Count", u"12"));
  EXPECT_EQ(GetProfileIntW(u"S", u"Count", 0), 12u);
  // A null value deletes Where, leaving only Count, which the earlier write appended to the
  // section.
  ASSERT_TRUE(WriteProfileStringA("S", "Where", nullptr));
  EXPECT_EQ(read_file(u"C:\\Windows\\win.ini"), "[S]\r\nCount=12\r\n");
}

// The relative path is resolved again at each call, so changing the current directory changes
// which file is read.
TEST_F(PathTest, RelativePathFollowsCurrentDirectory) {
  put_file(u"C:\\Work\\sub\\r.ini", "[S]\r\nWhere=work\r\n");
  put_file(u"C:\\Other\\sub\\r.ini", "[S]\r\nWhere=other\r\n");
  ASSERT_TRUE(set_current_directory(u"C:\\Work"));
  EXPECT_EQ(value_of(u"sub\\r.ini"), u"work");
  ASSERT_TRUE(set_current_directory(u"C:\\Other"));
  EXPECT_EQ(value_of(u"sub\\r.ini"), u"other");
}

TEST_F(PathTest, PathMatchesWithoutCase) {
  put_file(u"C:\\Data\\Lang.INI", "[S]\r\nWhere=data\r\n");
  EXPECT_EQ(value_of(u"c:\\DATA\\lang.ini"), u"data");
  // Forward slashes and any case still match the file stored as Lang.INI.
  EXPECT_EQ(value_of(u"C:/data/LANG.ini"), u"data");
}

TEST_F(PathTest, MissingFolderGivesPathNotFound) {
  // The sentinel proves the error comes from this read, which returns the fallback.
  SetLastError(kSentinelError);
  EXPECT_EQ(value_of(u"C:\\Nowhere\\x.ini"), u"(default)");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(PathTest, FolderGivesAccessDenied) {
  // Putting x.ini creates the folder C:\Data, which is then named as if it were the file, for both
  // a read and a write.
  put_file(u"C:\\Data\\x.ini", "");
  SetLastError(kSentinelError);
  EXPECT_EQ(value_of(u"C:\\Data"), u"(default)");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(kSentinelError);
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"K", u"v", u"C:\\Data"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(PathTest, Wow64ProcessSeesSysWow64) {
  put_file(u"C:\\Windows\\System32\\w.ini", "[S]\r\nWhere=system32\r\n");
  put_file(u"C:\\Windows\\SysWOW64\\w.ini", "[S]\r\nWhere=syswow64\r\n");
  put_file(u"C:\\Windows\\System32\\spool\\w.ini", "[S]\r\nWhere=spool\r\n");
  EXPECT_EQ(value_of(u"C:\\Windows\\System32\\w.ini"), u"system32");
  // After reattaching as 32-bit, System32 redirects to SysWOW64 except for spool; turning
  // redirection off shows System32 again.
  machine_.reattach(Bitness::b32);
  EXPECT_EQ(value_of(u"C:\\Windows\\System32\\w.ini"), u"syswow64");
  EXPECT_EQ(value_of(u"C:\\Windows\\System32\\spool\\w.ini"), u"spool");
  set_fs_redirection_enabled(false);
  EXPECT_EQ(value_of(u"C:\\Windows\\System32\\w.ini"), u"system32");
  set_fs_redirection_enabled(true);
  EXPECT_EQ(value_of(u"C:\\Windows\\System32\\w.ini"), u"syswow64");
}

}  // namespace
}  // namespace vwin::profile::testing
