// The Download page's three raw jobs: a file sent to the printer unchanged ("FIRMWARE"), the listed logos
// defined in the printer's non-volatile logo memory ("LOGO"), and that memory cleared ("SELFTEST").
//
// Every check runs before the job starts and every file is read before the first byte is written, so a
// file that is missing, unreadable or not a usable picture leaves the printer untouched. A write the
// spooler refuses abandons the job: a printer never receives part of a firmware file or of a logo set.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "printing/raw_job.h"
#include "windef.h"

// The logo memory one download may fill, summed over the sizes of the logos' files: 96 KiB.
inline constexpr DWORD kLogoDownloadLimit = 98304;
// Rows of the Download page's logo list.
inline constexpr std::size_t kMaxLogos = 9;

// How a download ended. The page shows the message named beside each refusal; a spooler failure is
// reported by the return value only.
enum class DownloadResult {
  sent,
  spoolerFailed,    // the job did not start, or the spooler refused a write or its end
  fileNotOpened,    // MB_DOWNLOAD_ERROR1: a file (the firmware, a logo's picture) could not be opened
  fileNotRead,      // MB_DOWNLOAD_ERROR2: a read failed or was short, or a logo file is not a usable picture
  fileSizeUnknown,  // MB_DOWNLOAD_ERROR8
  noMemory,         // MB_DOWNLOAD_ERROR9: no buffer for the file (or larger than one job can carry)
  seekFailed,       // MB_DOWNLOAD_ERROR10
  noLogos,          // MB_DOWNLOAD_ERROR5
  logoSizeUnknown,  // MB_DOWNLOAD_ERROR6: neither a logo's preview file nor its picture can be sized
  logosTooLarge,    // MB_DOWNLOAD_ERROR7: the logos' files add up to kLogoDownloadLimit bytes or more
};

// The logo format of a download: monochrome logos (the page's Transformation) or 16-level gray logos.
enum class LogoKind { monochrome, gray };

// Reads the whole file (opened without sharing) and sends it as the one block of the job "FIRMWARE", with
// nothing before or after it. A spooler that takes part of the block is given the rest until it has all.
DownloadResult SendFileToPrinter(HANDLE printer, const WCHAR* path, const SpoolerCalls& spooler = SystemSpooler());

// Defines the logos of `sources` (the list's picture paths, in list order, 1 to kMaxLogos) in one job
// "LOGO": 1B 63 3B 01, 1C 71 n (monochrome) or 1C 72 n (gray), each logo's header and data, 0A, 1B 63 3B 00.
// A monochrome logo is the picture itself when it is a 1-bit bitmap, else its monochrome preview file; a
// gray logo is its gray preview file. Preview files are named after their picture (LogoPreviewPath).
DownloadResult DownloadLogos(HANDLE printer, std::span<const std::u16string> sources, LogoKind kind,
                             const SpoolerCalls& spooler = SystemSpooler());

// A path in the system's ANSI code page, as the logo conversions take it; nullopt for an empty path or one
// the code page cannot represent.
std::optional<std::string> AnsiPath(std::u16string_view path);

// Clears the logo memory: the job "SELFTEST" holding 1B 63 3B 01, 1C 71 00 00 0A, 1B 63 3B 00.
bool ClearPrinterLogos(HANDLE printer, const SpoolerCalls& spooler = SystemSpooler());
