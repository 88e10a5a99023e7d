// ReadFile, WriteFile, the file pointer, sizes, SetEndOfFile and FlushFileBuffers, with the rights
// each needs.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

class FileIoTest : public FilesTest {
 protected:
  // A handle to C:\work\io.bin holding `content`.
  HANDLE open_with(std::string_view content, DWORD access = GENERIC_READ | GENERIC_WRITE) {
    // put_file rewrites the file each call, and the open shares nothing, so no second handle can
    // reach it while this one lives.
    put_file(file_, content);
    return open(file_, access, 0);
  }
  // A failed ReadFile returns "<failed>", which no expected content matches; otherwise only the
  // bytes actually read are kept, e.g. asking for 100 at " world" keeps 6.
  static std::string read_all(HANDLE handle, DWORD count) {
    std::string buffer(count, '\0');
    DWORD read = 0;
    if (!ReadFile(handle, buffer.data(), count, &read, nullptr)) return "<failed>";
    return buffer.substr(0, read);
  }
  const WCHAR* file_ = u"C:\\work\\io.bin";
};

TEST_F(FileIoTest, WriteThenReadBackThroughOneHandle) {
  ScopedHandle handle(open_with(""));
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(handle.get(), "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  // The write left the pointer at 11; without the rewind the first read would return "".
  EXPECT_EQ(SetFilePointer(handle.get(), 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_EQ(read_all(handle.get(), 5), "hello");
  EXPECT_EQ(read_all(handle.get(), 100), " world");
  EXPECT_EQ(read_all(handle.get(), 100), "");  // at the end: success, nothing read
  handle.reset();
  EXPECT_EQ(content_of(file_), "hello world");
}

// Both handles start at 0: after `a` reads "0123", `b` still reads "01" and `a` goes on at "45".
TEST_F(FileIoTest, EachHandleHasItsOwnFilePointer) {
  put_file(file_, "0123456789");
  ScopedHandle a(open(file_, GENERIC_READ, FILE_SHARE_READ));
  ScopedHandle b(open(file_, GENERIC_READ, FILE_SHARE_READ));
  EXPECT_EQ(read_all(a.get(), 4), "0123");
  EXPECT_EQ(read_all(b.get(), 2), "01");
  EXPECT_EQ(read_all(a.get(), 2), "45");
}

struct PointerCase {
  const char* name;
  LONGLONG start;
  LONG distance;
  std::optional<LONG> high;  // nullopt: no high part passed
  DWORD method;
  DWORD result;
  DWORD last_error;
  LONG high_after;
  LONGLONG position_after;
};

// Each case first sets the pointer to c.start with SetFilePointerEx; the file holds 10 bytes.
// "back from end" is 10-3=7, and "negative 64-bit" joins high -1 and low -1 into -1, giving 6-1=5.
// "low part all ones" returns the same value as INVALID_SET_FILE_POINTER, so only NO_ERROR marks
// it a success. In "beyond 32 bits without high part", 0x100000001 cannot be returned in 32 bits,
// so the call fails and the pointer stays put.
TEST_F(FileIoTest, SetFilePointerMovesFromTheStartTheCurrentPointOrTheEnd) {
  const PointerCase cases[] = {
      {"from start", 6, 4, std::nullopt, FILE_BEGIN, 4, kSentinel, 0, 4},
      {"back from current", 6, -2, std::nullopt, FILE_CURRENT, 4, kSentinel, 0, 4},
      {"back from end", 6, -3, std::nullopt, FILE_END, 7, kSentinel, 0, 7},
      {"past the end", 6, 5, std::nullopt, FILE_END, 15, kSentinel, 0, 15},
      {"before the start", 6, -1, std::nullopt, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 0, 6},
      {"bad method", 6, 0, std::nullopt, 7, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 0, 6},
      {"64-bit distance", 6, 0, 1, FILE_BEGIN, 0, kSentinel, 1, 0x100000000},
      {"low part all ones", 6, -1, 0, FILE_BEGIN, 0xFFFFFFFF, NO_ERROR, 0, 0xFFFFFFFF},
      {"negative 64-bit", 6, -1, -1, FILE_CURRENT, 5, kSentinel, 0, 5},
      {"beyond 32 bits without high part", 0x100000000, 1, std::nullopt, FILE_CURRENT, INVALID_SET_FILE_POINTER,
       ERROR_INVALID_PARAMETER, 0, 0x100000000},
  };
  ScopedHandle handle(open_with("0123456789"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LARGE_INTEGER start{};
    start.QuadPart = c.start;
    ASSERT_TRUE(SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN));
    // When no high part is passed, `high` keeps 0, which is what high_after expects.
    LONG high = c.high.value_or(0);
    SetLastError(kSentinel);
    EXPECT_EQ(SetFilePointer(handle.get(), c.distance, c.high ? &high : nullptr, c.method), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(high, c.high_after);
    LARGE_INTEGER now{};
    // A zero move from FILE_CURRENT reads the position without changing it.
    ASSERT_TRUE(SetFilePointerEx(handle.get(), LARGE_INTEGER{}, &now, FILE_CURRENT));
    EXPECT_EQ(now.QuadPart, c.position_after);
  }
}

TEST_F(FileIoTest, SizesInBothFormsAndSetEndOfFile) {
  ScopedHandle handle(open_with("0123456789"));
  DWORD high = kSentinel;
  EXPECT_EQ(GetFileSize(handle.get(), &high), 10u);
  EXPECT_EQ(high, 0u);

  LARGE_INTEGER past{};
  // Extending to 0x100000005 splits into low part 5 and high part 1, as GetFileSize reports next.
  past.QuadPart = 0x100000005;
  ASSERT_TRUE(SetFilePointerEx(handle.get(), past, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(handle.get()));
  EXPECT_EQ(GetFileSize(handle.get(), &high), 5u);
  EXPECT_EQ(high, 1u);

  ASSERT_EQ(SetFilePointer(handle.get(), 4, nullptr, FILE_BEGIN), 4u);
  ASSERT_TRUE(SetEndOfFile(handle.get()));
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(handle.get(), &size));
  EXPECT_EQ(size.QuadPart, 4);
  handle.reset();
  EXPECT_EQ(content_of(file_), "0123");
}

struct RightsCase {
  const char* name;
  DWORD access;
  bool read, write, set_end, flush;
};

// Each case reopens "abc" with c.access and tries all four calls. check() expects the last error
// untouched after a success and ERROR_ACCESS_DENIED after a refusal. For example, append-only may
// write and flush but not set the end.
TEST_F(FileIoTest, EachCallNeedsItsRight) {
  const RightsCase cases[] = {
      {"read only", GENERIC_READ, true, false, false, false},
      {"write only", GENERIC_WRITE, false, true, true, true},
      {"read and write", GENERIC_READ | GENERIC_WRITE, true, true, true, true},
      {"append only", FILE_APPEND_DATA, false, true, false, true},
      {"attributes only", FILE_READ_ATTRIBUTES, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedHandle handle(open_with("abc", c.access));
    ASSERT_TRUE(handle.valid());
    char buffer[4];
    DWORD count = 0;
    const auto check = [](BOOL result, bool allowed) {
      EXPECT_EQ(result != FALSE, allowed);
      EXPECT_EQ(GetLastError(), allowed ? kSentinel : ERROR_ACCESS_DENIED);
    };
    SetLastError(kSentinel);
    check(ReadFile(handle.get(), buffer, 1, &count, nullptr), c.read);
    SetLastError(kSentinel);
    check(WriteFile(handle.get(), "x", 1, &count, nullptr), c.write);
    SetLastError(kSentinel);
    check(SetEndOfFile(handle.get()), c.set_end);
    SetLastError(kSentinel);
    check(FlushFileBuffers(handle.get()), c.flush);
  }
}

TEST_F(FileIoTest, AppendOnlyHandleWritesAtTheEnd) {
  ScopedHandle handle(open_with("abc", FILE_APPEND_DATA));
  // The pointer is moved to the start, yet an append-only handle still writes after "abc".
  SetFilePointer(handle.get(), 0, nullptr, FILE_BEGIN);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(handle.get(), "XY", 2, &written, nullptr));
  handle.reset();
  EXPECT_EQ(content_of(file_), "abcXY");
}

// The OVERLAPPED offset is used in place of the file pointer: reading 3 bytes at 6 gives "678",
// and writing 2 at 1 replaces "12" with "ab".
TEST_F(FileIoTest, OverlappedStructureGivesTheOffset) {
  ScopedHandle handle(open_with("0123456789"));
  OVERLAPPED at{};
  at.Offset = 6;
  char buffer[3] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(handle.get(), buffer, 3, &read, &at));
  EXPECT_EQ(std::string(buffer, read), "678");
  at.Offset = 1;
  ASSERT_TRUE(WriteFile(handle.get(), "ab", 2, &read, &at));
  handle.reset();
  EXPECT_EQ(content_of(file_), "0ab3456789");
}

// A folder handle is a valid handle but not a file, so ReadFile gives ERROR_INVALID_FUNCTION. An
// arbitrary handle value and INVALID_HANDLE_VALUE both give ERROR_INVALID_HANDLE.
TEST_F(FileIoTest, CallsOnHandlesThatAreNotFilesFail) {
  put_folder(u"C:\\work\\folder");
  ScopedHandle folder(open(u"C:\\work\\folder", GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  ASSERT_TRUE(folder.valid());
  char buffer[4];
  DWORD read = 0;
  SetLastError(kSentinel);
  EXPECT_FALSE(ReadFile(folder.get(), buffer, 4, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);

  const HANDLE bogus = reinterpret_cast<HANDLE>(0x7777);
  SetLastError(kSentinel);
  EXPECT_FALSE(WriteFile(bogus, "x", 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(kSentinel);
  // With no high-part pointer, failure shows only as INVALID_FILE_SIZE plus the last error.
  EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(kSentinel);
  EXPECT_EQ(SetFilePointer(bogus, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace vwin::files::testing
