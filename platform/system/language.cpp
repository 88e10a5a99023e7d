// Default languages and locales: the machine's configured language serves the system and the user.
#include "machine/machine.h"
#include "winnls_system.h"

namespace {

LANGID machine_language() {
  return vwin::machine().config().language;
}

}  // namespace

extern "C" {

LANGID WINAPI GetSystemDefaultLangID() {
  return machine_language();
}
LANGID WINAPI GetUserDefaultLangID() {
  return machine_language();
}
LCID WINAPI GetSystemDefaultLCID() {
  return MAKELCID(machine_language(), SORT_DEFAULT);
}
LCID WINAPI GetUserDefaultLCID() {
  return MAKELCID(machine_language(), SORT_DEFAULT);
}
LANGID WINAPI GetSystemDefaultUILanguage() {
  return machine_language();
}
LANGID WINAPI GetUserDefaultUILanguage() {
  return machine_language();
}

}  // extern "C"
