// A running service's hold on a file: every process of the machine sees it until it is released.
#include "files/service_holds.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

// Each test starts with the held file in System32 containing "monitor v1" and an update in C:\work
// containing "monitor v2".
class ServiceHoldsTest : public FilesTest {
 protected:
  ServiceHoldsTest() {
    put_file(monitor_, "monitor v1");
    put_file(update_, "monitor v2");
  }
  // Runs `call` in another process of the machine and returns its result and last error.
  static std::pair<BOOL, DWORD> in_other_process(const std::function<BOOL()>& call) {
    // The child sends its result and last error through the pipe. If the pipe fails, or the child
    // writes fewer than the two words, the result is {-1, 0}, which no case expects.
    int channel[2];
    if (pipe(channel) != 0) return {-1, 0};
    // The forked child runs on the same machine, so a hold taken by either side must bind the
    // other. _exit skips exit handlers and static destructors in the child.
    const pid_t pid = fork();
    if (pid == 0) {
      SetLastError(kSentinel);
      const DWORD answer[2] = {static_cast<DWORD>(call()), GetLastError()};
      _exit(::write(channel[1], answer, sizeof answer) == sizeof answer ? 0 : 1);
    }
    // The preset values are overwritten only by a full read, and `received` decides whether they
    // are used.
    DWORD answer[2] = {0xFFFFFFFF, 0};
    const bool received = ::read(channel[0], answer, sizeof answer) == sizeof answer;
    // The child is reaped before both pipe ends are closed in the parent.
    waitpid(pid, nullptr, 0);
    close(channel[0]);
    close(channel[1]);
    return received ? std::pair<BOOL, DWORD>{static_cast<BOOL>(answer[0]), answer[1]} : std::pair<BOOL, DWORD>{-1, 0};
  }

  const WCHAR* monitor_ = u"C:\\Windows\\System32\\vtmon.dll";
  const WCHAR* update_ = u"C:\\work\\vtmon.dll";
};

struct HeldCase {
  const char* name;
  std::function<BOOL()> call;
  BOOL result;
  DWORD last_error;
};

TEST_F(ServiceHoldsTest, HeldDllCanBeReadButNotReplacedDeletedOrRenamed) {
  // The hold shares only reading, so shared reads and copying out succeed. Writing, deleting,
  // renaming, copying over the file, and opening without read sharing all fail with
  // ERROR_SHARING_VIOLATION.
  ASSERT_TRUE(hold_for_service(u"Spooler", disk(monitor_), FILE_SHARE_READ));
  // Each row runs in this process and then in a forked one, and both results must match, because
  // the hold belongs to the machine.
  const HeldCase cases[] = {
      {"copy over it", [&] { return CopyFileW(update_, monitor_, FALSE); }, FALSE, ERROR_SHARING_VIOLATION},
      {"copy from it", [&] { return CopyFileW(monitor_, u"C:\\work\\backup.dll", FALSE); }, TRUE, kSentinel},
      {"open for shared reading", [&] { return ScopedHandle(open(monitor_, GENERIC_READ, FILE_SHARE_READ)).valid(); },
       TRUE, ERROR_SUCCESS},
      {"open for unshared reading", [&] { return ScopedHandle(open(monitor_, GENERIC_READ, 0)).valid(); }, FALSE,
       ERROR_SHARING_VIOLATION},
      {"open for writing", [&] { return ScopedHandle(open(monitor_, GENERIC_WRITE, kShareAll)).valid(); }, FALSE,
       ERROR_SHARING_VIOLATION},
      {"delete", [&] { return DeleteFileW(monitor_); }, FALSE, ERROR_SHARING_VIOLATION},
      {"rename", [&] { return MoveFileW(monitor_, u"C:\\Windows\\System32\\old.dll"); }, FALSE,
       ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    // A successful copy must leave the sentinel untouched, while a successful open must report
    // ERROR_SUCCESS.
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
    EXPECT_EQ(in_other_process(c.call), std::make_pair(c.result, c.last_error));
  }
  // The failed calls left the original bytes in place.
  EXPECT_EQ(content_of(monitor_), "monitor v1");
  // The release names the service in different case from the hold, and the copy after it must then
  // succeed.
  release_service_holds(u"spooler");
  EXPECT_TRUE(CopyFileW(update_, monitor_, FALSE));
  EXPECT_EQ(content_of(monitor_), "monitor v2");
}

TEST_F(ServiceHoldsTest, HoldOutlivesTheProcessThatMadeIt) {
  // The hold is taken in a child that has exited before the copy below, so the hold must outlive
  // that process.
  EXPECT_EQ(in_other_process([&] { return hold_for_service(u"Spooler", disk(monitor_), FILE_SHARE_READ); }),
            std::make_pair(TRUE, kSentinel));
  SetLastError(kSentinel);
  EXPECT_FALSE(CopyFileW(update_, monitor_, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  release_service_holds(u"Spooler");
  // After the release, another process can replace the file too.
  EXPECT_EQ(in_other_process([&] { return CopyFileW(update_, monitor_, FALSE); }), std::make_pair(TRUE, kSentinel));
}

TEST_F(ServiceHoldsTest, EachServiceReleasesOnlyItsOwnHolds) {
  put_file(u"C:\\work\\other.dll");
  // Two services hold two files. Releasing one service's holds must leave the other's in force.
  ASSERT_TRUE(hold_for_service(u"Spooler", disk(monitor_), FILE_SHARE_READ));
  ASSERT_TRUE(hold_for_service(u"Other Service", disk(u"C:\\work\\other.dll"), FILE_SHARE_READ));
  release_service_holds(u"Other Service");
  EXPECT_TRUE(DeleteFileW(u"C:\\work\\other.dll"));
  SetLastError(kSentinel);
  EXPECT_FALSE(DeleteFileW(monitor_));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

TEST_F(ServiceHoldsTest, HoldSharingDeleteLetsTheFileGo) {
  // When the hold also shares delete, the held file can be renamed, and a new copy can then take
  // its old name.
  ASSERT_TRUE(hold_for_service(u"Spooler", disk(monitor_), FILE_SHARE_READ | FILE_SHARE_DELETE));
  EXPECT_TRUE(MoveFileW(monitor_, u"C:\\Windows\\System32\\old.dll"));
  EXPECT_TRUE(CopyFileW(update_, monitor_, FALSE));
}

TEST_F(ServiceHoldsTest, MissingFileCannotBeHeld) {
  SetLastError(kSentinel);
  // A hold needs an existing file, and the call reports ERROR_FILE_NOT_FOUND otherwise.
  EXPECT_FALSE(hold_for_service(u"Spooler", disk(u"C:\\work\\none.dll"), FILE_SHARE_READ));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace vwin::files::testing
