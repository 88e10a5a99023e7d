// The small codes the setup program's configuration is indexed by: the Windows family (OsType), the
// printer series (SeriesIndex) and the kind of the chosen port (PortKind).
#pragma once

#include <optional>
#include <string_view>

// Windows family; selects the driver and monitor section suffixes and several install rules.
enum OsType : int {
  OsType98 = 0,     // Windows 98/Me (refused at start-up)
  OsTypeNT = 1,     // Windows NT 4.0 (refused at start-up)
  OsType2000 = 2,   // Windows 2000
  OsTypeXP = 3,     // XP, also 5.2 workstation on x64
  OsType2003 = 4,   // Server 2003
  OsTypeVista = 5,  // Vista
  OsType2008 = 6,   // Server 2008 and 2008 R2
  OsTypeWin7 = 7,   // 7, 8, 8.1, Server 2012 and later
};

// Suffix of the driver sections of a series file for the OS type (".2K", ".XP", ... ".Win7"; ".98",
// ".NT" for the refused families); nullptr for a code outside 0...7.
const char* OsSectionSuffix(OsType os);
// Suffix of the "COMMON-MONITOR" section of setup.ini for the OS type (the same suffixes).
const char* OsMonitorSuffix(OsType os);

// Printer series; -1 for a model entry that belongs to none.
enum SeriesIndex : int {
  SeriesNone = -1,
  SeriesReceipt = 0,
  SeriesTicket = 1,
  SeriesLabel = 2,
  SeriesEmbedded = 3,
};
inline constexpr int kSeriesCount = 4;

// Kind of the chosen port; driver name keys, dependent choices and printer-name suffixes follow it.
enum PortKind : int {
  PortKindSerial = 0,
  PortKindParallel = 1,
  PortKindUsb = 2,
  PortKindNetwork = 3,
};

// The kind a port name names: "USB_" (tested first), "COM", "LPT", "NET"; nullopt for any other name.
std::optional<PortKind> PortKindOfName(std::string_view portName);
