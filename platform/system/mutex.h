// Mutexes: owned by one thread at a time, recursively; a named mutex is shared by all processes of the
// machine. A mutex whose owning thread or process ends is abandoned: the next wait takes it and
// returns WAIT_ABANDONED.
#pragma once

namespace vwin::sync {

// Abandons the mutexes the calling thread owns (at the end of the thread).
void abandon_owned_mutexes();

}  // namespace vwin::sync
