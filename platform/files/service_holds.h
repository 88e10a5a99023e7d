// Files that a running service keeps open, as the spooler keeps its port monitor and print processor
// DLLs loaded while it runs. A hold acts as an open of the file for reading and executing with the
// given share mode, seen by every process of the machine, until the service releases its holds; so a
// copy over a held DLL fails with ERROR_SHARING_VIOLATION wherever it is made. Holds outlive the
// process that made them (the service's state is the machine's, not a process's): they are kept in
// the machine's state folder, one file per service.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "files/access_rights.h"
#include "windef.h"

namespace vwin::files {

// Holds the file at `host` for the service. False (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND, or
// the error of the state folder) when the file is missing or the hold cannot be recorded.
bool hold_for_service(std::u16string_view service, const std::filesystem::path& host, DWORD share);
// Releases every hold of the service (the service stopped).
void release_service_holds(std::u16string_view service);
// Whether an open of the file `st` describes, with `mode`, can exist beside the services' holds.
bool service_holds_allow(const struct stat& st, const OpenMode& mode);

}  // namespace vwin::files
