// Open-key handles, the predefined keys, and the 32-bit view of HKLM\SOFTWARE.
#include <mutex>
#include <unordered_map>

#include "base/base.h"
#include "machine/machine.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

constexpr std::u16string_view kWow64Node = u"Wow6432Node";

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<ULONG_PTR, OpenKey> keys;
  // Handle values start at 0x1000 and grow by 4, so a closed value is not handed out again, and
  // looking it up fails.
  ULONG_PTR next = 0x1000;
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

ULONG_PTR value_of(HKEY key) {
  return reinterpret_cast<ULONG_PTR>(key);
}

}  // namespace

LONG split_subkey(std::u16string_view subkey, KeyPath& names) {
  names.clear();
  // An empty subkey gives an empty path, meaning the parent itself. "A\B\" gives {A, B}, while
  // "A\\B" and "\A" give ERROR_BAD_PATHNAME. On an error, names may already hold the names that
  // came before the bad one.
  if (subkey.empty()) return ERROR_SUCCESS;
  if (subkey.front() == u'\\') return ERROR_BAD_PATHNAME;
  if (subkey.back() == u'\\') subkey.remove_suffix(1);
  for (;;) {
    const std::size_t end = subkey.find(u'\\');
    const std::u16string_view name = subkey.substr(0, end);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (name.find_first_of(u"\r\n") != std::u16string_view::npos || name.size() > kMaxKeyNameLength)
      return ERROR_INVALID_PARAMETER;
    names.emplace_back(name);
    if (end == std::u16string_view::npos) return ERROR_SUCCESS;
    subkey.remove_prefix(end + 1);
  }
}

void apply_view(Location& location, bool wow32) {
  // "SOFTWARE\Foo" becomes "SOFTWARE\Wow6432Node\Foo"; names are matched without case. A path
  // already under Wow6432Node is left as it is, so applying the view twice changes nothing.
  if (!wow32 || location.hive != Hive::machine || !process_attached() || !machine().is_x64()) return;
  KeyPath& path = location.path;
  if (path.empty() || !iequals(path[0], u"SOFTWARE")) return;
  if (path.size() > 1 && iequals(path[1], kWow64Node)) return;
  path.insert(path.begin() + 1, std::u16string(kWow64Node));
}

bool is_predefined(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS;
}

namespace {
thread_local bool t_as_system = false;
}

// Keeps the flag it replaces, so nested scopes restore the outer state; the flag is per thread.
AsSystem::AsSystem() : previous_(t_as_system) {
  t_as_system = true;
}

AsSystem::~AsSystem() {
  t_as_system = previous_;
}

REGSAM hive_rights(Hive hive) {
  // The user hive always grants everything. HKLM is read-only only for an attached,
  // non-administrator caller outside AsSystem.
  if (hive == Hive::user || t_as_system || !process_attached() || machine().config().administrator)
    return KEY_ALL_ACCESS;
  return KEY_READ;
}

LONG lookup_handle(HKEY key, OpenKey& out) {
  // Predefined keys are resolved on every call, so their rights follow the current AsSystem state
  // and their view follows whether the process is WOW64.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
    const Hive hive = key == HKEY_LOCAL_MACHINE ? Hive::machine : Hive::user;
    out = {{hive, {}}, hive_rights(hive), is_wow64_process()};
    return ERROR_SUCCESS;
  }
  if (key == HKEY_CLASSES_ROOT) {  // the machine's classes; shared by both views
    out = {{Hive::machine, {u"SOFTWARE", u"Classes"}}, hive_rights(Hive::machine), false};
    return ERROR_SUCCESS;
  }
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.keys.find(value_of(key));
  if (it == t.keys.end()) return ERROR_INVALID_HANDLE;
  out = it->second;
  return ERROR_SUCCESS;
}

HKEY insert_handle(OpenKey key) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  const ULONG_PTR value = t.next;
  t.next += 4;
  t.keys.emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

LONG close_handle(HKEY key) {
  if (is_predefined(key)) return ERROR_SUCCESS;
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  return t.keys.erase(value_of(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

bool view_for(const OpenKey& parent, REGSAM sam) {
  // KEY_WOW64_64KEY wins when both flags are set; with neither, the child keeps its parent's view.
  if (sam & KEY_WOW64_64KEY) return false;
  if (sam & KEY_WOW64_32KEY) return true;
  return parent.wow32;
}

}  // namespace vwin::registry
