// The lock that serialises spooler operations across the processes of the machine: an exclusive flock
// on state/spooler/lock, taken once per process however many nested scopes ask for it.
#pragma once

#include "windef.h"

namespace vwin::spooler {

class SpoolerLock {
 public:
  SpoolerLock();
  ~SpoolerLock();
  SpoolerLock(const SpoolerLock&) = delete;
  SpoolerLock& operator=(const SpoolerLock&) = delete;

  // ERROR_SUCCESS when the lock is held; otherwise the error of the state folder.
  DWORD error() const { return error_; }

 private:
  DWORD error_ = 0;
};

}  // namespace vwin::spooler
