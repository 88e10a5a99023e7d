/*
 * Implements CreateThread and its companions on std::thread: each created thread has a shared
 * Thread record held by both the handle table and the running thread. CreateThread starts a
 * detached std::thread whose body builds a ThreadRun. ThreadRun publishes the thread id, blocks
 * while the suspend count is above zero, and on destruction marks the record finished and wakes
 * waiters. CreateThread itself blocks under the kernel lock until the id appears. All Thread
 * fields are read and written under kernel_lock, and every change is announced through
 * wake_waiters.
 */
#include "system/thread.h"

#include <pthread.h>

#include <thread>

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "synchapi.h"
#include "system/mutex.h"
#include "system/waitable.h"
#include "winerror.h"

namespace vwin::sync {
namespace {

// The thread's handle object; its fields are guarded by the kernel lock.
struct Thread : public Waitable {
  explicit Thread(DWORD suspended) : suspend_count(suspended) {}

  // A thread handle is signalled once finished is set and stays signalled; taking it changes
  // nothing, so untake has nothing to undo.
  Take try_take(DWORD) override { return finished ? Take::taken : Take::unavailable; }
  void untake(DWORD) override {}

  DWORD id = 0;
  DWORD exit_code = STILL_ACTIVE;
  bool finished = false;
  DWORD suspend_count;
};

// Lets set_exit_code find the running thread's record without a handle; it stays null on threads
// that were not started by CreateThread.
thread_local Thread* t_current = nullptr;

// Runs on the new thread around its start routine. Its end (by return or ExitThread's unwinding)
// abandons the mutexes the thread still owns and signals the handle.
class ThreadRun {
 public:
  explicit ThreadRun(std::shared_ptr<Thread> thread) : thread_(std::move(thread)) {
    t_current = thread_.get();
    auto lock = kernel_lock();
    thread_->id = GetCurrentThreadId();
    wake_waiters();  // CreateThread waits for the id
    while (thread_->suspend_count > 0) wait_for_change(lock, UINT64_MAX);
    // The thread is counted as running only after its suspend count reaches zero, so a suspended
    // thread does not stop instant-mode waits from advancing the clock.
    count_running_thread(true);
  }

  ~ThreadRun() {
    // Owned mutexes are abandoned before finished is set, so a waiter woken by the thread's end
    // already finds them abandoned.
    abandon_owned_mutexes();
    auto lock = kernel_lock();
    thread_->finished = true;
    count_running_thread(false);
    wake_waiters();
    t_current = nullptr;
  }

  ThreadRun(const ThreadRun&) = delete;
  ThreadRun& operator=(const ThreadRun&) = delete;

 private:
  std::shared_ptr<Thread> thread_;
};

void set_exit_code(DWORD code) {
  // Does nothing on a thread without a ThreadRun, such as the main thread calling ExitThread.
  if (!t_current) return;
  auto lock = kernel_lock();
  t_current->exit_code = code;
}

std::shared_ptr<Thread> thread_of(HANDLE handle) {
  return handles::get<Thread>(handle);
}

}  // namespace

bool is_thread_handle(HANDLE handle) {
  return handle == GetCurrentThread() || thread_of(handle) != nullptr;
}

}  // namespace vwin::sync

extern "C" {

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId) {
  using namespace vwin::sync;
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // CREATE_SUSPENDED gives a starting suspend count of 1; every other flag bit is ignored.
  auto thread = std::make_shared<Thread>((dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0);
  try {
    std::thread([thread, lpStartAddress, lpParameter] {
      ThreadRun run(thread);
      set_exit_code(lpStartAddress(lpParameter));
    }).detach();
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    // Waits until the new thread stores its id, so a handle is returned and lpThreadId is filled
    // only after the id is nonzero.
    auto lock = kernel_lock();
    while (thread->id == 0) wait_for_change(lock, UINT64_MAX);
    if (lpThreadId) *lpThreadId = thread->id;
  }
  return vwin::handles::insert(thread);
}

void WINAPI ExitThread(DWORD dwExitCode) {
  vwin::sync::set_exit_code(dwExitCode);
  pthread_exit(nullptr);  // unwinds the thread's stack, running ThreadRun's end
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  // The pseudo handle stands for the calling thread, which is plainly still running, so its exit
  // code is always STILL_ACTIVE.
  if (hThread == GetCurrentThread()) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  const auto thread = vwin::sync::thread_of(hThread);
  if (!thread) return FALSE;
  auto lock = vwin::sync::kernel_lock();
  *lpExitCode = thread->exit_code;
  return TRUE;
}

DWORD WINAPI ResumeThread(HANDLE hThread) {
  // Resuming the pseudo handle reports a previous count of 0, because the caller is already
  // running.
  if (hThread == GetCurrentThread()) return 0;
  const auto thread = vwin::sync::thread_of(hThread);
  if (!thread) return static_cast<DWORD>(-1);
  auto lock = vwin::sync::kernel_lock();
  const DWORD previous = thread->suspend_count;
  // A count that is already 0 stays at 0, and a wake happens only on the step down to 0, which
  // releases ThreadRun's suspend loop. For example, a count of 2 returns 2 and becomes 1 with no
  // wake.
  if (previous > 0 && --thread->suspend_count == 0) vwin::sync::wake_waiters();
  return previous;
}

DWORD WINAPI GetThreadId(HANDLE Thread) {
  if (Thread == GetCurrentThread()) return GetCurrentThreadId();
  const auto thread = vwin::sync::thread_of(Thread);
  if (!thread) return 0;
  auto lock = vwin::sync::kernel_lock();
  return thread->id;
}

}  // extern "C"
