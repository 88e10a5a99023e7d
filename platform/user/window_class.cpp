/*
 * Keeps one process-wide table of window classes, read and changed under the user mutex. The table
 * holds classes registered by programs, the system classes added through register_system_class,
 * and a name-to-atom map that hands out atoms from 0xC000 upward. System classes are registered
 * lazily, by ensure_system_classes, on the first lookup or registration. A lookup by name or atom
 * searches the given module's local classes first, then global program classes, then system
 * classes, so a program class can hide a system class of the same name. Classes are held by shared
 * pointer, so a class removed by unregister_class stays alive for anyone still holding its
 * pointer.
 */
#include "user/window_class.h"

#include <map>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/module_instance.h"
#include "user/system_classes.h"
#include "user/user_lock.h"
#include "winerror.h"

namespace vwin::user {
namespace {

struct ClassTable {
  std::vector<ClassPtr> classes;  // registered by programs, newest first
  std::vector<ClassPtr> system;
  // Each name gets one atom, and it is kept after its class is unregistered because nothing in
  // this file removes entries.
  std::map<std::u16string, ATOM, ILess> atoms;
  // The next atom to hand out; it goes up by one only when a name not seen before is added.
  ATOM next_atom = 0xC000;
  // Set before register_builtin_classes runs, so a re-entrant call of ensure_system_classes during
  // it returns at once instead of registering twice.
  bool system_ready = false;
};

ClassTable& table() {
  static ClassTable instance;
  return instance;
}

// An atom in the request wins. When name.atom is nonzero the string is ignored and only atoms are
// compared; otherwise names are compared with iequals. For example, ClassName{0xC001, ...} matches
// only a class whose atom is 0xC001.
bool matches(const WindowClass& window_class, const ClassName& name) {
  return name.atom ? window_class.atom == name.atom : iequals(window_class.name, name.name);
}

void ensure_system_classes() {
  auto& t = table();
  if (t.system_ready) return;
  t.system_ready = true;
  register_builtin_classes();
}

// Local classes are program classes without CS_GLOBALCLASS that belong to exactly this instance;
// the first match in newest-first order wins.
ClassPtr find_local(const ClassName& name, HINSTANCE instance) {
  for (const auto& window_class : table().classes)
    if (!(window_class->style & CS_GLOBALCLASS) && window_class->instance == instance && matches(*window_class, name))
      return window_class;
  return nullptr;
}

// A global program class matches from any module, so the instance is not compared.
ClassPtr find_global(const ClassName& name) {
  for (const auto& window_class : table().classes)
    if ((window_class->style & CS_GLOBALCLASS) && matches(*window_class, name)) return window_class;
  return nullptr;
}

}  // namespace

// An IS_INTRESOURCE pointer (a MAKEINTATOM value) is carried as the atom with an empty name; any
// other pointer is read as a UTF-16 string and copied into name.
ClassName class_name_of(const WCHAR* name) {
  ClassName result;
  if (IS_INTRESOURCE(name))
    result.atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  else
    result.name = std::u16string(wview(name));
  return result;
}

// The name is added with next_atom only when it is absent, since emplace leaves an existing entry
// untouched. For example, the first two new names get 0xC000 and 0xC001, and asking again for the
// first returns 0xC000.
ATOM class_atom(const std::u16string& name) {
  UserLock lock(user_mutex());
  auto& t = table();
  auto [it, added] = t.atoms.emplace(name, t.next_atom);
  if (added) ++t.next_atom;
  return it->second;
}

ClassPtr find_class(const ClassName& name, HINSTANCE instance) {
  UserLock lock(user_mutex());
  ensure_system_classes();
  // A null instance stands for the program's module, the same default register_class uses.
  const HINSTANCE module = instance ? instance : program_instance();
  if (auto local = find_local(name, module)) return local;
  if (auto global = find_global(name)) return global;
  // System classes are searched last, in the order they were added.
  for (const auto& window_class : table().system)
    if (matches(*window_class, name)) return window_class;
  return nullptr;
}

ClassPtr find_class(const char16_t* name, HINSTANCE instance) {
  return find_class(class_name_of(name), instance);
}

ATOM register_class(WindowClass window_class) {
  UserLock lock(user_mutex());
  ensure_system_classes();
  // A class given no instance is filed under the program's module, which is where find_class looks
  // when it is given a null instance.
  if (!window_class.instance) window_class.instance = program_instance();
  // The duplicate check goes by name only (atom 0), because the new class has no atom yet.
  const ClassName name{0, window_class.name};
  const bool global = window_class.style & CS_GLOBALCLASS;
  // A global class clashes only with another global class, and a local class only with a local
  // class of the same module. A local and a global class may therefore share a name, and
  // find_class then prefers the local one.
  if ((global ? find_global(name) : find_local(name, window_class.instance)) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // The atom comes from the shared name table, so registering a name again after unregistering it
  // gives the same atom.
  window_class.atom = class_atom(window_class.name);
  // The class's extra bytes start zeroed, sized by class_extra.
  window_class.class_bytes.assign(static_cast<std::size_t>(window_class.class_extra), 0);
  auto added = std::make_shared<WindowClass>(std::move(window_class));
  // Inserted at the front so the linear searches find the newest registration first.
  table().classes.insert(table().classes.begin(), added);
  return added->atom;
}

bool unregister_class(const ClassName& name, HINSTANCE instance) {
  UserLock lock(user_mutex());
  const HINSTANCE module = instance ? instance : program_instance();
  auto& classes = table().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    // Skips classes whose name does not match and local classes of other modules; a matching
    // global class is removed whatever instance is given.
    if (!matches(**it, name) || ((*it)->instance != module && !((*it)->style & CS_GLOBALCLASS))) continue;
    // A class with live windows (window_count above zero) stays registered.
    if ((*it)->window_count > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    // Erasing drops only the table's shared pointer, so holders of the ClassPtr keep the object;
    // returning at once avoids touching the invalidated iterator.
    classes.erase(it);
    return true;
  }
  // Only program classes are searched, so asking for a system class name ends here unless a
  // program class of that name exists.
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

void register_system_class(const SystemClass& system_class) {
  UserLock lock(user_mutex());
  auto window_class = std::make_shared<WindowClass>();
  window_class->name = system_class.name;
  // A nonzero fixed_atom keeps the class's predefined atom; otherwise the name goes into the
  // shared atom table like a program class name.
  window_class->atom = system_class.fixed_atom ? system_class.fixed_atom : class_atom(window_class->name);
  // System classes are always global.
  window_class->style = system_class.style | CS_GLOBALCLASS;
  window_class->proc = system_class.proc;
  // Marks the procedure as taking UTF-16 messages.
  window_class->proc_unicode = true;
  window_class->window_extra = system_class.window_extra;
  window_class->cursor = system_class.cursor ? LoadCursorA(nullptr, system_class.cursor) : nullptr;
  // The background index (system colour + 1, or 0) is stored as the brush handle value itself,
  // widened through unsigned; 0 leaves the class with no background.
  window_class->background =
      reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(static_cast<unsigned>(system_class.background)));
  window_class->system = true;
  // Appended, so system classes are matched in registration order; no duplicate check is made
  // here.
  table().system.push_back(std::move(window_class));
}

}  // namespace vwin::user
