// Names of kernel objects (mutexes, events). Names are case-sensitive; "Local\" names the default
// namespace, "Global\" the machine-wide one, which on this layer are kept apart but behave alike.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/base.h"
#include "windef.h"

namespace vwin::sync {

struct ObjectName {
  std::u16string key;     // unique in this process and machine
  std::string file_name;  // safe file name for the machine's state folder
};

// nullopt with the last error set for a name the platform refuses (ERROR_PATH_NOT_FOUND for a
// namespace that does not exist, ERROR_FILENAME_EXCED_RANGE past MAX_PATH characters).
std::optional<ObjectName> parse_object_name(std::u16string_view name);

// The named objects alive in this process.
class ObjectNamespace {
 public:
  std::unique_lock<std::mutex> lock() { return std::unique_lock(lock_); }
  // With the lock held: the live object of the name, or nullptr.
  std::shared_ptr<KernelObject> find(const std::u16string& key);
  void add(const std::u16string& key, const std::shared_ptr<KernelObject>& object);

 private:
  std::mutex lock_;
  std::map<std::u16string, std::weak_ptr<KernelObject>> objects_;
};

ObjectNamespace& object_namespace();

}  // namespace vwin::sync
