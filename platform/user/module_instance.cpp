/*
 * Maps addresses to the load base of the image that contains them, through dladdr.
 */
#include "user/module_instance.h"

#include <dlfcn.h>
#include <sys/auxv.h>

namespace vwin::user {

HINSTANCE instance_of_address(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info)) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE program_instance() {
  // AT_ENTRY is the main executable's entry point, so its image is the program; the result is
  // computed once.
  static const HINSTANCE instance = instance_of_address(reinterpret_cast<const void*>(getauxval(AT_ENTRY)));
  return instance;
}

}  // namespace vwin::user
