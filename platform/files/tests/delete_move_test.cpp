// DeleteFile, MoveFile and MoveFileEx: missing files, read-only files, open files, replacing, folders
// and renames that change only the case.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class DeleteMoveTest : public FilesTest {
 protected:
  const WCHAR* file_ = u"C:\\work\\file.txt";
  const WCHAR* other_ = u"C:\\work\\other.txt";
};

struct DeleteCase {
  const char* name;
  const WCHAR* path;
  DWORD attributes;
  std::optional<DWORD> open_share;  // the file is held open for reading with this share mode
  BOOL result;
  DWORD last_error;
  bool file_remains;
};

// Each case rebuilds file_ with "data" and the case's attributes; c.path may name another path, so
// "missing" and "a folder" check that file_ survives. A success leaves the last error at
// kSentinel, showing DeleteFile sets none. In "open with delete sharing" the file is gone even
// while the read handle is still held.
TEST_F(DeleteMoveTest, DeleteFile) {
  const DeleteCase cases[] = {
      {"plain file", file_, 0, std::nullopt, TRUE, kSentinel, false},
      {"other case", u"C:\\WORK\\FILE.TXT", 0, std::nullopt, TRUE, kSentinel, false},
      {"read-only", file_, FILE_ATTRIBUTE_READONLY, std::nullopt, FALSE, ERROR_ACCESS_DENIED, true},
      {"hidden and system", file_, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, std::nullopt, TRUE, kSentinel, false},
      {"open without delete sharing", file_, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, FALSE, ERROR_SHARING_VIOLATION,
       true},
      {"open with delete sharing", file_, 0, FILE_SHARE_READ | FILE_SHARE_DELETE, TRUE, kSentinel, false},
      {"missing", u"C:\\work\\none.txt", 0, std::nullopt, FALSE, ERROR_FILE_NOT_FOUND, true},
      {"folder missing", u"C:\\none\\file.txt", 0, std::nullopt, FALSE, ERROR_PATH_NOT_FOUND, true},
      {"a folder", u"C:\\work", 0, std::nullopt, FALSE, ERROR_ACCESS_DENIED, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put_file(file_, "data");
    ASSERT_TRUE(SetFileAttributesW(file_, c.attributes));
    // Cases without an open wrap INVALID_HANDLE_VALUE, so `held` is reset the same way in every
    // case.
    ScopedHandle held(c.open_share ? open(file_, GENERIC_READ, *c.open_share) : INVALID_HANDLE_VALUE);
    SetLastError(kSentinel);
    EXPECT_EQ(DeleteFileW(c.path), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(exists(file_), c.file_remains);
    // The handle is closed and the read-only attribute cleared so the next case starts from a
    // writable file; the result is not checked since file_ may already be deleted.
    held.reset();
    SetFileAttributesW(file_, FILE_ATTRIBUTE_NORMAL);
  }
}

// The name is gone after the delete, yet the handle opened with delete sharing still reads the
// full content; the ANSI form takes the same path.
TEST_F(DeleteMoveTest, HandleOpenWithDeleteSharingKeepsReadingAfterTheDelete) {
  put_file(file_, "still here");
  ScopedHandle held(open(file_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE));
  ASSERT_TRUE(DeleteFileA("C:\\work\\file.txt"));
  char buffer[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(held.get(), buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "still here");
}

struct MoveCase {
  const char* name;
  const WCHAR* from;
  const WCHAR* to;
  DWORD flags;
  bool target_exists;
  DWORD target_attributes;
  std::optional<DWORD> source_open_share, target_open_share;  // held open for reading with this share mode
  BOOL result;
  DWORD last_error;
  std::optional<std::string> source_after, target_after;
};

// For each case file_ holds "src" and, if target_exists, other_ holds "dst"; source_after and
// target_after give the content left at each path, none meaning content_of finds no file there.
// For example, "replace" leaves file_ absent and other_ holding "src", while "at restart" is
// refused with ERROR_NOT_SUPPORTED and moves nothing.
TEST_F(DeleteMoveTest, MoveFileEx) {
  const DWORD R = FILE_SHARE_READ, D = FILE_SHARE_DELETE;
  const DWORD replace = MOVEFILE_REPLACE_EXISTING;
  const auto none = std::nullopt;
  const MoveCase cases[] = {
      {"rename", file_, other_, 0, false, 0, none, none, TRUE, kSentinel, none, "src"},
      {"target exists", file_, other_, 0, true, 0, none, none, FALSE, ERROR_ALREADY_EXISTS, "src", "dst"},
      {"replace", file_, other_, replace, true, 0, none, none, TRUE, kSentinel, none, "src"},
      {"replace read-only", file_, other_, replace, true, FILE_ATTRIBUTE_READONLY, none, none, FALSE,
       ERROR_ACCESS_DENIED, "src", "dst"},
      {"source open, delete not shared", file_, other_, 0, false, 0, R, none, FALSE, ERROR_SHARING_VIOLATION, "src",
       none},
      {"source open, delete shared", file_, other_, 0, false, 0, R | D, none, TRUE, kSentinel, none, "src"},
      {"replaced target open", file_, other_, replace, true, 0, none, R, FALSE, ERROR_SHARING_VIOLATION, "src", "dst"},
      {"replaced target open, delete shared", file_, other_, replace, true, 0, none, R | D, TRUE, kSentinel, none,
       "src"},
      {"missing source", u"C:\\work\\none.txt", other_, 0, false, 0, none, none, FALSE, ERROR_FILE_NOT_FOUND, "src",
       none},
      {"target folder missing", file_, u"C:\\work\\none\\x.txt", 0, false, 0, none, none, FALSE, ERROR_PATH_NOT_FOUND,
       "src", none},
      {"onto a folder", file_, u"C:\\work\\sub", replace, false, 0, none, none, FALSE, ERROR_ACCESS_DENIED, "src",
       none},
      {"at restart", file_, other_, MOVEFILE_DELAY_UNTIL_REBOOT, false, 0, none, none, FALSE, ERROR_NOT_SUPPORTED,
       "src", none},
  };
  // Made once, outside the loop, since no case removes it; "onto a folder" needs it present.
  put_folder(u"C:\\work\\sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const WCHAR* path : {file_, other_}) {
      // The read-only attribute left by "replace read-only" is cleared first so the host-side
      // remove can take the file; both paths are then removed so each case starts with only what
      // it puts.
      SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove(disk(path));
    }
    put_file(file_, "src");
    if (c.target_exists) {
      put_file(other_, "dst");
      ASSERT_TRUE(SetFileAttributesW(other_, c.target_attributes));
    }
    ScopedHandle source(c.source_open_share ? open(file_, GENERIC_READ, *c.source_open_share) : INVALID_HANDLE_VALUE);
    ScopedHandle target(c.target_open_share ? open(other_, GENERIC_READ, *c.target_open_share) : INVALID_HANDLE_VALUE);
    SetLastError(kSentinel);
    EXPECT_EQ(MoveFileExW(c.from, c.to, c.flags), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(content_of(file_), c.source_after);
    EXPECT_EQ(content_of(other_), c.target_after);
  }
}

// The folder moves with its content, and the inner file keeps its hidden attribute. Moving onto an
// existing folder fails with ERROR_ALREADY_EXISTS through the ANSI form too.
TEST_F(DeleteMoveTest, MoveFileMovesFoldersAndKeepsAttributes) {
  put_file(u"C:\\work\\dir\\inner.txt", "inner");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\work\\dir\\inner.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(MoveFileW(u"C:\\work\\dir", u"C:\\work\\moved"));
  EXPECT_EQ(content_of(u"C:\\work\\moved\\inner.txt"), "inner");
  EXPECT_EQ(GetFileAttributesW(u"C:\\work\\moved\\inner.txt"), FILE_ATTRIBUTE_HIDDEN);

  put_folder(u"C:\\work\\existing");
  SetLastError(kSentinel);
  EXPECT_FALSE(MoveFileA("C:\\work\\moved", "C:\\work\\existing"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

// A rename that changes only the case must change the name on the host disk, leaving no lower-case
// entry behind.
TEST_F(DeleteMoveTest, RenameToAnotherCaseChangesTheNameOnDisk) {
  put_file(u"C:\\work\\lower.txt", "x");
  ASSERT_TRUE(MoveFileW(u"C:\\work\\lower.txt", u"C:\\work\\LOWER.TXT"));
  EXPECT_TRUE(std::filesystem::exists(machine_.root() / "drive_c" / "work" / "LOWER.TXT"));
  EXPECT_FALSE(std::filesystem::exists(machine_.root() / "drive_c" / "work" / "lower.txt"));

  put_folder(u"C:\\work\\lowdir");
  // The trailing separator on the target is accepted, and the folder takes the new case.
  ASSERT_TRUE(MoveFileW(u"C:\\work\\lowdir", u"C:\\work\\LowDir\\"));
  EXPECT_TRUE(std::filesystem::is_directory(machine_.root() / "drive_c" / "work" / "LowDir"));
}

// After the rename the held read handle, which does not share writing, still blocks a write open
// under the new name, so the open moved with the file.
TEST_F(DeleteMoveTest, OpenHandleFollowsItsFileThroughARename) {
  put_file(file_, "x");
  ScopedHandle held(open(file_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE));
  ASSERT_TRUE(MoveFileW(file_, other_));
  SetLastError(kSentinel);
  EXPECT_FALSE(ScopedHandle(open(other_, GENERIC_WRITE, kShareAll)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

}  // namespace
}  // namespace vwin::files::testing
