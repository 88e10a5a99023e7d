// The Download page's rules apart from its dialog: the type chosen for all logos, each logo's settings
// (kept by list position and moved with the rows), the preview files each type writes for a picture, and
// the file types Browse offers in each language. Pictures are named by their full paths as the list shows
// them; the conversions get them in the system's ANSI code page.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "imaging/logo_preview.h"
#include "printing/download_jobs.h"

// The type of all listed logos: shown and sent as they are, as monochrome logos, or as gray logos.
enum LogoMode : int { kLogoOriginal = 0, kLogoTransformation = 1, kLogoGray = 2 };

// A logo's halftone method (HalftoneMethod), contrast and brightness (-100..100).
struct LogoSettings {
  int method = kHalftoneNone;
  int contrast = 0;
  int brightness = 0;
  bool operator==(const LogoSettings&) const = default;
};
using LogoSettingsList = std::array<LogoSettings, kMaxLogos>;

// What the page keeps while the plug-in is loaded: the type (set back to Original each time the page is
// created) and one settings record per list position.
struct DownloadProcessState {
  LogoMode mode = kLogoOriginal;
  LogoSettingsList logos{};
};
DownloadProcessState& DownloadState();

// The record a new row gets in a mode: Dither M3 for Transformation, None otherwise; 0 and 0.
LogoSettings NewLogoSettings(LogoMode mode);

// After row `removed` of `rowsBefore` rows is deleted: the records behind it move one place forward and the
// one after the new last row is zeroed.
void RemoveLogoSettings(LogoSettingsList& logos, std::size_t removed, std::size_t rowsBefore);

// Writes the preview a new row gets in `mode` (Transformation: monochrome, Dither M3, for 24- and 8-bit
// pictures; Gray: gray for 24-, 8- and 1-bit pictures; Original: monochrome with None for 24- and 8-bit
// bitmaps). False when the mode refuses the picture (Transformation and Gray take "BM" bitmaps only, Gray
// only of those depths); a failed conversion does not refuse it.
bool WritePreviewForNewRow(std::u16string_view source, LogoMode mode);

// What the preview box shows for the selected row, and which of the row's controls are usable.
struct RowPreview {
  enum class Controls { unchanged, none, adjustOnly, all };
  Controls controls = Controls::unchanged;
  std::u16string shown;  // the picture to show stretched; empty shows nothing
};
// Writes the row's preview for `mode` with its settings (Original writes nothing) and says what to show.
RowPreview PreviewRow(std::u16string_view source, LogoMode mode, const LogoSettings& settings);

// A change to Transformation or Gray: every row's preview written anew with contrast and brightness 0 and
// its record reset (Dither M3 or None). A picture that cannot be read, or is no "BM" bitmap (Gray: or of
// another depth), stops at that row, as the list's later rows then keep their records.
void ResetPreviews(std::span<const std::u16string> sources, LogoMode mode, LogoSettingsList& logos);

// Before Download all: every row's preview written from its record, so that what is sent is what the
// settings say even for rows the person did not select since the type changed.
void WriteDownloadPreviews(std::span<const std::u16string> sources, LogoMode mode, const LogoSettingsList& logos);

// The preview file beside a picture (its path as the list shows it, last four characters replaced by
// "Temp.bmp"); empty when there is none to name.
std::u16string PreviewPathOf(std::u16string_view source);
// Deletes a row's preview file; the picture stays.
void DeletePreviewFile(std::u16string_view source);

// The file types of Browse for the current language file, as a filter list (description and pattern
// pairs, each ending in a zero, the list in a second zero).
std::u16string FirmwareFilter(std::u16string_view languageFile);
