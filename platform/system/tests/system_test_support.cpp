/*
 * Implements the test helpers declared in the header. ConfiguredMachine builds a temporary machine
 * from a preset plus a caller's edit, then attaches the test process to it. ScopedHandle closes a
 * handle and checks the result. TestThread runs a std::function on a thread made by CreateThread.
 * ChildProcess forks a child that runs a body and then waits to be killed. Each owner releases its
 * resource in its destructor, and copying is deleted so no two objects release the same resource.
 */
#include "system_test_support.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "base/base.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "synchapi.h"

namespace vwin::testing {

// Order matters: the clock goes to instant mode before the machine exists, and the caller's change
// edits the preset before Machine::create writes it. The process is attached last, with the spec's
// bitness. root_ is a "machine" subdirectory of the mkdtemp directory.
ConfiguredMachine::ConfiguredMachine(const MachineSpec& spec, const std::function<void(MachineConfig&)>& change) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vwin-system-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = std::filesystem::path(pattern) / "machine";
  clock::set_mode(clock::Mode::instant);
  auto config = config_from_preset(spec.os, spec.arch, spec.language);
  if (!config) throw std::runtime_error("unknown machine preset " + spec.os);
  change(*config);
  std::string error;
  if (!Machine::create(root_, *config, error)) throw std::runtime_error(error);
  ProcessOptions options;
  options.machine_root = root_;
  options.bitness = spec.bitness;
  if (!attach_process(options, error)) throw std::runtime_error(error);
}

ConfiguredMachine::~ConfiguredMachine() {
  std::error_code ignored;
  // Removes the mkdtemp directory, the parent of root_. The error_code overload keeps a failed
  // removal from throwing inside a destructor.
  std::filesystem::remove_all(root_.parent_path(), ignored);
}

ScopedHandle::~ScopedHandle() {
  if (handle) {
    EXPECT_TRUE(CloseHandle(handle));
  }
}

TestThread::TestThread(std::function<DWORD()> body, DWORD creation_flags) : body_(std::move(body)) {
  // The lambda captures nothing, so it converts to a thread start routine. `this` is its
  // parameter, so body_ must stay at this address, which the deleted copy operations help ensure.
  handle_ = CreateThread(
      nullptr, 0, [](LPVOID self) -> DWORD { return static_cast<TestThread*>(self)->body_(); }, this, creation_flags,
      &id_);
  if (!handle_) throw std::runtime_error("CreateThread failed");
}

TestThread::~TestThread() {
  // Resuming first lets a thread created with CREATE_SUSPENDED and never resumed still run and
  // end, instead of the wait blocking forever.
  ResumeThread(handle_);
  WaitForSingleObject(handle_, INFINITE);
  CloseHandle(handle_);
}

ChildProcess::ChildProcess(const std::function<void()>& body) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // In the child: report through the pipe once body has run, then pause forever so whatever body
    // set up stays alive until kill().
    close(ready[0]);
    body();
    const char done = 1;
    (void)!write(ready[1], &done, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char done = 0;
  // The parent has closed its write end, so if the child dies before writing, read sees end of
  // file (0 bytes) instead of blocking.
  const bool ran = read(ready[0], &done, 1) == 1;
  close(ready[0]);
  if (!ran) throw std::runtime_error("the child process ended early");
}

ChildProcess::~ChildProcess() {
  kill();
}

void ChildProcess::kill() {
  // Setting pid_ to -1 afterwards makes a second call, such as the destructor's after an explicit
  // kill(), do nothing. waitpid reaps the child so no zombie remains.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace vwin::testing
