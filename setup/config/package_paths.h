// Where the setup program finds its package: every file is named relative to the package directory,
// the folder that holds the running program.
#pragma once

#include <string>
#include <string_view>

#include "setup_types.h"

// Folder of the running program (GetModuleFileNameA), without a trailing backslash.
std::string PackageDirectory();
// The package directory joined with a relative path such as "DRVCONFIG\setup.ini".
std::string PackagePath(std::string_view relative);

// Whether a value read from the configuration may name a file of the package: a non-empty name with no
// folder part, no drive and not "." or "..". Values that fail are never turned into a path.
bool IsPlainFileName(std::string_view name);

// Whether the running Windows is 64-bit: the process runs under WOW64 (IsWow64Process looked up by
// name; false when it is missing or fails).
bool IsWindows64();

// "W64" on 64-bit Windows, "W32" otherwise: the package folder of driver and system files.
const char* DriverFilesFolder(bool windows64);

// Relative path of the series file of a series for the Windows width, for example
// "DRVCONFIG\setup_receipt_64.ini"; empty for SeriesNone. The file system matches it without regard to
// case, so "setup_Ticket.ini" on the medium is found too.
std::string SeriesFileRelativePath(SeriesIndex series, bool windows64);

// Relative path of the INF handed to the printer-class installer: in "W64\" or "W32\", the
// `Inffilename` value followed by 64 or 32 and ".inf", or "Setup.inf" when the value is "err" (the
// default). A value that is not a plain file name counts as "err".
std::string ClassInstallInfRelativePath(bool windows64);
