// Task memory: blocks from the C heap, so that any module of the process can free what another
// allocated.
#include <cstdlib>

#include "combaseapi.h"

extern "C" {

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) {
  return std::malloc(cb ? cb : 1);
}

LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
  return std::realloc(pv, cb ? cb : 1);
}

void WINAPI CoTaskMemFree(LPVOID pv) {
  std::free(pv);
}

}  // extern "C"
