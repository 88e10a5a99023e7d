// The current directory, full path names, the temp folder and drive types, in both character sets,
// with the buffer-size protocol of each.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class PathApiTest : public FilesTest {};

// One call of the buffer protocol: the size passed, the value returned, and the buffer's text
// afterwards.
struct BufferCase {
  DWORD size;
  DWORD result;
  std::u16string buffer_after;
};

TEST_F(PathApiTest, GetCurrentDirectoryFollowsTheBufferProtocol) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work"));  // 7 characters
  // Size 7 leaves no room for the terminator, so, like size 0, it returns the needed size of 8
  // including the null and leaves the buffer alone. Size 8 or more copies the path and returns 7,
  // the length without the null.
  const BufferCase cases[] = {
      {0, 8, u"untouched"},
      {7, 8, u"untouched"},
      {8, 7, u"C:\\work"},
      {260, 7, u"C:\\work"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    WCHAR wide[260] = u"untouched";
    SetLastError(kSentinel);
    EXPECT_EQ(GetCurrentDirectoryW(c.size, wide), c.result);
    EXPECT_EQ(std::u16string(wide), c.buffer_after);
    // Neither a success nor a too-small answer sets the last error, so the sentinel must survive.
    EXPECT_EQ(GetLastError(), kSentinel);
    char narrow[260] = "untouched";
    // The path is ASCII, so the ANSI form returns the same counts.
    EXPECT_EQ(GetCurrentDirectoryA(c.size, narrow), c.result);
    EXPECT_EQ(std::string(narrow), to_utf8(c.buffer_after));
  }
}

struct SetDirectoryCase {
  const char* name;
  const WCHAR* path;
  BOOL result;
  DWORD last_error;
  std::u16string current_after;
};

TEST_F(PathApiTest, SetCurrentDirectory) {
  // The folder on disk is "Sub". The "relative" row asks for "sub" and must report "C:\work\sub"
  // with the case as typed.
  put_folder(u"C:\\work\\Sub\\deeper");
  put_file(u"C:\\work\\file.txt");
  // The rows run in order, and each starts from the directory the previous row left. The failing
  // rows must leave "C:\work\Sub\deeper" unchanged, and the trailing separator of the two-level
  // row is not kept.
  const SetDirectoryCase cases[] = {
      {"absolute", u"C:\\work", TRUE, kSentinel, u"C:\\work"},
      {"relative", u"sub", TRUE, kSentinel, u"C:\\work\\sub"},
      {"parent", u"..", TRUE, kSentinel, u"C:\\work"},
      {"relative, two levels", u"Sub\\deeper\\", TRUE, kSentinel, u"C:\\work\\Sub\\deeper"},
      {"missing", u"C:\\work\\none", FALSE, ERROR_FILE_NOT_FOUND, u"C:\\work\\Sub\\deeper"},
      {"parent missing", u"C:\\none\\x", FALSE, ERROR_PATH_NOT_FOUND, u"C:\\work\\Sub\\deeper"},
      {"a file", u"C:\\work\\file.txt", FALSE, ERROR_DIRECTORY, u"C:\\work\\Sub\\deeper"},
      {"null", nullptr, FALSE, ERROR_INVALID_PARAMETER, u"C:\\work\\Sub\\deeper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(SetCurrentDirectoryW(c.path), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    WCHAR buffer[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, buffer);
    EXPECT_EQ(std::u16string(buffer), c.current_after);
  }
  // Returns to the drive root through the ANSI form, with a lower-case drive letter.
  EXPECT_TRUE(SetCurrentDirectoryA("c:\\"));
}

// The expected outcome for one name. A nullopt file_part means the call must set the file-part
// pointer to null.
struct FullPathCase {
  const WCHAR* name;
  DWORD result;
  DWORD last_error;
  std::u16string full;
  std::optional<std::u16string> file_part;  // nullopt: null file part
};

TEST_F(PathApiTest, GetFullPathName) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work"));
  // Names are resolved against C:\work: ".." goes up, a leading separator means the drive root,
  // "/" and doubled separators become single backslashes, and the drive letter is upper-cased.
  // Missing folders do not matter. The result excludes the null, for example 13 for
  // "C:\work\a.txt", and a name ending in a separator has no file part.
  const FullPathCase cases[] = {
      {u"a.txt", 13, kSentinel, u"C:\\work\\a.txt", u"a.txt"},
      {u"..\\x\\y.ini", 10, kSentinel, u"C:\\x\\y.ini", u"y.ini"},
      {u"\\top", 6, kSentinel, u"C:\\top", u"top"},
      {u"c:/a//b/", 7, kSentinel, u"C:\\a\\b\\", std::nullopt},
      {u"C:\\missing\\is\\fine.txt", 22, kSentinel, u"C:\\missing\\is\\fine.txt", u"fine.txt"},
      {u"", 0, ERROR_INVALID_NAME, u"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    WCHAR buffer[MAX_PATH] = {};
    // The pointer starts non-null, so a row expecting null proves that the call wrote it.
    WCHAR* file_part = reinterpret_cast<WCHAR*>(1);
    SetLastError(kSentinel);
    EXPECT_EQ(GetFullPathNameW(c.name, MAX_PATH, buffer, &file_part), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(std::u16string(buffer), c.full);
    // Empty input fails with ERROR_INVALID_NAME, and the file part is then not checked.
    if (c.result == 0) continue;
    if (c.file_part) {
      ASSERT_NE(file_part, nullptr);
      EXPECT_EQ(std::u16string(file_part), *c.file_part);
    } else {
      EXPECT_EQ(file_part, nullptr);
    }
  }
}

TEST_F(PathApiTest, GetFullPathNameBufferTooSmallAndAnsi) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work"));
  WCHAR small[4] = u"abc";
  // Four characters cannot hold the 13-character result, so the call returns 14, the size
  // including the null, and leaves the buffer as it was.
  EXPECT_EQ(GetFullPathNameW(u"a.txt", 4, small, nullptr), 14u);
  EXPECT_EQ(std::u16string(small), u"abc");

  char buffer[MAX_PATH] = {};
  char* file_part = nullptr;
  // The ANSI form counts bytes, one per escaped byte here. "C:\work\" (8) plus the 4-byte folder,
  // a separator, and the 8-byte file name gives 21.
  EXPECT_EQ(GetFullPathNameA("caf\xE9\\n\xE4me.txt", MAX_PATH, buffer, &file_part), 21u);
  EXPECT_STREQ(buffer, "C:\\work\\caf\xE9\\n\xE4me.txt");
  EXPECT_STREQ(file_part, "n\xE4me.txt");
}

TEST_F(PathApiTest, GetTempPathIsTheUsersTempFolderWithATrailingSeparator) {
  const std::u16string expected = u"C:\\Users\\Administrator\\AppData\\Local\\Temp\\";
  WCHAR wide[MAX_PATH] = {};
  // On success the call returns the 42-character length without the null. The folder must exist as
  // a directory.
  EXPECT_EQ(GetTempPathW(MAX_PATH, wide), expected.size());
  EXPECT_EQ(std::u16string(wide), expected);
  EXPECT_EQ(GetFileAttributesW(wide), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  char narrow[MAX_PATH] = {};
  EXPECT_EQ(GetTempPathA(MAX_PATH, narrow), expected.size());
  EXPECT_EQ(std::string(narrow), to_utf8(expected));
  // Five bytes are too few, so the call returns 43, the needed size including the null. A zero
  // size with a null buffer asks for the same count.
  EXPECT_EQ(GetTempPathA(5, narrow), expected.size() + 1);
  EXPECT_EQ(GetTempPathW(0, nullptr), expected.size() + 1);
}

struct DriveCase {
  const WCHAR* root;
  UINT type;
};

// Only drive C exists. Its root in either case, the bare "C:", and null are fixed. Another letter,
// or a path that is not a root, gives DRIVE_NO_ROOT_DIR.
TEST_F(PathApiTest, GetDriveTypeKnowsOneFixedDrive) {
  const DriveCase cases[] = {
      {u"C:\\", DRIVE_FIXED}, {u"c:\\", DRIVE_FIXED},       {u"C:", DRIVE_FIXED},
      {nullptr, DRIVE_FIXED}, {u"D:\\", DRIVE_NO_ROOT_DIR}, {u"C:\\Windows", DRIVE_NO_ROOT_DIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root ? to_utf8(c.root) : "null");
    EXPECT_EQ(GetDriveTypeW(c.root), c.type);
  }
  EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
}

}  // namespace
}  // namespace vwin::files::testing
