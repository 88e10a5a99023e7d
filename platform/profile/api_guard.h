// Keeps C++ exceptions (out of memory, mostly) from crossing the Win32-shaped surface.
#pragma once

#include <new>

#include "errhandlingapi.h"
#include "winerror.h"

namespace vwin::profile {

template <class Result, class Body>
Result guarded(Result on_failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_GEN_FAILURE);
  }
  return on_failure;
}

}  // namespace vwin::profile
