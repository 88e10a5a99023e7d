/*
 * Turns kernel object names into a process-wide lookup key and a file name, and keeps this
 * process's registry of live named objects. The registry holds weak pointers, so registering an
 * object never extends its life.
 */
#include "system/object_names.h"

#include <cctype>
#include <cstdio>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::sync {
namespace {

// Letters, digits, '-', '_' and '.' stay; every other UTF-8 byte becomes %XX.
std::string file_safe(std::string_view utf8) {
  std::string out;
  for (const unsigned char c : utf8) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      // Example: a space (0x20) becomes "%20". Four bytes hold the three characters and the
      // terminator.
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

bool starts_with(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<ObjectName> parse_object_name(std::u16string_view name) {
  if (name.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  std::string space = "local";
  if (starts_with(name, u"Global\\")) {
    space = "global";
    name.remove_prefix(7);
  } else if (starts_with(name, u"Local\\")) {
    name.remove_prefix(6);
  }
  if (name.find(u'\\') != std::u16string_view::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  const std::string utf8 = to_utf8(name);
  ObjectName parsed;
  // Putting the machine root first keeps objects of different machines apart in one process's map.
  parsed.key = to_utf16(machine().root().string()) + u"|" + to_utf16(space) + u"\\" + std::u16string(name);
  parsed.file_name = space + "-" + file_safe(utf8);
  return parsed;
}

std::shared_ptr<KernelObject> ObjectNamespace::find(const std::u16string& key) {
  const auto it = objects_.find(key);
  if (it == objects_.end()) return nullptr;
  auto object = it->second.lock();
  // A dead object's entry is erased on lookup, so its name can be registered again.
  if (!object) objects_.erase(it);
  return object;
}

void ObjectNamespace::add(const std::u16string& key, const std::shared_ptr<KernelObject>& object) {
  objects_[key] = object;
}

ObjectNamespace& object_namespace() {
  static ObjectNamespace names;
  return names;
}

}  // namespace vwin::sync
