// The component object model's task memory: blocks that one party allocates and another frees, such
// as the item lists the shell returns.
#pragma once

#include "windef.h"

extern "C" {
LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb);
LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
// Frees a block from CoTaskMemAlloc; nullptr is allowed.
void WINAPI CoTaskMemFree(LPVOID pv);
}
