// Default values of the private settings record.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/private_settings.h"
#include "sysinfoapi.h"

namespace {

// Appended to the drive root taken from the system directory. For example, a system directory of
// "C:\Windows\system32" gives "C:\ORVADriverlog\ThermalWvx3364".
constexpr std::u16string_view kLogFolderBelowRoot = u"ORVADriverlog\\ThermalWvx3364";
constexpr std::size_t kDriveRootLength = 3;  // "C:\"

// Barcode font i (0 ... 7) defaults to these types; type 2 (EAN8) is not among them.
constexpr std::array<BYTE, kBarcode1DCount> kDefault1DTypes = {0, 1, 3, 4, 5, 6, 7, 8};

// Each 1D barcode font gets the same dimensions and GS1 settings; only the type differs from font
// to font.
Barcode1DSettings Default1DSettings(BYTE type) {
  Barcode1DSettings entry{};
  entry.type = type;
  entry.elementWidth = 3;
  entry.elementHeight = 163;
  entry.charWidth = 24;
  entry.totalHeight = 163;
  entry.gs1ElementWidth = 2;
  entry.gs1RowHeight = 100;
  entry.gs1TwoDRowHeight = 2;
  entry.gs1SeparatorHeight = 1;
  entry.gs1Hri = 1;
  entry.gs1Expanded = 1;
  return entry;
}

// Every 2D barcode entry gets this same value, with PDF, GS1 and QR settings all filled in.
Barcode2DSettings Default2DSettings() {
  Barcode2DSettings entry{};
  entry.pdfElementWidth = 3;
  entry.pdfElementHeight = 3;
  entry.pdfColumns = 3;
  entry.pdfRows = 3;
  entry.pdfErrorLevel = 5;
  entry.gs1ElementWidth = 2;
  entry.gs1RowHeight = 100;
  entry.gs1TwoDRowHeight = 2;
  entry.gs1SeparatorHeight = 2;
  entry.gs1Segments = 4;
  entry.gs1Hri = 1;
  entry.gs1Expanded = 1;
  entry.qrElementWidth = 3;
  entry.qrModel = 1;
  entry.qrErrorLevel = 1;
  return entry;
}

// The system directory as GetSystemDirectoryW reports it; empty when the call fails or the name does not
// fit the buffer.
std::u16string SystemDirectory() {
  WCHAR buffer[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::u16string(buffer, length);
}

}  // namespace

// The first three characters of the system directory are taken as the drive root, and the fixed
// folder is appended to them. The result is cut to fit the buffer.
void FillDefaultLogFolder(std::u16string_view systemDirectory, WCHAR (&logFolder)[kLogFolderCapacity]) {
  // The whole buffer is cleared first, so no earlier content survives and the text is always
  // terminated, even after the early return below.
  std::fill(std::begin(logFolder), std::end(logFolder), u'\0');
  // A failed SystemDirectory call gives an empty view, and that leaves the log folder empty.
  if (systemDirectory.size() < kDriveRootLength) return;
  std::u16string folder(systemDirectory.substr(0, kDriveRootLength));
  folder.append(kLogFolderBelowRoot);
  // At most kLogFolderCapacity - 1 characters are copied, so the last element keeps its zero from
  // the fill even when the path is cut.
  std::copy_n(folder.begin(), std::min(folder.size(), kLogFolderCapacity - 1), logFolder);
}

// Everything except the header is reset to zero, and then only the fields below are set.
// ConvertPrivateSettings relies on this to give an output record its defaults before copying in
// the fields it takes from the input.
void FillBodyDefaults(PrivateSettings& record) {
  // The header is saved first because the memset below clears the whole record, header included.
  const OEM_DMEXTRAHEADER header = record.dmExtra;
  std::memset(&record, 0, sizeof record);
  record.dmExtra = header;

  record.startDocDrawer = 12;
  record.endDocFeedToCut = 1;
  record.endDocCutMode = 1;
  // kDefault1DTypes is read in step with the font index: font 2 gets type 3 and font 7 gets type
  // 8.
  for (std::size_t i = 0; i < kBarcode1DCount; ++i) record.barcode1D[i] = Default1DSettings(kDefault1DTypes[i]);
  for (auto& entry : record.barcode2D) entry = Default2DSettings();
  record.watermarkFontSize = 50;
  record.watermarkAngle = 45;
  record.watermarkPosition = 4;
  record.watermarkSize = 100;
  record.watermarkBrightness = 50;
  record.zoomScale = 100;
  FillDefaultLogFolder(SystemDirectory(), record.logFolder);
}

// The header is written first, and FillBodyDefaults keeps it while resetting the rest of the
// record.
void FillDefaults(PrivateSettings& record) {
  record.dmExtra = {kPrivateSettingsSize, kPrivateSettingsSignature, kPrivateSettingsVersion};
  FillBodyDefaults(record);
}
