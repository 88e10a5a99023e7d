/*
 * Keeps compiled resource entries per module and looks them up by type, name and optional
 * language. Generated code calls register_module_resources, which files entry pointers under the
 * module containing the anchor address. Lookups take a module (null means the program), scan its
 * list in registration order and set a specific error when nothing matches. Types and names are
 * numeric ids or case-insensitive strings, with "#123" strings read as numbers. A static
 * initialiser here also gives GDI a finder for bitmap resources, and register_module_resources
 * returns its value.
 */
#include "user/resource_table.h"

#include <map>
#include <mutex>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "gdi/gdi.h"
#include "user/module_instance.h"
#include "winerror.h"
#include "winuser.h"

namespace vwin::user {
namespace {

struct Modules {
  std::mutex mutex;
  // Stores pointers into the registering caller's arrays, not copies.
  std::map<HINSTANCE, std::vector<const ResourceEntry*>> entries;
};

Modules& modules() {
  // Allocated and never deleted, so it is never destroyed and stays usable for unregistration at
  // any point.
  static auto* instance = new Modules;  // generated sources unregister during exit
  return *instance;
}

bool matches(WORD id, const char16_t* name, const ResourceId& wanted) {
  // A nonzero wanted id compares ids; otherwise names compare case-insensitively, and an entry
  // without a name never matches.
  if (wanted.id) return id == wanted.id;
  return name && iequals(name, wanted.name);
}

ResourceId from_name(std::u16string name) {
  ResourceId result;
  // "#101" gives id 101, and a lone "#" stays a name; std::stoul throws on "#abc", and the cast
  // keeps the low 16 bits, so "#70000" gives 4464.
  if (name.size() > 1 && name[0] == u'#') {
    result.id = static_cast<WORD>(std::stoul(to_utf8(name.substr(1))));
    return result;
  }
  result.name = std::move(name);
  return result;
}

// LoadImage without LR_LOADFROMFILE finds bitmap resources here.
const bool kBitmapFinderSet = [] {
  gdi::set_bitmap_resource_finder(
      [](HINSTANCE module, const gdi::ResourceName& name) -> std::optional<std::vector<BYTE>> {
        ResourceId id;
        if (name.id)
          id.id = *name.id;
        else
          id = from_name(name.name);
        // Type 2 is the standard bitmap resource type; the bytes are copied into a new vector.
        auto bytes = resource_bytes(module, 2, id);
        if (!bytes) return std::nullopt;
        return std::vector<BYTE>(bytes->begin(), bytes->end());
      });
  return true;
}();

}  // namespace

ResourceId resource_id_of(const WCHAR* value) {
  // Integer resources (high bits zero) use the low word as the id; strings go through from_name.
  if (IS_INTRESOURCE(value)) return ResourceId{static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)), {}};
  return from_name(std::u16string(wview(value)));
}

ResourceId resource_id_of(const char* value) {
  if (IS_INTRESOURCE(value)) return ResourceId{static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)), {}};
  return from_name(ansi_to_wide(value ? value : ""));
}

bool register_module_resources(const void* anchor, const ResourceEntry* entries, std::size_t count) {
  const HINSTANCE module = instance_of_address(anchor);
  std::lock_guard lock(modules().mutex);
  auto& list = modules().entries[module];
  // Registering a module twice appends duplicates, and lookups return the earlier ones first.
  for (std::size_t i = 0; i < count; ++i) list.push_back(&entries[i]);
  return kBitmapFinderSet;
}

void unregister_module_resources(const void* anchor) {
  const HINSTANCE module = instance_of_address(anchor);
  std::lock_guard lock(modules().mutex);
  // Drops every entry of that module at once.
  modules().entries.erase(module);
}

const ResourceEntry* find_resource_entry(HINSTANCE module, const ResourceId& type, const ResourceId& name,
                                         std::optional<WORD> language) {
  // A null module means the program's own instance.
  if (!module) module = program_instance();
  std::lock_guard lock(modules().mutex);
  auto it = modules().entries.find(module);
  // A module with no entries fails with ERROR_RESOURCE_DATA_NOT_FOUND.
  if (it == modules().entries.end() || it->second.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  bool type_found = false;
  const ResourceEntry* found = nullptr;
  for (const ResourceEntry* entry : it->second) {
    if (!matches(entry->type_id, entry->type, type)) continue;
    type_found = true;
    if (!matches(entry->name_id, entry->name, name)) continue;
    // Without a language the first type and name match returns at once; with one, an exact
    // language returns and otherwise the first match is remembered.
    if (!language || entry->language == *language) return entry;
    if (!found) found = entry;
  }
  // The error tells whether the type existed at all: type seen but name missing gives
  // name-not-found, otherwise type-not-found.
  if (!found) SetLastError(type_found ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

std::optional<std::span<const BYTE>> resource_bytes(HINSTANCE module, WORD type, const ResourceId& name) {
  // Only numeric types, in any language.
  const ResourceEntry* entry = find_resource_entry(module, ResourceId{type, {}}, name);
  if (!entry) return std::nullopt;
  return std::span<const BYTE>(entry->data, entry->size);
}

}  // namespace vwin::user
