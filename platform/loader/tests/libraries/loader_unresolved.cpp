// A library that calls a function no image defines, so it cannot be loaded.
#include "test_library.h"

extern "C" int loader_test_function_nobody_defines();

LOADER_TEST_EXPORT int loader_unresolved_call() {
  return loader_test_function_nobody_defines();
}
