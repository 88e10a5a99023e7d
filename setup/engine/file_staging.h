// Driver file staging: the one routine that puts a file where the spooler reads it, from the package
// (W32\ or W64\) or, for the shared Unidrv files, from Windows itself (installation cabinets up to
// Server 2003, the driver store from Vista on).
#pragma once

#include <string>

enum class CopyTarget {
  DriverDir,           // the printer driver directory of the local environment
  DriverVersionDir,    // the same followed by \3
  ProcessorDir,        // the print processor directory
  SystemDir,           // the system directory; redirection off on 64-bit Windows
  SystemDirIfMissing,  // the system directory, only when the file is not there yet
  WbemDirIfMissing,    // the system directory (OsType 5-7) or its wbem folder, only when absent
  LogDir,              // ORVADriverlog in the root of the system drive
};

// Results of CopyPackageFile.
inline constexpr int kCopyFailed = 0;
inline constexpr int kCopied = 1;
inline constexpr int kCopyAccessDenied = 5;
inline constexpr int kCopyInUse = 32;

// Copies one file (a bare name up to 200 characters, upper-cased in place) to the target. With
// `rename` the destination name gets a leading "n". Failure texts are appended to `message`; the codes
// 32 and 5 come without text.
int CopyPackageFile(std::string& name, CopyTarget target, int osType, bool rename, std::string& message);

// Extracts the shared Unidrv files of every cabinet in the driver cache into the temporary folder,
// later cabinets overriding earlier ones; false when there is no cabinet or the last one fails.
bool ExtractCabinetUnidrvFiles();

// Whether the upper-cased name is one of the shared Unidrv files.
bool IsSharedUnidrvFile(const std::string& upperName);

// The shared files the driver depends on (TTFSUB.GPD, STDNAMES.GPD, UNIRES.DLL) to the driver folder,
// when OsType is 2 or more and the driver uses them; their failures do not stop the installation.
void CopySharedDriverFiles(int osType, bool usesSharedUnidrvFiles);

// Makes the next shared-file copy extract the cabinets again (a new process starts with this state).
void ResetCabinetExtraction();
