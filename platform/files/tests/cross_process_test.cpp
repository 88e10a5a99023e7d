// Sharing between processes of the machine: a child made with fork() plays the other program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

// Another process of the machine running `body`; the two talk through pipes, one value at a time.
class ChildProcess {
 public:
  // Both pipes exist before fork(), so parent and child each inherit all four ends. The child runs
  // `body` and leaves through _exit, so it never returns from this constructor into the test. In
  // the parent, pid_ holds the child's id.
  explicit ChildProcess(const std::function<void(ChildProcess&)>& body) {
    if (pipe(to_child_) != 0 || pipe(to_parent_) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      body(*this);
      _exit(0);  // no handle closed, no clean-up: the process just ends
    }
  }
  // Only the parent, with pid_ above zero, kills and reaps; after wait() pid_ is -1, so an already
  // reaped child is not killed again. Every copy of the four pipe ends is closed in either case.
  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait();
    }
    for (int fd : {to_child_[0], to_child_[1], to_parent_[0], to_parent_[1]}) close(fd);
  }
  // The direction follows from pid_: fork() returned 0 in the child, so the child writes to
  // to_parent_ and the parent writes to to_child_. Each value is exactly the 4 bytes of a DWORD.
  void send(DWORD value) { ASSERT_EQ(::write(pid_ == 0 ? to_parent_[1] : to_child_[1], &value, sizeof value), 4); }
  DWORD receive() {
    DWORD value = 0;
    // A read that does not yield all 4 bytes gives all ones rather than a partial value, so a
    // comparison against kOpened or an error code fails.
    return ::read(pid_ == 0 ? to_child_[0] : to_parent_[0], &value, sizeof value) == 4 ? value : 0xFFFFFFFF;
  }
  // Only sends the signal; wait() must follow to reap the child and reset pid_.
  void kill_now() { kill(pid_, SIGKILL); }
  void wait() {
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int to_child_[2] = {-1, -1}, to_parent_[2] = {-1, -1};
};

// Values sent through the pipes as signals, next to the GetLastError codes a child reports when
// its open fails.
constexpr DWORD kOpened = 1, kDone = 2;

class CrossProcessTest : public FilesTest {
 protected:
  const WCHAR* file_ = u"C:\\work\\shared.dat";
  // Every test starts with the shared file holding "shared".
  CrossProcessTest() { put_file(file_, "shared"); }
};

TEST_F(CrossProcessTest, ChildsExclusiveOpenBlocksTheParentUntilTheChildEnds) {
  // The child opens with share mode 0, reports, then blocks in receive() until the parent sends
  // kDone, so its handle is open exactly while the parent checks.
  ChildProcess child([&](ChildProcess& self) {
    HANDLE handle = open(file_, GENERIC_READ, 0);
    self.send(handle != INVALID_HANDLE_VALUE ? kOpened : GetLastError());
    self.receive();
  });
  ASSERT_EQ(child.receive(), kOpened);
  SetLastError(kSentinel);
  EXPECT_FALSE(ScopedHandle(open(file_, GENERIC_READ, kShareAll)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  child.send(kDone);
  // Waiting makes sure the child, and its open, has ended before the parent opens again; the
  // second open with share mode 0 would otherwise race with the child's exit.
  child.wait();
  SetLastError(kSentinel);
  EXPECT_TRUE(ScopedHandle(open(file_, GENERIC_READ, 0)).valid());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST_F(CrossProcessTest, KilledProcessLeavesNothingLocked) {
  ChildProcess child([&](ChildProcess& self) {
    HANDLE handle = open(file_, GENERIC_WRITE, 0);
    self.send(handle != INVALID_HANDLE_VALUE ? kOpened : GetLastError());
    // pause() keeps the child alive holding its handle until it is killed, so only the end of the
    // process can release the open.
    pause();
  });
  ASSERT_EQ(child.receive(), kOpened);
  EXPECT_FALSE(DeleteFileW(file_));
  child.kill_now();
  child.wait();
  EXPECT_TRUE(DeleteFileW(file_));
}

struct ChildCallCase {
  const char* name;
  std::function<BOOL()> call;
  BOOL result;
  DWORD last_error;
};

// The parent holds a write handle that shares only reading; each case runs its call in a fresh
// child and expects only the plain read open to succeed.
TEST_F(CrossProcessTest, ParentsOpenIsSeenByEveryCallOfTheChild) {
  put_file(u"C:\\work\\source.dat", "source");
  ScopedHandle held(open(file_, GENERIC_WRITE, FILE_SHARE_READ));
  ASSERT_TRUE(held.valid());
  const ChildCallCase cases[] = {
      {"open for reading", [&] { return ScopedHandle(open(file_, GENERIC_READ, kShareAll)).valid(); }, TRUE,
       ERROR_SUCCESS},
      {"open for writing", [&] { return ScopedHandle(open(file_, GENERIC_WRITE, kShareAll)).valid(); }, FALSE,
       ERROR_SHARING_VIOLATION},
      {"copy over it", [&] { return CopyFileW(u"C:\\work\\source.dat", file_, FALSE); }, FALSE,
       ERROR_SHARING_VIOLATION},
      {"copy from it", [&] { return CopyFileW(file_, u"C:\\work\\copy.dat", FALSE); }, FALSE, ERROR_SHARING_VIOLATION},
      {"delete it", [&] { return DeleteFileW(file_); }, FALSE, ERROR_SHARING_VIOLATION},
      {"rename it", [&] { return MoveFileW(file_, u"C:\\work\\renamed.dat"); }, FALSE, ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new child per case, so nothing one call leaves behind affects the next; it sends the
    // result first and the last error second, and the parent receives them in that order.
    ChildProcess child([&](ChildProcess& self) {
      SetLastError(kSentinel);
      self.send(c.call());
      self.send(GetLastError());
    });
    // send() takes a DWORD, so the expected BOOL is cast to match.
    EXPECT_EQ(child.receive(), static_cast<DWORD>(c.result));
    EXPECT_EQ(child.receive(), c.last_error);
  }
}

// Two read opens share only reading, so a write open fails; once both end, the delete succeeds and
// the open-files directory in the machine state must be gone or empty.
TEST_F(CrossProcessTest, TableKeepsNothingOnceEveryOpenEnded) {
  {
    ScopedHandle a(open(file_, GENERIC_READ, FILE_SHARE_READ));
    ScopedHandle b(open(file_, GENERIC_READ, FILE_SHARE_READ));
    EXPECT_FALSE(ScopedHandle(open(file_, GENERIC_WRITE, kShareAll)).valid());
  }
  ASSERT_TRUE(DeleteFileW(file_));
  const auto table = machine().state_dir() / "open-files";
  EXPECT_TRUE(!std::filesystem::exists(table) || std::filesystem::is_empty(table));
}

}  // namespace
}  // namespace vwin::files::testing
