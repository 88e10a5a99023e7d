// CreateDirectory and RemoveDirectory.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class DirectoriesTest : public FilesTest {};

struct CreateDirectoryCase {
  const char* name;
  const WCHAR* path;
  BOOL result;
  DWORD last_error;
};

// The cases run in order against one tree; "existing, other case" shows names match regardless of
// case, and a file's name blocks a folder of the same name. Afterwards the trailing-separator and
// relative cases must have left real folders whose only attribute is FILE_ATTRIBUTE_DIRECTORY.
TEST_F(DirectoriesTest, CreateDirectory) {
  put_folder(u"C:\\work\\Existing");
  put_file(u"C:\\work\\file.txt");
  const CreateDirectoryCase cases[] = {
      {"new", u"C:\\work\\new", TRUE, kSentinel},
      {"trailing separator", u"C:\\work\\new2\\", TRUE, kSentinel},
      {"relative to the current directory", u"new3", TRUE, kSentinel},
      {"existing", u"C:\\work\\Existing", FALSE, ERROR_ALREADY_EXISTS},
      {"existing, other case", u"C:\\WORK\\existing", FALSE, ERROR_ALREADY_EXISTS},
      {"a file has the name", u"C:\\work\\file.txt", FALSE, ERROR_ALREADY_EXISTS},
      {"parent missing", u"C:\\work\\none\\new", FALSE, ERROR_PATH_NOT_FOUND},
      {"below a file", u"C:\\work\\file.txt\\new", FALSE, ERROR_PATH_NOT_FOUND},
  };
  // Must come before the loop, since "new3" is resolved against the current directory and must
  // land in C:\work.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(CreateDirectoryW(c.path, nullptr), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
  for (const WCHAR* made : {u"C:\\work\\new", u"C:\\work\\new2", u"C:\\work\\new3"})
    EXPECT_EQ(GetFileAttributesW(made), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(CreateDirectoryA("C:\\work\\ansi", nullptr));
}

struct RemoveDirectoryCase {
  const char* name;
  const WCHAR* path;
  BOOL result;
  DWORD last_error;
};

// A missing folder gives ERROR_FILE_NOT_FOUND, while a missing parent gives ERROR_PATH_NOT_FOUND.
// A file gives ERROR_DIRECTORY, a read-only folder ERROR_ACCESS_DENIED, and the current directory
// ERROR_SHARING_VIOLATION. "empty" is spelt in upper case, and removal still works.
TEST_F(DirectoriesTest, RemoveDirectory) {
  put_folder(u"C:\\work\\empty");
  put_file(u"C:\\work\\full\\file.txt");
  put_folder(u"C:\\work\\readonly");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\work\\readonly", FILE_ATTRIBUTE_READONLY));
  put_folder(u"C:\\work\\current");
  // Making this folder current is what holds it for the sharing-violation case.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work\\current"));
  const RemoveDirectoryCase cases[] = {
      {"empty", u"C:\\work\\EMPTY", TRUE, kSentinel},
      {"not empty", u"C:\\work\\full", FALSE, ERROR_DIR_NOT_EMPTY},
      {"missing", u"C:\\work\\none", FALSE, ERROR_FILE_NOT_FOUND},
      {"parent missing", u"C:\\work\\none\\x", FALSE, ERROR_PATH_NOT_FOUND},
      {"a file", u"C:\\work\\full\\file.txt", FALSE, ERROR_DIRECTORY},
      {"read-only", u"C:\\work\\readonly", FALSE, ERROR_ACCESS_DENIED},
      {"the current directory", u"C:\\work\\current", FALSE, ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(RemoveDirectoryW(c.path), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
  // The failed removals must leave their folders; the read-only one is checked here.
  EXPECT_FALSE(exists(u"C:\\work\\empty"));
  EXPECT_TRUE(exists(u"C:\\work\\readonly"));
}

TEST_F(DirectoriesTest, FolderOpenWithoutDeleteSharingCannotBeRemoved) {
  put_folder(u"C:\\work\\held");
  // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder; this share mode leaves out deletion, so
  // removal fails until the handle is closed.
  ScopedHandle held(open(u"C:\\work\\held", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS));
  ASSERT_TRUE(held.valid());
  SetLastError(kSentinel);
  EXPECT_FALSE(RemoveDirectoryA("C:\\work\\held"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  held.reset();
  EXPECT_TRUE(RemoveDirectoryA("C:\\work\\held"));
}

}  // namespace
}  // namespace vwin::files::testing
