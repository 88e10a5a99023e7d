// GetFileAttributes, SetFileAttributes and GetFileAttributesEx.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class AttributesTest : public FilesTest {};

struct RoundTripCase {
  const char* name;
  bool folder;
  DWORD set;
  DWORD reported;
};

// Each case sets the attributes and reads them back twice, through the W call and through the A
// call under a different case spelling, so lookup must ignore case in both. The cases pin the
// rules: 0 reads back as FILE_ATTRIBUTE_NORMAL, NORMAL combined with any other bit is dropped,
// FILE_ATTRIBUTE_DIRECTORY given for a file is ignored, and a folder always reports DIRECTORY
// alongside what was set.
TEST_F(AttributesTest, WhatIsSetIsReportedBack) {
  const RoundTripCase cases[] = {
      {"read-only", false, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
      {"hidden and system", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {"archive", false, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE},
      {"normal", false, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
      {"none", false, 0, FILE_ATTRIBUTE_NORMAL},
      {"normal with others", false, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
      {"directory bit on a file", false, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
      {"all four", false, 0x27, 0x27},
      {"folder, hidden", true, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {"folder, normal", true, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_DIRECTORY},
  };
  put_file(u"C:\\work\\file.txt");
  put_folder(u"C:\\work\\folder");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WCHAR* path = c.folder ? u"C:\\work\\folder" : u"C:\\work\\file.txt";
    // The last error is primed with kSentinel so that finding it unchanged afterwards proves a
    // successful SetFileAttributesW leaves it alone.
    SetLastError(kSentinel);
    EXPECT_TRUE(SetFileAttributesW(path, c.set));
    EXPECT_EQ(GetLastError(), kSentinel);
    EXPECT_EQ(GetFileAttributesW(path), c.reported);
    EXPECT_EQ(GetFileAttributesA(c.folder ? "c:\\WORK\\FOLDER" : "c:\\WORK\\FILE.TXT"), c.reported);
  }
}

// A file written straight to the host disk, with no attributes ever set, reports ARCHIVE, while a
// folder reports only DIRECTORY.
TEST_F(AttributesTest, FilesPutOnTheDiskByOtherMeansCountAsArchive) {
  put_file(u"C:\\work\\plain.txt");
  EXPECT_EQ(GetFileAttributesW(u"C:\\work\\plain.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(u"C:\\work"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

struct MissingCase {
  const char* name;
  const WCHAR* path;
  DWORD last_error;
};

// All three calls must fail the same way for each case, and a null path counts as a missing folder
// rather than as a bad parameter. The sentinel is set again before every call, so each call's
// error is checked on its own.
TEST_F(AttributesTest, MissingFilesAndFolders) {
  const MissingCase cases[] = {
      {"file missing", u"C:\\work\\none.txt", ERROR_FILE_NOT_FOUND},
      {"folder missing", u"C:\\none\\x.txt", ERROR_PATH_NOT_FOUND},
      {"null", nullptr, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.last_error);
    SetLastError(kSentinel);
    EXPECT_FALSE(SetFileAttributesW(c.path, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), c.last_error);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SetLastError(kSentinel);
    EXPECT_FALSE(GetFileAttributesExW(c.path, GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

TEST_F(AttributesTest, GetFileAttributesExReportsSizeAndTimes) {
  put_file(u"C:\\work\\sized.bin", std::string(1234, 'x'));
  // The write time is pushed a year into the past so that it cannot be confused with the time the
  // file was created.
  const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(disk(u"C:\\work\\sized.bin"), when);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\work\\sized.bin", FILE_ATTRIBUTE_READONLY));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA("C:\\work\\sized.bin", GetFileExInfoStandard, &data));
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.nFileSizeLow, 1234u);
  // FILETIME splits a count of 100 ns ticks into two 32-bit halves, and this joins them back into
  // one number.
  const ULONGLONG write_time =
      (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  const auto seconds_since_1970 =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(when).time_since_epoch());
  // Dividing by 10,000,000 turns ticks into whole seconds, and subtracting 11644473600 moves the
  // count from the FILETIME epoch to the Unix epoch. The comparison is made in whole seconds, so
  // sub-second parts on either side drop out.
  EXPECT_EQ(write_time / 10'000'000 - 11644473600ULL, static_cast<ULONGLONG>(seconds_since_1970.count()));

  SetLastError(kSentinel);
  // An info level other than GetFileExInfoStandard is rejected with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetFileAttributesExW(u"C:\\work\\sized.bin", GetFileExMaxInfoLevel, &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace vwin::files::testing
