// A library without an entry point and with one export.
#include "test_library.h"

LOADER_TEST_EXPORT int loader_plain_answer() {
  return 42;
}
