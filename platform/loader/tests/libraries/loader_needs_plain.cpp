// A library linked against loader_plain without a path to find it, so its dependency is missing.
#include "test_library.h"

extern "C" int loader_plain_answer();

LOADER_TEST_EXPORT int loader_needs_plain_answer() {
  return loader_plain_answer() + 1;
}
