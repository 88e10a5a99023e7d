// Installing and removing a driver's files. AddPrinterDriver names each file by a bare name, found in
// the environment's driver folder (where setup programs copy them) or already in its version folder, or
// by a full path; the files are copied into the version folder and the driver is registered with their
// bare names. Removal can delete the files that no other driver of the environment uses.
#pragma once

#include "spooler/drivers.h"

namespace vwin::spooler {

// ERROR_INVALID_PARAMETER for a missing name or main file, ERROR_UNKNOWN_PRINT_MONITOR for an unknown
// language monitor, ERROR_FILE_NOT_FOUND for a file that is nowhere, or the error of a copy.
DWORD install_driver(const Environment& environment, DriverRecord driver);

// ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_PRINTER_DRIVER_IN_USE while a printer uses it (or, with
// DPD_DELETE_ALL_FILES, while another driver shares one of its files).
DWORD uninstall_driver(const Environment& environment, std::u16string_view name, DWORD delete_flags,
                       DWORD version_flag);

}  // namespace vwin::spooler
