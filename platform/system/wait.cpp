// Waits, Sleep and the tick counts, on the machine clock.
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "system/waitable.h"
#include "winerror.h"

extern "C" {

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  // A single wait is a wait-any over one handle, so it returns WAIT_OBJECT_0, WAIT_ABANDONED_0 or
  // WAIT_TIMEOUT by the same rules.
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<vwin::sync::Waitable>> objects;
  for (DWORD i = 0; i < nCount; ++i) {
    auto object = vwin::handles::get<vwin::sync::Waitable>(lpHandles[i]);
    // One invalid handle fails the whole wait before any object is taken.
    if (!object) return WAIT_FAILED;
    objects.push_back(std::move(object));
  }
  return vwin::sync::wait(objects, bWaitAll != FALSE, dwMilliseconds);
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  vwin::clock::sleep_ms(dwMilliseconds);
  vwin::sync::wake_waiters();  // instant-mode waiters look at the clock again
}

DWORD WINAPI GetTickCount() {
  // The value is cut to 32 bits, so it wraps after about 49.7 days of machine time.
  return static_cast<DWORD>(vwin::clock::now_ms());
}

ULONGLONG WINAPI GetTickCount64() {
  return vwin::clock::now_ms();
}

}  // extern "C"
