/*
 * Keeps one process-wide table that maps handle values to shared kernel objects under a mutex.
 * insert hands out increasing values, lookup gives a shared owner, and close removes the entry;
 * CloseHandle is the exported way to close one.
 */
#include "base/handles.h"

#include <mutex>
#include <unordered_map>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "winerror.h"

namespace vwin::handles {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Values only grow, so a closed handle's value is not handed out again.
  std::uintptr_t next = 0x100;  // multiples of 4, as the platform hands them out
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

void set_invalid_handle_error() {
  SetLastError(ERROR_INVALID_HANDLE);
}

HANDLE insert(std::shared_ptr<KernelObject> object) {
  auto& t = table();
  std::lock_guard guard(t.lock);
  const std::uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> lookup(HANDLE handle) {
  auto& t = table();
  std::lock_guard guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  // The returned pointer keeps the object alive even if the handle is closed meanwhile.
  return it == t.objects.end() ? nullptr : it->second;
}

bool close(HANDLE handle) {
  std::shared_ptr<KernelObject> released;  // destroyed outside the lock
  {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // The object's destructor then runs after the guard is released, so it cannot wait on this
    // non-recursive mutex if it touches the table.
    released = std::move(it->second);
    t.objects.erase(it);
  }
  return true;
}

}  // namespace vwin::handles

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
  return vwin::handles::close(hObject) ? TRUE : FALSE;
}
