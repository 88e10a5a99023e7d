// The maker's INF files of a USB printer in the Windows "inf" folder, found by the printer's name.
#pragma once

#include <string>

#include "uninstall_ini.h"

// Whether the INF file names the key (the printer name in double quotes) with a non-empty value in one
// of the maker's manufacturer sections: MANUFACTURER and MANUFACTURER.NTamd64 when the list file names
// one, else "VELTRAN", "ORVA", "ORVA.NTamd64", "VELTRAN.NTamd64".
bool InfBelongsToMaker(const std::string& infPath, const std::string& key, const UninstallIni& ini);

// Deletes every "*.inf" of the Windows inf folder that belongs to the maker for this printer, with its
// ".PNF"; false when the Windows folder cannot be read.
bool RemoveMakerInfFiles(const std::string& printerName, const UninstallIni& ini);
