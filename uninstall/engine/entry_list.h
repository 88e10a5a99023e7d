// The removable entries: the maker's printers (by their driver's name), then its port monitors, then its
// print processors, as the main dialog lists them.
#pragma once

#include <string>
#include <vector>

#include "uninstall_ini.h"

// Printer names of all local queues, in enumeration order (level 5).
std::vector<std::string> LocalPrinterNames();
// Names of the installed port monitors (level 1).
std::vector<std::string> InstalledMonitorNames();
// Whether the printer's driver name contains one of the maker's printer names; a printer that cannot
// be opened with full access or read is not the maker's.
bool IsMakerPrinter(const std::string& printerName, const UninstallIni& ini);
// The environment processors are listed in: none (the native one) on a 64-bit host, else "Windows NT x86".
const char* ProcessorEnvironment(bool host64);

std::vector<std::string> ListRemovableEntries(const UninstallIni& ini, bool host64);
