// MessageBeep: there is no speaker; the beep is recorded in the run's event log with its sound.
#include <string>

#include "user/automation_hooks.h"
#include "winuser.h"

namespace {

std::string sound_name(UINT type) {
  switch (type) {
    case MB_ICONHAND:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "warning";
    case MB_ICONASTERISK:
      return "information";
    case 0xFFFFFFFF:
      return "simple";
    default:
      return "default";
  }
}

}  // namespace

extern "C" BOOL WINAPI MessageBeep(UINT uType) {
  vwin::user::log_event("beep: " + sound_name(uType));
  return TRUE;
}
