// The process's table of kernel object handles. Each module defines its own object kinds (files,
// find searches, mutexes, threads, tokens, ...) by deriving from KernelObject; CloseHandle releases
// any of them. Objects are reference counted, so a handle closed on one thread while another uses
// the object stays valid until that use ends.
#pragma once

#include <memory>

#include "windef.h"

namespace vwin {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

namespace handles {

HANDLE insert(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> lookup(HANDLE handle);
// Removes the handle; false (ERROR_INVALID_HANDLE set) when it is not in the table.
bool close(HANDLE handle);
void set_invalid_handle_error();

// The object behind `handle` when it is of kind T; nullptr (ERROR_INVALID_HANDLE set) otherwise.
template <typename T>
std::shared_ptr<T> get(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(lookup(handle));
  if (!object) set_invalid_handle_error();
  return object;
}

}  // namespace handles
}  // namespace vwin
