// CopyFile: overwrite rules, read-only targets, sharing of source and target, attributes and time.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class CopyFileTest : public FilesTest {
 protected:
  const WCHAR* source_ = u"C:\\work\\source.dll";
  const WCHAR* target_ = u"C:\\work\\target.dll";
};

struct CopyCase {
  const char* name;
  const WCHAR* from;
  const WCHAR* to;
  bool target_exists;
  DWORD target_attributes;
  BOOL fail_if_exists;
  BOOL result;
  DWORD last_error;
  // nullopt means the target must not exist after the call.
  std::optional<std::string> target_after;
};

// The hidden-target case succeeds, whereas CreateFile with CREATE_ALWAYS refuses to replace a
// hidden file. A read-only target is refused with ERROR_ACCESS_DENIED and keeps its old content. A
// folder given as source or target also yields ERROR_ACCESS_DENIED.
TEST_F(CopyFileTest, OverwriteRulesAndMissingFiles) {
  const WCHAR* src = source_;
  const WCHAR* dst = target_;
  const CopyCase cases[] = {
      {"new target", src, dst, false, 0, FALSE, TRUE, kSentinel, "new"},
      {"new target, fail if exists", src, dst, false, 0, TRUE, TRUE, kSentinel, "new"},
      {"overwrite", src, dst, true, 0, FALSE, TRUE, kSentinel, "new"},
      {"existing target, fail if exists", src, dst, true, 0, TRUE, FALSE, ERROR_FILE_EXISTS, "old"},
      {"read-only target", src, dst, true, FILE_ATTRIBUTE_READONLY, FALSE, FALSE, ERROR_ACCESS_DENIED, "old"},
      {"hidden target", src, dst, true, FILE_ATTRIBUTE_HIDDEN, FALSE, TRUE, kSentinel, "new"},
      {"missing source", u"C:\\work\\none.dll", dst, false, 0, FALSE, FALSE, ERROR_FILE_NOT_FOUND, std::nullopt},
      {"source folder missing", u"C:\\none\\a.dll", dst, false, 0, FALSE, FALSE, ERROR_PATH_NOT_FOUND, std::nullopt},
      {"target folder missing", src, u"C:\\work\\none\\t.dll", false, 0, FALSE, FALSE, ERROR_PATH_NOT_FOUND,
       std::nullopt},
      {"target is a folder", src, u"C:\\work", false, 0, FALSE, FALSE, ERROR_ACCESS_DENIED, std::nullopt},
      {"source is a folder", u"C:\\work", dst, false, 0, FALSE, FALSE, ERROR_ACCESS_DENIED, std::nullopt},
  };
  put_file(source_, "new");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Attributes are reset to normal and the target is removed before each case, so no case
    // inherits the previous case's target or its read-only bit.
    SetFileAttributesW(target_, FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(disk(target_));
    if (c.target_exists) {
      put_file(target_, "old");
      ASSERT_TRUE(SetFileAttributesW(target_, c.target_attributes));
    }
    SetLastError(kSentinel);
    EXPECT_EQ(CopyFileW(c.from, c.to, c.fail_if_exists), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(content_of(target_), c.target_after);
  }
}

struct CopySharingCase {
  const char* name;
  bool open_source;  // otherwise the target is held open
  DWORD access;
  DWORD share;
  BOOL result;
  DWORD last_error;
};

// The copy reads the source and writes the target, so a held open blocks it when the two modes are
// not compatible. A reader of the source that shares reading lets the copy through. A writer of
// the source blocks it even though that writer shares writing, because the copy's own open of the
// source does not share writing. Any data open of the target that does not share writing blocks
// the copy, while an attributes-only open takes no part in sharing.
TEST_F(CopyFileTest, OpenSourceOrTargetStopsTheCopyWhenItsSharingForbidsIt) {
  const CopySharingCase cases[] = {
      {"source read, shared for reading", true, GENERIC_READ, FILE_SHARE_READ, TRUE, kSentinel},
      {"source read, shared for all", true, GENERIC_READ, kShareAll, TRUE, kSentinel},
      {"source read, unshared", true, GENERIC_READ, 0, FALSE, ERROR_SHARING_VIOLATION},
      {"source being written", true, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, FALSE, ERROR_SHARING_VIOLATION},
      {"target read, shared for reading", false, GENERIC_READ, FILE_SHARE_READ, FALSE, ERROR_SHARING_VIOLATION},
      {"target written, unshared", false, GENERIC_WRITE, 0, FALSE, ERROR_SHARING_VIOLATION},
      {"target open for attributes", false, FILE_READ_ATTRIBUTES, 0, TRUE, kSentinel},
  };
  put_file(source_, "new");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put_file(target_, "old");
    ScopedHandle held(open(c.open_source ? source_ : target_, c.access, c.share));
    ASSERT_TRUE(held.valid());
    SetLastError(kSentinel);
    EXPECT_EQ(CopyFileW(source_, target_, FALSE), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    // A failed copy must leave the old target content in place.
    EXPECT_EQ(content_of(target_), c.result ? "new" : "old");
  }
}

// Both names resolve to the same file, so the copy's open of the target collides with its own open
// of the source. The copy fails with a sharing violation and the file keeps its content.
TEST_F(CopyFileTest, CopyOntoItselfIsASharingViolation) {
  put_file(source_, "same");
  SetLastError(kSentinel);
  EXPECT_FALSE(CopyFileW(source_, u"c:\\WORK\\SOURCE.DLL", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(content_of(source_), "same");
}

// The copy carries over the source's attributes with ARCHIVE added, along with its write time and
// its size of 7 bytes for "content".
TEST_F(CopyFileTest, TargetTakesTheSourceAttributesWithArchiveAndItsWriteTime) {
  put_file(source_, "content");
  std::filesystem::last_write_time(disk(source_),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  ASSERT_TRUE(SetFileAttributesW(source_, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileW(source_, target_, TRUE));
  EXPECT_EQ(GetFileAttributesW(target_), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  WIN32_FILE_ATTRIBUTE_DATA from{}, to{};
  ASSERT_TRUE(GetFileAttributesExW(source_, GetFileExInfoStandard, &from));
  ASSERT_TRUE(GetFileAttributesExW(target_, GetFileExInfoStandard, &to));
  EXPECT_EQ(to.ftLastWriteTime.dwLowDateTime, from.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(to.ftLastWriteTime.dwHighDateTime, from.ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(to.nFileSizeLow, 7u);
  SetLastError(kSentinel);
  // Because READONLY was copied too, a second copy onto the target is refused just as it would be
  // for any read-only target.
  EXPECT_FALSE(CopyFileW(source_, target_, FALSE));  // the copy is read-only too
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(CopyFileTest, AnsiNamesAndALargeFile) {
  // The size of 3 MiB plus 17 bytes is not a multiple of any power-of-two buffer, so the final
  // short chunk has to be copied as well.
  std::string big(3 * 1024 * 1024 + 17, '\0');
  // The pattern i * 31 + 7 gives neighbouring bytes different values, so a chunk that is misplaced
  // or dropped changes the comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
  put_file(u"C:\\work\\gro\u00DF.bin", big);
  // The A call must reach, through the ANSI code page, the same file that the W call created under
  // its non-ASCII name.
  ASSERT_TRUE(CopyFileA("C:\\work\\gro\xDF.bin", "C:\\work\\copy.bin", TRUE));
  EXPECT_EQ(content_of(u"C:\\work\\copy.bin"), big);
}

}  // namespace
}  // namespace vwin::files::testing
