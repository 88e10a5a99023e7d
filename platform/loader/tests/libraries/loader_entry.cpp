// A library whose DllMain reports every call and agrees to be loaded.
#include "test_library.h"

namespace {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  loader_test_record_entry("entry", instance, reason, reserved);
  return TRUE;
}

}  // namespace

VWIN_DLL_ENTRY_POINT(DllMain)

LOADER_TEST_EXPORT int loader_entry_answer() {
  return 7;
}
