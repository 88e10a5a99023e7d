// The resources compiled into a module. The resource compiler (tools/rc) turns a resource script into a
// C++ source holding one ResourceEntry per resource, in the platform's binary layouts (DLGTEMPLATE(EX),
// packed DIB, icon directory and images, string blocks, DLGINIT data); linking that source into a program
// or library registers its entries for the module it ends up in, where FindResource finds them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "windef.h"

namespace vwin::user {

struct ResourceEntry {
  WORD type_id;          // 0 when the type is a name
  const char16_t* type;  // the type's name, or nullptr
  WORD name_id;          // 0 when the resource has a name
  const char16_t* name;  // the resource's name, or nullptr
  WORD language;
  const BYTE* data;
  std::size_t size;
};

// Registers the entries of the module whose image holds `anchor` (any object of that module).
bool register_module_resources(const void* anchor, const ResourceEntry* entries, std::size_t count);
void unregister_module_resources(const void* anchor);

// A resource type or name as the API takes it: MAKEINTRESOURCE(id) or a string ("#123" means id 123).
struct ResourceId {
  WORD id = 0;
  std::u16string name;
};
ResourceId resource_id_of(const WCHAR* value);
ResourceId resource_id_of(const char* value);

// The entry of a module (nullptr: the program) with the given type and name; nullptr with the last
// error set (ERROR_RESOURCE_DATA_NOT_FOUND, ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND).
const ResourceEntry* find_resource_entry(HINSTANCE module, const ResourceId& type, const ResourceId& name,
                                         std::optional<WORD> language = std::nullopt);
std::optional<std::span<const BYTE>> resource_bytes(HINSTANCE module, WORD type, const ResourceId& name);

}  // namespace vwin::user
