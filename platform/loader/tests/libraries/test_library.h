// Shared by the loader's test libraries: they export only what they mark, and report their entry
// point calls to the test program, which defines loader_test_record_entry.
#pragma once

#include "dllentry.h"

#define LOADER_TEST_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" void loader_test_record_entry(const char* library, HINSTANCE instance, DWORD reason, LPVOID reserved);
