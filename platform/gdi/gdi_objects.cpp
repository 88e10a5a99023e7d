/*
 * Keeps every graphics object in one process-wide table under a mutex, keyed by handle value.
 * insert_object hands out the next value and records the handle and stock flag on the object.
 * lookup_object shares the stored pointer, and remove_object drops the table's reference.
 */
#include "gdi/gdi_objects.h"

#include <mutex>
#include <unordered_map>

#include "errhandlingapi.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// Handles are never reused, so a stale handle is refused rather than reaching a newer object.
constexpr std::uintptr_t kFirstHandle = 0x10000;
// Values step by 4 from 0x10000, so the second object gets 0x10004.
constexpr std::uintptr_t kHandleStep = 4;

struct ObjectTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
  std::uintptr_t next = kFirstHandle;
};

ObjectTable& table() {
  static ObjectTable* instance = new ObjectTable;  // outlives every static object that holds handles
  return *instance;
}

}  // namespace

HGDIOBJ insert_object(std::shared_ptr<GdiObject> object, bool stock) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t value = t.next;
  t.next += kHandleStep;
  object->handle_ = reinterpret_cast<HGDIOBJ>(value);
  object->stock_ = stock;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> lookup_object(HGDIOBJ handle) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

void remove_object(HGDIOBJ handle) {
  // Declared before the lock guard, so the last reference is dropped, and the object destroyed,
  // after the mutex is released.
  std::shared_ptr<GdiObject> removed;  // destroyed outside the lock
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return;
  removed = std::move(it->second);
  t.objects.erase(it);
}

void set_invalid_object_error() {
  SetLastError(ERROR_INVALID_HANDLE);
}

}  // namespace vwin::gdi
