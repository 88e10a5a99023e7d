// CreateFile: dispositions and their last errors, the sharing matrix, read-only, hidden and system
// files, folders, names without regard to case, ANSI names and delete-on-close.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class CreateFileTest : public FilesTest {};

struct DispositionCase {
  const char* name;
  bool file_exists;
  const WCHAR* path;
  DWORD access;
  DWORD disposition;
  bool opens;
  DWORD last_error;
  // nullopt means the file must not exist after the case.
  std::optional<std::string> content_after;  // nullopt: no file
};

// Every case starts from a removed file, recreated with "old" when file_exists is set, and opens
// with share mode 0. Successful opens set the last error to ERROR_SUCCESS, or to
// ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS finds the file. TRUNCATE_EXISTING without
// write access, and dispositions 0 and 6, which lie outside the five valid ones, fail with
// ERROR_INVALID_PARAMETER and leave "old" untouched. A D: path fails with ERROR_PATH_NOT_FOUND.
TEST_F(CreateFileTest, DispositionsGiveTheDocumentedResultAndLastError) {
  const WCHAR* file = u"C:\\work\\file.txt";
  const DWORD rw = GENERIC_READ | GENERIC_WRITE;
  const DispositionCase cases[] = {
      {"create new, missing", false, file, rw, CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"create new, present", true, file, rw, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"create always, missing", false, file, rw, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"create always, present (truncated)", true, file, rw, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"open existing, missing", false, file, rw, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, std::nullopt},
      {"open existing, present", true, file, rw, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"open always, missing", false, file, rw, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"open always, present", true, file, rw, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate existing, missing", false, file, rw, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, std::nullopt},
      {"truncate existing, present", true, file, rw, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"truncate without write access", true, file, GENERIC_READ, TRUNCATE_EXISTING, false, ERROR_INVALID_PARAMETER,
       "old"},
      {"disposition 0", true, file, rw, 0, false, ERROR_INVALID_PARAMETER, "old"},
      {"disposition 6", true, file, rw, 6, false, ERROR_INVALID_PARAMETER, "old"},
      {"open, folder missing", false, u"C:\\work\\none\\file.txt", rw, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND,
       std::nullopt},
      {"create, folder missing", false, u"C:\\work\\none\\file.txt", rw, CREATE_NEW, false, ERROR_PATH_NOT_FOUND,
       std::nullopt},
      {"another drive", false, u"D:\\file.txt", rw, OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(disk(file));
    if (c.file_exists) put_file(file, "old");
    SetLastError(kSentinel);
    ScopedHandle handle(open(c.path, c.access, 0, c.disposition));
    EXPECT_EQ(handle.valid(), c.opens);
    EXPECT_EQ(GetLastError(), c.last_error);
    // The handle is closed before the content is checked, so the file is no longer held open while
    // it is read.
    handle.reset();
    // Comparing pointers is enough here, because the cases that target the file store this same
    // `file` pointer.
    if (c.path == file) {
      EXPECT_EQ(content_of(file), c.content_after);
    }
  }
}

struct ShareCase {
  DWORD first_access, first_share;
  DWORD second_access, second_share;
  bool second_opens;
};

// A second open succeeds only when the first shares every right the second uses and the second
// shares every right the first uses. For example, with {GENERIC_READ, R|W} first and
// {GENERIC_WRITE, W} second, writing is shared but the first's reading is not, so the second open
// fails. FILE_READ_ATTRIBUTES alone takes no part in sharing, and FILE_APPEND_DATA counts as
// writing. GENERIC_ALL uses every right, so anything opened after it must share all three.
TEST_F(CreateFileTest, SecondOpenMustFitTheSharingOfTheFirst) {
  const DWORD R = FILE_SHARE_READ, W = FILE_SHARE_WRITE, D = FILE_SHARE_DELETE;
  const ShareCase cases[] = {
      {GENERIC_READ, R, GENERIC_READ, R, true},
      {GENERIC_READ, R, GENERIC_WRITE, R, false},
      {GENERIC_READ, R | W, GENERIC_WRITE, R, true},
      {GENERIC_READ, R | W, GENERIC_WRITE, W, false},
      {GENERIC_WRITE, 0, GENERIC_READ, R | W | D, false},
      {GENERIC_WRITE, R, GENERIC_READ, R | W, true},
      {GENERIC_READ, 0, FILE_READ_ATTRIBUTES, 0, true},
      {FILE_READ_ATTRIBUTES, 0, GENERIC_WRITE, 0, true},
      {DELETE, R | W | D, GENERIC_READ, R, false},
      {DELETE, R | W | D, GENERIC_READ, R | D, true},
      {GENERIC_READ, R, DELETE, R | W | D, false},
      {GENERIC_READ, R | D, DELETE, R | W | D, true},
      {FILE_READ_DATA, R, FILE_READ_DATA, R, true},
      {FILE_WRITE_DATA, W, FILE_APPEND_DATA, W, true},
      {FILE_APPEND_DATA, R, FILE_WRITE_DATA, R | W, false},
      {FILE_EXECUTE, R, GENERIC_READ, R, true},
      {FILE_EXECUTE, 0, GENERIC_READ, R | W | D, false},
      {GENERIC_READ | GENERIC_WRITE, R | W, GENERIC_READ | GENERIC_WRITE, R | W, true},
      {GENERIC_ALL, R | W | D, GENERIC_READ, R | W, false},
      {GENERIC_ALL, R | W | D, GENERIC_READ, R | W | D, true},
  };
  const WCHAR* file = u"C:\\work\\shared.txt";
  put_file(file);
  for (const auto& c : cases) {
    // The trace prints the access and share values in hex so that they line up with the flag
    // constants.
    SCOPED_TRACE(::testing::Message() << std::hex << "first " << c.first_access << "/" << c.first_share << ", second "
                                      << c.second_access << "/" << c.second_share);
    // Both handles close at the end of each iteration, so every case starts with no opens on the
    // file.
    ScopedHandle first(open(file, c.first_access, c.first_share));
    ASSERT_TRUE(first.valid());
    SetLastError(kSentinel);
    ScopedHandle second(open(file, c.second_access, c.second_share));
    EXPECT_EQ(second.valid(), c.second_opens);
    EXPECT_EQ(GetLastError(), c.second_opens ? ERROR_SUCCESS : ERROR_SHARING_VIOLATION);
  }
}

// The attributes-only handle stays open throughout without blocking anything. Once `first` closes,
// even an open with share mode 0 succeeds.
TEST_F(CreateFileTest, ClosingTheOnlyConflictingHandleLetsTheOpenThrough) {
  const WCHAR* file = u"C:\\work\\shared.txt";
  put_file(file);
  ScopedHandle first(open(file, GENERIC_READ, 0));
  ScopedHandle reader(open(file, FILE_READ_ATTRIBUTES, 0));
  ASSERT_TRUE(first.valid() && reader.valid());
  SetLastError(kSentinel);
  EXPECT_FALSE(ScopedHandle(open(file, GENERIC_WRITE, kShareAll)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  first.reset();
  EXPECT_TRUE(ScopedHandle(open(file, GENERIC_WRITE, 0)).valid());
}

// The sharing check runs before CREATE_ALWAYS truncates, so a refused open leaves the file's
// content intact.
TEST_F(CreateFileTest, SharingViolationLeavesAnExistingFileUntruncated) {
  const WCHAR* file = u"C:\\work\\kept.txt";
  put_file(file, "keep me");
  ScopedHandle first(open(file, GENERIC_READ, FILE_SHARE_READ));
  SetLastError(kSentinel);
  EXPECT_FALSE(ScopedHandle(open(file, GENERIC_WRITE, kShareAll, CREATE_ALWAYS)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(content_of(file), "keep me");
}

struct GuardedFileCase {
  const char* name;
  DWORD attributes;
  DWORD access;
  DWORD disposition;
  DWORD flags;
  bool opens;
  DWORD last_error;
};

// Every case rewrites the file with its attributes reset first, so no case starts from another
// case's guard. A read-only file refuses writing, appending, deleting and CREATE_ALWAYS even for a
// reader, yet still allows OPEN_ALWAYS for reading. A hidden or system file refuses CREATE_ALWAYS
// unless the flags ask for that same attribute, but opening it for writing with OPEN_EXISTING is
// allowed.
TEST_F(CreateFileTest, ReadOnlyHiddenAndSystemFilesRefuseWhatTheyGuard) {
  const WCHAR* file = u"C:\\work\\guarded.txt";
  const GuardedFileCase cases[] = {
      {"read-only, read", FILE_ATTRIBUTE_READONLY, GENERIC_READ, OPEN_EXISTING, 0, true, ERROR_SUCCESS},
      {"read-only, write", FILE_ATTRIBUTE_READONLY, GENERIC_WRITE, OPEN_EXISTING, 0, false, ERROR_ACCESS_DENIED},
      {"read-only, append", FILE_ATTRIBUTE_READONLY, FILE_APPEND_DATA, OPEN_EXISTING, 0, false, ERROR_ACCESS_DENIED},
      {"read-only, delete", FILE_ATTRIBUTE_READONLY, DELETE, OPEN_EXISTING, 0, false, ERROR_ACCESS_DENIED},
      {"read-only, open always", FILE_ATTRIBUTE_READONLY, GENERIC_READ, OPEN_ALWAYS, 0, true, ERROR_ALREADY_EXISTS},
      {"read-only, create always", FILE_ATTRIBUTE_READONLY, GENERIC_READ, CREATE_ALWAYS, 0, false, ERROR_ACCESS_DENIED},
      {"read-only, attributes", FILE_ATTRIBUTE_READONLY, FILE_READ_ATTRIBUTES, OPEN_EXISTING, 0, true, ERROR_SUCCESS},
      {"hidden, create always", FILE_ATTRIBUTE_HIDDEN, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, false,
       ERROR_ACCESS_DENIED},
      {"hidden, create always hidden", FILE_ATTRIBUTE_HIDDEN, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, true,
       ERROR_ALREADY_EXISTS},
      {"system, create always", FILE_ATTRIBUTE_SYSTEM, GENERIC_WRITE, CREATE_ALWAYS, 0, false, ERROR_ACCESS_DENIED},
      {"hidden, open existing for writing", FILE_ATTRIBUTE_HIDDEN, GENERIC_WRITE, OPEN_EXISTING, 0, true,
       ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
    put_file(file, "guarded");
    ASSERT_TRUE(SetFileAttributesW(file, c.attributes));
    SetLastError(kSentinel);
    ScopedHandle handle(open(file, c.access, 0, c.disposition, c.flags));
    EXPECT_EQ(handle.valid(), c.opens);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

struct NewAttributesCase {
  DWORD flags;
  DWORD attributes;
};

// A new file gets the requested attributes plus ARCHIVE. NORMAL and 0 both mean no extra
// attribute, and FILE_FLAG_SEQUENTIAL_SCAN is not stored as an attribute.
TEST_F(CreateFileTest, NewFileGetsTheAttributesAskedForAndArchive) {
  const NewAttributesCase cases[] = {
      {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE},
      {0, FILE_ATTRIBUTE_ARCHIVE},
      {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
      {FILE_ATTRIBUTE_READONLY | FILE_FLAG_SEQUENTIAL_SCAN, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
  };
  const WCHAR* file = u"C:\\work\\new.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(disk(file));
    ScopedHandle created(open(file, GENERIC_WRITE, 0, CREATE_NEW, c.flags));
    ASSERT_TRUE(created.valid());
    EXPECT_EQ(GetFileAttributesW(file), c.attributes);
  }
}

// FILE_ATTRIBUTE_READONLY given at creation does not bind the handle that created the file; it
// only refuses later opens for writing.
TEST_F(CreateFileTest, ReadOnlyFileCreatedWithWriteAccessCanBeWrittenThroughThatHandleOnly) {
  const WCHAR* file = u"C:\\work\\ro.txt";
  ScopedHandle created(open(file, GENERIC_WRITE, kShareAll, CREATE_NEW, FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(created.valid());
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(created.get(), "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  SetLastError(kSentinel);
  EXPECT_FALSE(ScopedHandle(open(file, GENERIC_WRITE, kShareAll)).valid());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

struct FolderCase {
  const char* name;
  DWORD access;
  DWORD disposition;
  DWORD flags;
  bool opens;
  DWORD last_error;
};

// A folder opens only with FILE_FLAG_BACKUP_SEMANTICS. CREATE_NEW reports ERROR_FILE_EXISTS, and
// CREATE_ALWAYS is denied.
TEST_F(CreateFileTest, FolderOpensOnlyWithBackupSemantics) {
  put_folder(u"C:\\work\\folder");
  const FolderCase cases[] = {
      {"plain open", GENERIC_READ, OPEN_EXISTING, 0, false, ERROR_ACCESS_DENIED},
      {"backup semantics", GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, true, ERROR_SUCCESS},
      {"create new", GENERIC_READ, CREATE_NEW, FILE_FLAG_BACKUP_SEMANTICS, false, ERROR_FILE_EXISTS},
      {"create always", GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_BACKUP_SEMANTICS, false, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    ScopedHandle handle(open(u"C:\\work\\folder", c.access, kShareAll, c.disposition, c.flags));
    EXPECT_EQ(handle.valid(), c.opens);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

TEST_F(CreateFileTest, NamesMatchWithoutRegardToCase) {
  put_file(u"C:\\work\\Data.TXT", "mixed");
  ScopedHandle handle(open(u"c:\\WORK\\data.txt", GENERIC_READ, 0));
  ASSERT_TRUE(handle.valid());
  char buffer[8] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(handle.get(), buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "mixed");
  SetLastError(kSentinel);
  // The second spelling is refused by the first handle's share mode of 0, which shows that both
  // spellings reach the same file in the sharing table.
  EXPECT_FALSE(ScopedHandle(open(u"C:\\Work\\DATA.txt", GENERIC_READ, kShareAll)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

TEST_F(CreateFileTest, AnsiNameIsReadInTheMachineCodePage) {
  ScopedHandle handle(CreateFileA("C:\\work\\caf\xE9.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  ASSERT_TRUE(handle.valid());
  // The ANSI byte is read through the machine code page, and the host file under drive_c must
  // carry the byte sequence spelled out here.
  EXPECT_TRUE(std::filesystem::exists(machine_.root() / "drive_c" / "work" / "caf\xC3\xA9.txt"));
}

TEST_F(CreateFileTest, DeleteOnCloseRemovesTheFileWithTheHandle) {
  const WCHAR* file = u"C:\\work\\scratch.tmp";
  ScopedHandle handle(open(file, GENERIC_WRITE | DELETE, kShareAll, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE));
  ASSERT_TRUE(handle.valid());
  EXPECT_TRUE(exists(file));
  handle.reset();
  EXPECT_FALSE(exists(file));

  SetLastError(kSentinel);
  // This open has no DELETE access, so FILE_FLAG_DELETE_ON_CLOSE is rejected with
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(ScopedHandle(open(file, GENERIC_WRITE, kShareAll, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE)).valid());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CreateFileTest, NullNameAndBadShareModeFail) {
  SetLastError(kSentinel);
  // A null name counts as a missing path rather than as a bad parameter.
  EXPECT_EQ(open(nullptr, GENERIC_READ, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  put_file(u"C:\\work\\f.txt");
  SetLastError(kSentinel);
  // 0x8 lies outside FILE_SHARE_READ, FILE_SHARE_WRITE and FILE_SHARE_DELETE, so the share mode is
  // rejected.
  EXPECT_EQ(open(u"C:\\work\\f.txt", GENERIC_READ, 0x8), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CreateFileTest, ClosingTwiceFailsWithInvalidHandle) {
  HANDLE handle = open(u"C:\\work\\f.txt", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(handle));
  SetLastError(kSentinel);
  // The first close ends the handle, so closing it again fails with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace vwin::files::testing
