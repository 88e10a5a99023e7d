// SHGetSpecialFolderPath on a Windows 7 and a Windows XP machine, for 64- and 32-bit processes.
#include "files_fixture.h"
#include "shlobj.h"

namespace vwin::files::testing {
namespace {

// The expected path for one CSIDL value.
struct FolderCase {
  int csidl;
  std::u16string path;
};

// Returns the folder path, or nullopt when the call fails. When create is FALSE, a folder that is
// not on disk is expected to fail rather than be made.
std::optional<std::u16string> folder(int csidl, BOOL create = FALSE) {
  WCHAR buffer[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, create)) return std::nullopt;
  return std::u16string(buffer);
}

class SpecialFoldersTest : public FilesTest {};

TEST_F(SpecialFoldersTest, Windows7Folders) {
  // On the default 64-bit Windows 7 machine the user is Administrator. The native and x86 forms of
  // System32 and Program Files are separate folders there.
  const FolderCase cases[] = {
      {CSIDL_APPDATA, u"C:\\Users\\Administrator\\AppData\\Roaming"},
      {CSIDL_LOCAL_APPDATA, u"C:\\Users\\Administrator\\AppData\\Local"},
      {CSIDL_WINDOWS, u"C:\\Windows"},
      {CSIDL_SYSTEM, u"C:\\Windows\\System32"},
      {CSIDL_SYSTEMX86, u"C:\\Windows\\SysWOW64"},
      {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)"},
      {CSIDL_FONTS, u"C:\\Windows\\Fonts"},
      {CSIDL_PERSONAL, u"C:\\Users\\Administrator\\Documents"},
      {CSIDL_DESKTOPDIRECTORY, u"C:\\Users\\Administrator\\Desktop"},
      {CSIDL_PROFILE, u"C:\\Users\\Administrator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csidl);
    EXPECT_EQ(folder(c.csidl), c.path);
  }
  // The ANSI form must give the same path in a char buffer.
  char narrow[MAX_PATH] = {};
  EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, narrow, CSIDL_APPDATA, FALSE));
  EXPECT_STREQ(narrow, "C:\\Users\\Administrator\\AppData\\Roaming");
}

// The fresh machine has no ProgramData folder. Asking without create fails with
// ERROR_FILE_NOT_FOUND, and asking with create makes the folder on disk.
TEST_F(SpecialFoldersTest, MissingFolderIsGivenOnlyWhenCreated) {
  SetLastError(kSentinel);
  EXPECT_EQ(folder(CSIDL_COMMON_APPDATA), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(folder(CSIDL_COMMON_APPDATA, TRUE), u"C:\\ProgramData");
  EXPECT_TRUE(exists(u"C:\\ProgramData"));
  // CSIDL_FLAG_CREATE or'ed into the id works like create TRUE, and also makes the nested Start
  // Menu folders.
  EXPECT_EQ(folder(CSIDL_PROGRAMS | CSIDL_FLAG_CREATE),
            u"C:\\Users\\Administrator\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
}

TEST_F(SpecialFoldersTest, UnknownFolderAndNullBufferFail) {
  SetLastError(kSentinel);
  // An id the platform does not know fails with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(folder(0x7F), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A null buffer makes the call fail.
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, nullptr, CSIDL_APPDATA, FALSE));
}

class SpecialFolders32BitTest : public FilesTest {
 protected:
  // The same Windows 7 machine, but with a 32-bit process.
  SpecialFolders32BitTest() : FilesTest({.bitness = Bitness::b32}) {}
};

TEST_F(SpecialFolders32BitTest, ProgramFilesIsTheX86FolderAndSystemKeepsItsName) {
  // A 32-bit process is given the x86 Program Files folder, while CSIDL_SYSTEM still gives the
  // path named System32.
  EXPECT_EQ(folder(CSIDL_PROGRAM_FILES), u"C:\\Program Files (x86)");
  EXPECT_EQ(folder(CSIDL_SYSTEM), u"C:\\Windows\\System32");
}

class SpecialFoldersXpTest : public FilesTest {
 protected:
  // A 32-bit XP machine on x86.
  SpecialFoldersXpTest() : FilesTest({.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32}) {}
};

TEST_F(SpecialFoldersXpTest, WindowsXpFolders) {
  // On XP, profiles live under Documents and Settings and the Windows folder is upper case. The
  // x86 ids give the same folders as the native ones.
  const FolderCase cases[] = {
      {CSIDL_APPDATA, u"C:\\Documents and Settings\\Administrator\\Application Data"},
      {CSIDL_PERSONAL, u"C:\\Documents and Settings\\Administrator\\My Documents"},
      {CSIDL_WINDOWS, u"C:\\WINDOWS"},
      {CSIDL_SYSTEM, u"C:\\WINDOWS\\system32"},
      {CSIDL_SYSTEMX86, u"C:\\WINDOWS\\system32"},
      {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csidl);
    EXPECT_EQ(folder(c.csidl), c.path);
  }
  // The all-users application data folder is made on demand here too.
  EXPECT_EQ(folder(CSIDL_COMMON_APPDATA, TRUE), u"C:\\Documents and Settings\\All Users\\Application Data");
}

}  // namespace
}  // namespace vwin::files::testing
