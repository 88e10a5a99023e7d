/*
 * Keeps a process-wide map from image base to the DllMain that a library hands over from its
 * static initialisers, so the loader can look it up once dlopen has returned. Registration and
 * removal both key on the image that contains the entry function's own address. Every access to
 * the map takes the same mutex.
 */
#include "loader/entry_points.h"

#include <map>
#include <mutex>

#include "loader/elf_library.h"

namespace vwin::loader {
namespace {

struct EntryPoints {
  std::mutex lock;
  std::map<const void*, VWIN_DLL_ENTRY_PROC> by_base;
};

EntryPoints& entry_points() {
  // A function-local static is built on its first call, so a library registering from its
  // constructors finds the map ready whatever the order of static initialisation.
  static EntryPoints points;
  return points;
}

const void* base_of_entry(VWIN_DLL_ENTRY_PROC entry) {
  return image_base_of(reinterpret_cast<const void*>(entry));
}

}  // namespace

VWIN_DLL_ENTRY_PROC registered_entry_point(const void* base) {
  EntryPoints& points = entry_points();
  std::lock_guard guard(points.lock);
  const auto it = points.by_base.find(base);
  return it == points.by_base.end() ? nullptr : it->second;
}

}  // namespace vwin::loader

// Called by the static initialiser of a library while dlopen runs its constructors.
extern "C" void vwin_register_dll_entry(VWIN_DLL_ENTRY_PROC entry) {
  using namespace vwin::loader;
  const void* base = base_of_entry(entry);
  // An entry whose address lies in no mapped image is ignored, as is a null entry.
  if (!entry || !base) return;
  EntryPoints& points = entry_points();
  std::lock_guard guard(points.lock);
  points.by_base[base] = entry;
}

// Called by the library's static destructors when it is unmapped.
extern "C" void vwin_unregister_dll_entry(VWIN_DLL_ENTRY_PROC entry) {
  using namespace vwin::loader;
  EntryPoints& points = entry_points();
  std::lock_guard guard(points.lock);
  const auto it = points.by_base.find(base_of_entry(entry));
  // Erases only when the stored function is this one, so a later registration for the same base is
  // kept.
  if (it != points.by_base.end() && it->second == entry) points.by_base.erase(it);
}
