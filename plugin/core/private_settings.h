// The plug-in's private part of the printer settings record: a fixed 1980-byte little-endian layout that
// travels with every document's settings to the printing side of the driver. Offsets, widths and gap
// bytes are part of that format; every offset is checked below. The host owns every copy; the document
// pages edit it in place through OEMUIPSPARAM.pOEMDM.
#pragma once

#include <cstddef>
#include <string_view>

#include "printoem.h"
#include "windef.h"

// FillDefaults writes this value into dmExtra.dwSize, and the sizeof check below keeps the struct
// equal to it.
inline constexpr DWORD kPrivateSettingsSize = 1980;
// 'ORVA', first character in the most significant byte; also the plug-in's GetInfo signature.
inline constexpr DWORD kPrivateSettingsSignature = (DWORD{'O'} << 24) | (DWORD{'R'} << 16) | (DWORD{'V'} << 8) | 'A';
// The third header value, written into dmExtra.dwVersion by FillDefaults.
inline constexpr DWORD kPrivateSettingsVersion = 1;

// The byte capacity of each event block's command array; the block's separate length byte comes
// right after it.
inline constexpr std::size_t kCommandCapacity = 128;
// Eight 36-byte entries fill bytes 596 to 883.
inline constexpr std::size_t kBarcode1DCount = 8;
// Two 24-byte entries fill bytes 884 to 931.
inline constexpr std::size_t kBarcode2DCount = 2;
// Counted in WCHARs, so logFolder takes 512 bytes, 1464 to 1975.
inline constexpr std::size_t kLogFolderCapacity = 256;

#pragma pack(push, 1)

// One 36-byte entry. With packing at 1, only the gap members put elementHeight at 4, charWidth at
// 12 and gs1RowHeight at 24, so dropping a gap shifts every later field.
struct Barcode1DSettings {
  BYTE type;
  BYTE elementWidth;
  BYTE gap2[2];
  DWORD elementHeight;
  BYTE hriPosition;
  BYTE hriFont;
  BYTE gap10[2];
  DWORD charWidth;
  DWORD totalHeight;
  BYTE gs1ElementWidth;
  BYTE gap21[3];
  DWORD gs1RowHeight;
  DWORD gs1TwoDRowHeight;
  BYTE gs1SeparatorHeight;
  BYTE gs1Hri;
  BYTE gs1Expanded;
  BYTE gap35;
};

// A 24-byte entry where only gap7 pads, which puts gs1RowHeight at 8.
struct Barcode2DSettings {
  BYTE type;
  BYTE pdfElementWidth;
  BYTE pdfElementHeight;
  BYTE pdfColumns;
  BYTE pdfRows;
  BYTE pdfErrorLevel;
  BYTE gs1ElementWidth;
  BYTE gap7;
  DWORD gs1RowHeight;
  DWORD gs1TwoDRowHeight;
  BYTE gs1SeparatorHeight;
  BYTE gs1Segments;
  BYTE gs1Hri;
  BYTE gs1Expanded;
  BYTE qrElementWidth;
  BYTE qrLanguageMode;
  BYTE qrModel;
  BYTE qrErrorLevel;
};

// The four event blocks share their members but not their order, so each block is spelled out.
struct PrivateSettings {
  // The header's three DWORDs (size, signature, version) fill bytes 0 to 11.
  OEM_DMEXTRAHEADER dmExtra;
  // Bytes 12 to 15; the first event block begins at 16.
  LONG reservedValue;

  // The start-of-document block, bytes 16 to 160.
  BYTE startDocSendCommand;
  BYTE startDocFeedToCut;
  BYTE startDocCommand[kCommandCapacity];
  BYTE startDocCommandLength;
  BYTE startDocDrawer;
  BYTE startDocCutMode;
  BYTE startDocFeedMm;
  BYTE startDocHerald;
  // Pads so that startDocUseHerald begins at 152, since packing at 1 makes the compiler add no
  // padding itself.
  BYTE gap151;
  DWORD startDocUseHerald;
  BYTE startDocBuzzerVolume;
  BYTE startDocBuzzer;
  BYTE startDocLogo;
  BYTE startDocLogoAlign;
  BYTE startDocLogoAfterCut;

  // The start-of-page block, 161 to 307. Here BuzzerVolume comes before Herald (295, 296), and
  // three gap bytes put UseHerald at 300.
  BYTE startPageSendCommand;
  BYTE startPageFeedToCut;
  BYTE startPageCommand[kCommandCapacity];
  BYTE startPageCommandLength;
  BYTE startPageDrawer;
  BYTE startPageCutMode;
  BYTE startPageFeedMm;
  BYTE startPageBuzzerVolume;
  BYTE startPageHerald;
  BYTE gap297[3];
  DWORD startPageUseHerald;
  BYTE startPageBuzzer;
  BYTE startPageLogo;
  BYTE startPageLogoAlign;
  BYTE startPageLogoAfterCut;

  // The end-of-document block, 308 to 451: BuzzerVolume at 442, Herald at 443, and UseHerald at
  // 444 with no gap byte.
  BYTE endDocSendCommand;
  BYTE endDocFeedToCut;
  BYTE endDocCommand[kCommandCapacity];
  BYTE endDocCommandLength;
  BYTE endDocDrawer;
  BYTE endDocCutMode;
  BYTE endDocFeedMm;
  BYTE endDocBuzzerVolume;
  BYTE endDocHerald;
  DWORD endDocUseHerald;
  BYTE endDocBuzzer;
  BYTE endDocLogo;
  BYTE endDocLogoAlign;
  BYTE endDocLogoAfterCut;

  // The end-of-page block, 452 to 595, in the same member order and 144-byte length as the
  // end-of-document block.
  BYTE endPageSendCommand;
  BYTE endPageFeedToCut;
  BYTE endPageCommand[kCommandCapacity];
  BYTE endPageCommandLength;
  BYTE endPageDrawer;
  BYTE endPageCutMode;
  BYTE endPageFeedMm;
  BYTE endPageBuzzerVolume;
  BYTE endPageHerald;
  DWORD endPageUseHerald;
  BYTE endPageBuzzer;
  BYTE endPageLogo;
  BYTE endPageLogoAlign;
  BYTE endPageLogoAfterCut;

  // Starts at 596, straight after the last event block.
  Barcode1DSettings barcode1D[kBarcode1DCount];
  Barcode2DSettings barcode2D[kBarcode2DCount];

  // From 932 come a flag byte, gap933, and then two 32-byte reserved areas ending at 997.
  BYTE reservedFlag;
  BYTE gap933;
  BYTE reservedAreaA[32];
  BYTE reservedAreaB[32];
  BYTE printAsGraphics;
  BYTE gap999;
  // 125 WCHARs, 250 bytes, 1000 to 1249.
  WCHAR watermarkBitmap[125];
  BYTE watermarkMode;
  BYTE gap1251;
  // 16 WCHARs, 1252 to 1283; the 50 units of watermarkFont follow up to 1383.
  WCHAR watermarkText[16];
  WCHAR watermarkFont[50];
  BYTE watermarkFontSize;
  BYTE watermarkFontStyle;
  // Two bytes so that watermarkAngle starts at 1388.
  BYTE gap1386[2];
  DWORD watermarkAngle;
  BYTE watermarkPosition;
  BYTE watermarkSize;
  BYTE watermarkBrightness;
  BYTE zoomScale;
  BYTE rotate180;
  BYTE gap1397;
  // 32 WCHARs, 1398 to 1461.
  WCHAR paperSizeName[32];
  BYTE zoomEnabled;
  BYTE logEnabled;
  WCHAR logFolder[kLogFolderCapacity];
  BYTE logPrnFiles;
  BYTE logBmpFiles;
  BYTE logJpegFiles;
  // The last byte, 1979, which brings the record to 1980.
  BYTE gap1979;
};

#pragma pack(pop)

// Each nested struct's size is checked, because the outer offsets from barcode1D on depend on it.
static_assert(sizeof(Barcode1DSettings) == 36);
static_assert(offsetof(Barcode1DSettings, elementHeight) == 4);
static_assert(offsetof(Barcode1DSettings, hriPosition) == 8);
static_assert(offsetof(Barcode1DSettings, hriFont) == 9);
static_assert(offsetof(Barcode1DSettings, charWidth) == 12);
static_assert(offsetof(Barcode1DSettings, totalHeight) == 16);
static_assert(offsetof(Barcode1DSettings, gs1ElementWidth) == 20);
static_assert(offsetof(Barcode1DSettings, gs1RowHeight) == 24);
static_assert(offsetof(Barcode1DSettings, gs1TwoDRowHeight) == 28);
static_assert(offsetof(Barcode1DSettings, gs1SeparatorHeight) == 32);
static_assert(offsetof(Barcode1DSettings, gs1Hri) == 33);
static_assert(offsetof(Barcode1DSettings, gs1Expanded) == 34);

static_assert(sizeof(Barcode2DSettings) == 24);
static_assert(offsetof(Barcode2DSettings, pdfElementWidth) == 1);
static_assert(offsetof(Barcode2DSettings, pdfElementHeight) == 2);
static_assert(offsetof(Barcode2DSettings, pdfColumns) == 3);
static_assert(offsetof(Barcode2DSettings, pdfRows) == 4);
static_assert(offsetof(Barcode2DSettings, pdfErrorLevel) == 5);
static_assert(offsetof(Barcode2DSettings, gs1ElementWidth) == 6);
static_assert(offsetof(Barcode2DSettings, gs1RowHeight) == 8);
static_assert(offsetof(Barcode2DSettings, gs1TwoDRowHeight) == 12);
static_assert(offsetof(Barcode2DSettings, gs1SeparatorHeight) == 16);
static_assert(offsetof(Barcode2DSettings, gs1Segments) == 17);
static_assert(offsetof(Barcode2DSettings, gs1Hri) == 18);
static_assert(offsetof(Barcode2DSettings, gs1Expanded) == 19);
static_assert(offsetof(Barcode2DSettings, qrElementWidth) == 20);
static_assert(offsetof(Barcode2DSettings, qrLanguageMode) == 21);
static_assert(offsetof(Barcode2DSettings, qrModel) == 22);
static_assert(offsetof(Barcode2DSettings, qrErrorLevel) == 23);

// A field that is added, resized or moved fails here or at one of the offset checks, rather than
// silently changing the format.
static_assert(sizeof(PrivateSettings) == kPrivateSettingsSize);
static_assert(offsetof(PrivateSettings, dmExtra) == 0);
static_assert(offsetof(PrivateSettings, reservedValue) == 12);

// The arguments follow one fixed member list, not each block's own layout. So in the startPage
// row, volume 295 is given after herald 296 and use 300.
#define EVENT_BLOCK_OFFSETS(prefix, send, feed, cmd, len, drawer, cut, feedmm, herald, use, volume, buzzer, logo, \
                            align, after)                                                                         \
  static_assert(offsetof(PrivateSettings, prefix##SendCommand) == (send));                                        \
  static_assert(offsetof(PrivateSettings, prefix##FeedToCut) == (feed));                                          \
  static_assert(offsetof(PrivateSettings, prefix##Command) == (cmd));                                             \
  static_assert(offsetof(PrivateSettings, prefix##CommandLength) == (len));                                       \
  static_assert(offsetof(PrivateSettings, prefix##Drawer) == (drawer));                                           \
  static_assert(offsetof(PrivateSettings, prefix##CutMode) == (cut));                                             \
  static_assert(offsetof(PrivateSettings, prefix##FeedMm) == (feedmm));                                           \
  static_assert(offsetof(PrivateSettings, prefix##Herald) == (herald));                                           \
  static_assert(offsetof(PrivateSettings, prefix##UseHerald) == (use));                                           \
  static_assert(offsetof(PrivateSettings, prefix##BuzzerVolume) == (volume));                                     \
  static_assert(offsetof(PrivateSettings, prefix##Buzzer) == (buzzer));                                           \
  static_assert(offsetof(PrivateSettings, prefix##Logo) == (logo));                                               \
  static_assert(offsetof(PrivateSettings, prefix##LogoAlign) == (align));                                         \
  static_assert(offsetof(PrivateSettings, prefix##LogoAfterCut) == (after))

// The blocks sit back to back: each row's first offset is one past the previous row's last (160
// then 161, 307 then 308, 451 then 452).
EVENT_BLOCK_OFFSETS(startDoc, 16, 17, 18, 146, 147, 148, 149, 150, 152, 156, 157, 158, 159, 160);
EVENT_BLOCK_OFFSETS(startPage, 161, 162, 163, 291, 292, 293, 294, 296, 300, 295, 304, 305, 306, 307);
EVENT_BLOCK_OFFSETS(endDoc, 308, 309, 310, 438, 439, 440, 441, 443, 444, 442, 448, 449, 450, 451);
EVENT_BLOCK_OFFSETS(endPage, 452, 453, 454, 582, 583, 584, 585, 587, 588, 586, 592, 593, 594, 595);
#undef EVENT_BLOCK_OFFSETS

static_assert(offsetof(PrivateSettings, gap151) == 151);
static_assert(offsetof(PrivateSettings, gap297) == 297);
// 596 plus 8 times 36 gives 884, and 884 plus 2 times 24 gives 932.
static_assert(offsetof(PrivateSettings, barcode1D) == 596);
static_assert(offsetof(PrivateSettings, barcode2D) == 884);
static_assert(offsetof(PrivateSettings, reservedFlag) == 932);
static_assert(offsetof(PrivateSettings, reservedAreaA) == 934);
static_assert(offsetof(PrivateSettings, reservedAreaB) == 966);
static_assert(offsetof(PrivateSettings, printAsGraphics) == 998);
static_assert(offsetof(PrivateSettings, watermarkBitmap) == 1000);
static_assert(offsetof(PrivateSettings, watermarkMode) == 1250);
static_assert(offsetof(PrivateSettings, watermarkText) == 1252);
static_assert(offsetof(PrivateSettings, watermarkFont) == 1284);
static_assert(offsetof(PrivateSettings, watermarkFontSize) == 1384);
static_assert(offsetof(PrivateSettings, watermarkFontStyle) == 1385);
static_assert(offsetof(PrivateSettings, watermarkAngle) == 1388);
static_assert(offsetof(PrivateSettings, watermarkPosition) == 1392);
static_assert(offsetof(PrivateSettings, watermarkSize) == 1393);
static_assert(offsetof(PrivateSettings, watermarkBrightness) == 1394);
static_assert(offsetof(PrivateSettings, zoomScale) == 1395);
static_assert(offsetof(PrivateSettings, rotate180) == 1396);
static_assert(offsetof(PrivateSettings, paperSizeName) == 1398);
static_assert(offsetof(PrivateSettings, zoomEnabled) == 1462);
static_assert(offsetof(PrivateSettings, logEnabled) == 1463);
// 1464 plus 256 two-byte units gives 1976.
static_assert(offsetof(PrivateSettings, logFolder) == 1464);
static_assert(offsetof(PrivateSettings, logPrnFiles) == 1976);
static_assert(offsetof(PrivateSettings, logBmpFiles) == 1977);
// 1978 plus gap1979 makes 1980 bytes, matching kPrivateSettingsSize.
static_assert(offsetof(PrivateSettings, logJpegFiles) == 1978);

// The driver-log folder's default: the drive root of `systemDirectory` (its first three characters)
// followed by "ORVADriverlog\ThermalWvx3364", zero-terminated, the rest of the field zero. A system
// directory shorter than three characters gives an empty folder.
void FillDefaultLogFolder(std::u16string_view systemDirectory, WCHAR (&logFolder)[kLogFolderCapacity]);
// Every body field at its default (the header is left alone); the log folder follows the system directory.
void FillBodyDefaults(PrivateSettings& record);
// The header (1980, 'ORVA', 1) and every body default.
void FillDefaults(PrivateSettings& record);
// Converts `in` into `out` as the host's DevMode conversion asks; either may be null (nothing happens).
void ConvertPrivateSettings(const PrivateSettings* in, PrivateSettings* out);

// IPrintOemUI::DevMode: OEMDM_SIZE, OEMDM_DEFAULT, OEMDM_CONVERT and OEMDM_MERGE.
HRESULT HandlePrivateSettingsDevMode(DWORD mode, POEMDMPARAM param);
