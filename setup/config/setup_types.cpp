/*
 * Maps OS type codes to the suffixes of their INI section names, and classifies a port name by the
 * first marker substring it contains.
 */
#include "setup_types.h"

namespace {

// Indexed by OsType value, so the order must follow the enum's codes 0 through 7.
constexpr const char* kOsSuffixes[] = {".98", ".NT", ".2K", ".XP", ".2003", ".Vista", ".2008", ".Win7"};

}  // namespace

const char* OsSectionSuffix(OsType os) {
  // The range check keeps the array index in bounds.
  if (os < OsType98 || os > OsTypeWin7) return nullptr;
  return kOsSuffixes[os];
}

const char* OsMonitorSuffix(OsType os) {
  return OsSectionSuffix(os);
}

std::optional<PortKind> PortKindOfName(std::string_view portName) {
  // Matches substrings anywhere, so "USB_COM1" is USB and "MYCOM" is serial.
  if (portName.find("USB_") != std::string_view::npos) return PortKindUsb;
  if (portName.find("COM") != std::string_view::npos) return PortKindSerial;
  if (portName.find("LPT") != std::string_view::npos) return PortKindParallel;
  if (portName.find("NET") != std::string_view::npos) return PortKindNetwork;
  return std::nullopt;
}
