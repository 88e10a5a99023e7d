// Source pictures of the logo conversions: the bitmap header fields they use, the pixel rows read from
// the fixed offset of each depth, and the checks that refuse a picture the conversions cannot read safely.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "windef.h"

// Largest picture the Download page accepts; the conversions refuse anything larger.
inline constexpr LONG kLogoMaxWidth = 1024;
inline constexpr LONG kLogoMaxHeight = 768;
// Size of the buffers that receive a preview path, terminating zero included.
inline constexpr std::size_t kLogoPathSize = 260;

// Offsets at which each depth's pixel rows are read: headers plus a full palette.
inline constexpr DWORD kTrueColourRowsOffset = 54;
inline constexpr DWORD kTwoColourRowsOffset = 62;
inline constexpr DWORD kGrayRowsOffset = 1078;

enum class LogoPictureCheck {
  kReadable,
  kNotBitmap,   // shorter than the headers, or no "BM"
  kOtherDepth,  // not the depth asked for
  kCompressed,
  kMisplacedRows,  // the stored pixel-data offset is not the fixed one (a short or missing palette)
  kEmpty,          // width or height 0, or negative (top-down rows)
  kTooLarge,       // wider than kLogoMaxWidth or taller than kLogoMaxHeight
  kTruncated,      // the rows run past the end of the file
};

// The header fields a conversion uses, read from the first bytes of a file.
struct LogoHeader {
  WORD magic = 0;
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 0;
  DWORD compression = 0;
  DWORD rowsOffset = 0;  // as stored; only checked against the fixed offset
};

// A readable picture: `height` rows of `stride` bytes from `rows`, bottom row first.
struct LogoPicture {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::size_t stride = 0;
  const BYTE* rows = nullptr;

  const BYTE* Row(int r) const { return rows + static_cast<std::size_t>(r) * stride; }
};

// Bytes a header needs before its fields can be read.
inline constexpr std::size_t kLogoHeaderSize = 34;
LogoHeader ReadLogoHeader(std::span<const BYTE> file);
bool IsBitmapMagic(const LogoHeader& header);

// Row stride and fixed rows offset of a depth (0 for a depth the conversions do not read).
std::size_t LogoStride(int bitCount, LONG width);
DWORD LogoRowsOffset(int bitCount);

// Checks a header for a picture of `bitCount` bits and, when readable, the number of bytes from the start of
// the file that the conversion reads (rows offset plus stride times height).
LogoPictureCheck CheckLogoHeader(const LogoHeader& header, int bitCount, std::uint64_t& bytesNeeded);
// Checks the file and points `picture` at its rows.
LogoPictureCheck ReadLogoPicture(std::span<const BYTE> file, int bitCount, LogoPicture& picture);

// The preview path of a source path: its last four characters replaced by "Temp.bmp".
// Empty when the source is shorter than four characters or the result does not fit kLogoPathSize.
std::string LogoPreviewPath(const std::string& source);

// Machine files, read and written through the file calls. ReadLogoFile reads the bytes a conversion of
// `bitCount` bits needs; FALSE with `check` set when the file cannot be opened (check kReadable) or is refused.
BOOL ReadLogoFile(const char* path, int bitCount, std::vector<BYTE>& bytes, LogoPictureCheck& check);
// The same from an open file, read from its start.
BOOL ReadLogoFromHandle(HANDLE file, int bitCount, std::vector<BYTE>& bytes, LogoPictureCheck& check);
// Creates or replaces `path`; on any failure the half-written file is removed and FALSE returned.
BOOL WriteLogoFile(const char* path, std::span<const BYTE> bytes);
// Reads just the header fields of a machine file; FALSE when it cannot be opened or is shorter than them.
BOOL ReadLogoFileHeader(const char* path, LogoHeader& header);
