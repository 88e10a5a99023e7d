// Threads made by CreateThread: a std::thread running the start routine, with a waitable handle that is
// signalled when the thread ends and keeps its exit code.
#pragma once

#include "base/base.h"
#include "windef.h"

namespace vwin::sync {

// Whether `handle` names a thread: the current thread's pseudo handle or a thread handle. Sets
// ERROR_INVALID_HANDLE when it does not.
bool is_thread_handle(HANDLE handle);

}  // namespace vwin::sync
