// The printer's default settings record, as the printer driver host keeps it: a DEVMODEW followed by the
// driver's private part, stored as the binary value "Default DevMode" of the printer's registry key. The
// host reads and writes it through the two functions below; the A functions see it converted to a
// DEVMODEA.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "spooler/printers.h"
#include "windef.h"

namespace vwin::spooler {

// For the host. ERROR_INVALID_PRINTER_NAME for an unknown printer, ERROR_FILE_NOT_FOUND when none is
// stored, RPC_S_SERVER_UNAVAILABLE while the spooler is stopped.
DWORD get_default_devmode(std::u16string_view printer, std::vector<BYTE>& record);
// ERROR_INVALID_PARAMETER when the record's dmSize and dmDriverExtra do not add up to its length.
DWORD set_default_devmode(std::u16string_view printer, std::span<const BYTE> record);

// For the spooler's own functions, which hold the lock already.
std::vector<BYTE> stored_devmode(std::u16string_view printer);  // empty when none is stored
bool valid_wide_devmode(std::span<const BYTE> record);
// The length a record declares (dmSize + dmDriverExtra) at the given DEVMODE's address; 0 for null.
std::size_t wide_devmode_length(const void* devmode);
std::size_t ansi_devmode_length(const void* devmode);
std::vector<BYTE> devmode_to_ansi(std::span<const BYTE> wide);
std::vector<BYTE> devmode_to_wide(std::span<const BYTE> ansi);
void store_devmode(class RegistryBatch& batch, std::u16string_view printer, std::span<const BYTE> record);

}  // namespace vwin::spooler
