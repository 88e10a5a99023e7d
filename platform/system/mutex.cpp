/*
 * Implements Win32 mutexes as waitable kernel objects with an owning thread id and a recursion
 * count. Unnamed mutexes exist only in this process. Named ones are first looked up in the
 * process's object namespace and otherwise joined to a lock file through MutexFile, which carries
 * ownership and abandonment across processes. Each thread records the mutexes it owns in a
 * thread-local list, and that list's destructor abandons whatever is still owned when the thread
 * ends.
 */
#include "system/mutex.h"

#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "processthreadsapi.h"
#include "synchapi.h"
#include "system/mutex_file.h"
#include "system/object_names.h"
#include "system/waitable.h"
#include "winerror.h"

namespace vwin::sync {
namespace {

class Mutex;

// The mutexes a thread owns, abandoned when the thread ends without releasing them.
struct OwnedMutexes {
  // Weak pointers, so the list never keeps a mutex alive.
  std::vector<std::weak_ptr<Mutex>> mutexes;
  ~OwnedMutexes() { abandon_owned_mutexes(); }
};
thread_local OwnedMutexes t_owned;

class Mutex : public Waitable, public std::enable_shared_from_this<Mutex> {
 public:
  explicit Mutex(std::unique_ptr<MutexFile> file = nullptr) : file_(std::move(file)) {}

  // A repeat take by the owner only raises the count: after two takes recursion_ is 2, and two
  // releases are needed. A free named mutex must also win the lock file, which refuses while
  // another process owns it.
  Take try_take(DWORD thread) override {
    if (owner_ == thread) {
      ++recursion_;
      return Take::taken;
    }
    if (owner_ != 0) return Take::unavailable;
    // Abandonment is known locally when a thread of this process ended owning the mutex, or from
    // the file mark left by a process that died owning it.
    bool abandoned = abandoned_;
    if (file_) {
      const auto owned = file_->try_own();
      if (!owned) return Take::unavailable;
      abandoned = abandoned || *owned;
    }
    owner_ = thread;
    recursion_ = 1;
    abandoned_ = false;
    taken_abandoned_ = abandoned;
    // Recorded so that abandon_owned_mutexes finds it when this thread ends. weak_from_this
    // requires the mutex to be held by a shared_ptr, as every creator here does.
    t_owned.mutexes.push_back(weak_from_this());
    return abandoned ? Take::taken_abandoned : Take::taken;
  }

  // Undoes the last try_take, leaving an abandoned mutex abandoned.
  void untake(DWORD thread) override {
    if (owner_ != thread) return;
    // Passing taken_abandoned_ restores abandoned_ to its state before the take, so a wait that
    // backs out does not clear the abandonment for the next taker.
    if (recursion_ > 1)
      --recursion_;
    else
      give_up(taken_abandoned_);
  }
  // True for a named mutex: another process can free it through the lock file without any call
  // here that would wake waiters.
  bool signalled_elsewhere() const override { return file_ != nullptr; }

  // With the kernel lock held; false when `thread` does not own the mutex.
  bool release(DWORD thread) {
    if (owner_ != thread) return false;
    // Only the last of the nested releases gives the mutex up, and it clears the abandoned state.
    if (--recursion_ == 0) give_up(false);
    return true;
  }

  void abandon(DWORD thread) {
    if (owner_ == thread) give_up(true);
  }

 private:
  // Called on the owning thread.
  void give_up(bool abandoned) {
    // t_owned belongs to the calling thread, which is why give_up must run on the owner. Expired
    // entries compare unequal and are kept.
    std::erase_if(t_owned.mutexes, [this](const std::weak_ptr<Mutex>& weak) { return weak.lock().get() == this; });
    owner_ = 0;
    recursion_ = 0;
    abandoned_ = abandoned;
    // The mark is written as ownership ends, so a taker in any process sees the same abandoned
    // state.
    if (file_) file_->disown(abandoned);
    wake_waiters();
  }

  std::unique_ptr<MutexFile> file_;
  DWORD owner_ = 0;
  unsigned recursion_ = 0;
  bool abandoned_ = false;
  bool taken_abandoned_ = false;  // whether the current ownership began with WAIT_ABANDONED
};

// Initial ownership is taken under the kernel lock, as try_take expects, before the handle is
// published.
HANDLE insert_mutex(const std::shared_ptr<Mutex>& mutex, BOOL initial_owner) {
  if (initial_owner) {
    auto lock = kernel_lock();
    mutex->try_take(GetCurrentThreadId());
  }
  return handles::insert(mutex);
}

// The named mutex of this process, or a new one joined to the machine's lock file.
std::shared_ptr<Mutex> open_named(const ObjectName& name, bool create, bool& existed) {
  auto& names = object_namespace();
  // The namespace lock is held across find, join and add, so two threads creating the same name
  // end up with one Mutex.
  auto lock = names.lock();
  if (auto object = names.find(name.key)) {
    existed = true;
    auto mutex = std::dynamic_pointer_cast<Mutex>(object);
    if (!mutex) SetLastError(ERROR_INVALID_HANDLE);  // the name belongs to an object of another kind
    return mutex;
  }
  MutexFile::Join how;
  // The file name comes only from the parsed name, so every process on the machine that uses the
  // name meets at the same file.
  auto file = MutexFile::join(machine().state_dir() / "mutexes" / name.file_name, create, how);
  if (!file) return nullptr;
  existed = how == MutexFile::Join::opened;
  auto mutex = std::make_shared<Mutex>(std::move(file));
  names.add(name.key, mutex);
  return mutex;
}

HANDLE create_mutex(BOOL initial_owner, const WCHAR* name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return insert_mutex(std::make_shared<Mutex>(), initial_owner);
  }
  const auto parsed = parse_object_name(wview(name));
  if (!parsed) return nullptr;
  bool existed = false;
  const auto mutex = open_named(*parsed, true, existed);
  if (!mutex) return nullptr;
  // Only the creator takes initial ownership. Opening an existing mutex with bInitialOwner set
  // leaves it untaken.
  const HANDLE handle = insert_mutex(mutex, initial_owner && !existed);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE open_mutex(const WCHAR* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto parsed = parse_object_name(wview(name));
  if (!parsed) return nullptr;
  bool existed = false;
  const auto mutex = open_named(*parsed, false, existed);
  // With create false, a name that no process holds fails in MutexFile::join with
  // ERROR_FILE_NOT_FOUND.
  return mutex ? handles::insert(mutex) : nullptr;
}

}  // namespace

void abandon_owned_mutexes() {
  const DWORD thread = GetCurrentThreadId();
  auto lock = kernel_lock();
  // The list is moved out first because abandon calls give_up, which erases from t_owned.mutexes
  // and would disturb this loop.
  const auto owned = std::move(t_owned.mutexes);
  t_owned.mutexes.clear();
  for (const auto& weak : owned)
    if (auto mutex = weak.lock()) mutex->abandon(thread);
}

}  // namespace vwin::sync

extern "C" {

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  const vwin::WideArg name(lpName);
  return vwin::sync::create_mutex(bInitialOwner, name.get());
}

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  return vwin::sync::create_mutex(bInitialOwner, lpName);
}

HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
  const vwin::WideArg name(lpName);
  return vwin::sync::open_mutex(name.get());
}

HANDLE WINAPI OpenMutexW(DWORD, BOOL, LPCWSTR lpName) {
  return vwin::sync::open_mutex(lpName);
}

// Returns FALSE with ERROR_NOT_OWNER when the caller does not own the mutex, including when the
// mutex is free.
BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  const auto mutex = vwin::handles::get<vwin::sync::Mutex>(hMutex);
  if (!mutex) return FALSE;
  auto lock = vwin::sync::kernel_lock();
  if (mutex->release(GetCurrentThreadId())) return TRUE;
  SetLastError(ERROR_NOT_OWNER);
  return FALSE;
}

}  // extern "C"
