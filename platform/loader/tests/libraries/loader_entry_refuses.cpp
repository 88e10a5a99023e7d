// A library whose DllMain refuses the process attach.
#include "test_library.h"

namespace {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  loader_test_record_entry("refuses", instance, reason, reserved);
  return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}

}  // namespace

VWIN_DLL_ENTRY_POINT(DllMain)
