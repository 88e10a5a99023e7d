// FindFirstFile / FindNextFile / FindClose and the pattern rules they use.
#include <vector>

#include "files/wildcard.h"
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

// One row of the pattern table: a pattern, a file name, and whether matches_pattern is expected to
// accept that name.
struct PatternCase {
  const char16_t* pattern;
  const char16_t* name;
  bool matches;
};

// The rows pin these rules: "*.*" also matches names without a dot, "*." matches only dotless
// names, and "?" may match nothing at the end or just before a dot but never matches a dot itself.
// Comparison ignores case, non-ASCII letters included. For example, "file?.txt" accepts "file.txt"
// and "file1.txt" but rejects "file12.txt".
TEST(WildcardTest, PatternsMatchAsThePlatformReadsThem) {
  const PatternCase cases[] = {
      {u"*", u"anything.at.all", true},
      {u"*.*", u"README", true},
      {u"*.*", u"a.b", true},
      {u"*.txt", u"A.TXT", true},
      {u"*.txt", u"a.txt.bak", false},
      {u"*.gz", u"archive.tar.gz", true},
      {u"*.", u"README", true},
      {u"*.", u"a.b", false},
      {u"readme.*", u"README", true},
      {u"readme.*", u"readme.md", true},
      {u"a?", u"a", true},
      {u"a?", u"ab", true},
      {u"a?", u"abc", false},
      {u"a?c", u"a.c", false},
      {u"file?.txt", u"file.txt", true},
      {u"file?.txt", u"file1.txt", true},
      {u"file?.txt", u"file12.txt", false},
      {u"?", u".", false},
      {u"a*b", u"aXYb", true},
      {u"a*b", u"aXYc", false},
      {u"*A", u"xa", true},
      {u"name.txt", u"NAME.TXT", true},
      {u"name.txt", u"name.txt2", false},
      {u"\u00E9t\u00E9.txt", u"\u00C9T\u00C9.TXT", true},
  };
  for (const auto& c : cases) {
    // One test body checks every row, so the trace labels a failure with its pattern and name.
    SCOPED_TRACE(to_utf8(c.pattern) + " / " + to_utf8(c.name));
    EXPECT_EQ(matches_pattern(c.pattern, c.name), c.matches);
  }
}

class FindFilesTest : public FilesTest {
 protected:
  // Seven files of five bytes each and one subfolder give the search tests a known listing.
  // FindDataDescribesEachEntry reads the five-byte content back as nFileSizeLow.
  FindFilesTest() {
    for (const char16_t* name :
         {u"Alpha.txt", u"beta.TXT", u"gamma.doc", u"README", u"a1.txt", u"ab.txt", u"archive.tar.gz"})
      put_file(std::u16string(u"C:\\work\\find\\") + name, "12345");
    put_folder(u"C:\\work\\find\\sub");
  }

  // Every name the search delivers, in order; the last error of the call that ended it in `end_error`.
  static std::vector<std::string> search(const WCHAR* pattern, DWORD* end_error) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    // The sentinel goes in before the call, so end_error shows whether the failing call set an
    // error at all rather than showing a value left over from earlier.
    SetLastError(kSentinel);
    HANDLE find = FindFirstFileW(pattern, &data);
    // A failed first call returns no names. end_error then separates an empty match from a bad
    // folder, as the table's last rows expect.
    if (find == INVALID_HANDLE_VALUE) {
      *end_error = GetLastError();
      return names;
    }
    do {
      names.push_back(to_utf8(data.cFileName));
      // The sentinel is reset before each FindNextFileW, so the error read after the loop belongs
      // to the call that returned FALSE.
      SetLastError(kSentinel);
    } while (FindNextFileW(find, &data));
    *end_error = GetLastError();
    // FindClose runs only on a handle FindFirstFileW actually returned.
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

struct SearchCase {
  const WCHAR* pattern;
  std::vector<std::string> names;
  DWORD end_error;
};

TEST_F(FindFilesTest, PatternsListMatchingEntriesInOrder) {
  // The expected order puts the dot entries first, then names sorted without regard to case. So
  // "a1.txt" < "ab.txt" < "Alpha.txt" < "archive.tar.gz", and the subfolder is listed among the
  // files.
  const std::vector<std::string> all = {".",        "..",        "a1.txt", "ab.txt", "Alpha.txt", "archive.tar.gz",
                                        "beta.TXT", "gamma.doc", "README", "sub"};
  const SearchCase cases[] = {
      {u"C:\\work\\find\\*", all, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\*.*", all, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\*.txt", {"a1.txt", "ab.txt", "Alpha.txt", "beta.TXT"}, ERROR_NO_MORE_FILES},
      {u"c:\\WORK\\FIND\\*.TXT", {"a1.txt", "ab.txt", "Alpha.txt", "beta.TXT"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\a?.txt", {"a1.txt", "ab.txt"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\?????.txt", {"a1.txt", "ab.txt", "Alpha.txt", "beta.TXT"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\*.", {".", "..", "README", "sub"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\readme.*", {"README"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\*.gz", {"archive.tar.gz"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\SUB", {"sub"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find/gamma.*", {"gamma.doc"}, ERROR_NO_MORE_FILES},
      {u"C:\\work\\find\\nothing*", {}, ERROR_FILE_NOT_FOUND},
      {u"C:\\work\\find\\", {}, ERROR_FILE_NOT_FOUND},
      {u"C:\\work\\missing\\*", {}, ERROR_PATH_NOT_FOUND},
      {u"C:\\work\\find\\README\\*", {}, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.pattern));
    DWORD end_error = 0;
    EXPECT_EQ(search(c.pattern, &end_error), c.names);
    EXPECT_EQ(end_error, c.end_error);
  }
}

TEST_F(FindFilesTest, RootHasNoDotEntriesAndRelativePatternsUseTheCurrentDirectory) {
  DWORD end_error = 0;
  // The drive root must not start with a "." entry, and the "work" folder made by the fixture must
  // appear in it.
  const auto root = search(u"C:\\*", &end_error);
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.front(), ".");
  EXPECT_NE(std::find(root.begin(), root.end(), "work"), root.end());

  // After this, patterns without a drive resolve against C:\work\find, and "sub\..\" is folded
  // away before matching.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\work\\find"));
  EXPECT_EQ(search(u"*.doc", &end_error), std::vector<std::string>{"gamma.doc"});
  EXPECT_EQ(search(u"sub\\..\\gam*", &end_error), std::vector<std::string>{"gamma.doc"});
}

TEST_F(FindFilesTest, FindDataDescribesEachEntry) {
  // The attributes are set through the platform, so the search data must report these, not the
  // defaults of a fresh file.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\work\\find\\README", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  WIN32_FIND_DATAW data{};
  // Lower-case "readme" still finds README.
  HANDLE find = FindFirstFileW(u"C:\\work\\find\\readme", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.cAlternateFileName[0], u'\0');
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  ASSERT_TRUE(GetFileAttributesExW(u"C:\\work\\find\\README", GetFileExInfoStandard, &attributes));
  // The times must equal what GetFileAttributesExW reports for the same file. The nonzero high
  // word shows that a real time was filled in.
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, attributes.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(data.ftCreationTime.dwHighDateTime, attributes.ftCreationTime.dwHighDateTime);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  EXPECT_TRUE(FindClose(find));

  // "s*" matches only the subfolder, whose data carries just the directory attribute and a zero
  // size.
  find = FindFirstFileW(u"C:\\work\\find\\s*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(data.nFileSizeLow, 0u);
  EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFilesTest, EntriesRemovedDuringTheSearchAreSkipped) {
  WIN32_FIND_DATAW data{};
  // The search returns a1.txt first. ab.txt is then deleted, so the next call must skip it and
  // give Alpha.txt.
  HANDLE find = FindFirstFileW(u"C:\\work\\find\\a*.txt", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(to_utf8(data.cFileName), "a1.txt");
  ASSERT_TRUE(DeleteFileW(u"C:\\work\\find\\ab.txt"));
  ASSERT_TRUE(FindNextFileW(find, &data));
  EXPECT_EQ(to_utf8(data.cFileName), "Alpha.txt");
  EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFilesTest, AnsiSearchGivesNamesInTheCodePage) {
  put_file(u"C:\\work\\find\\caf\u00E9.ini", "x");
  WIN32_FIND_DATAA data{};
  // The file was made through its wide name, and the pattern names it in other case; the name must
  // come back as code-page bytes in its stored case.
  HANDLE find = FindFirstFileA("C:\\work\\find\\CAF\xC9.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "caf\xE9.ini");
  SetLastError(kSentinel);
  // Only one file matches, so the next call ends the search.
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFilesTest, HandlesThatAreNotSearchesAreRefused) {
  WIN32_FIND_DATAW data{};
  // A handle to an ordinary file from CreateFileW is not a search handle.
  ScopedHandle file(open(u"C:\\work\\find\\README", GENERIC_READ, kShareAll));
  SetLastError(kSentinel);
  EXPECT_FALSE(FindNextFileW(file.get(), &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(kSentinel);
  EXPECT_FALSE(FindClose(file.get()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(kSentinel);
  // INVALID_HANDLE_VALUE is refused with the same error.
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace vwin::files::testing
