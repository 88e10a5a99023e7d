/*
 * Makes the bitmap a user picks into a 24-bit bitmap file, and writes a rendered 300 x 300 canvas
 * as one. ConvertWatermarkBitmap opens the source, creates the target, then lets ReadSourceHeaders
 * check both headers against each other and against the file's length. A 24-bit file is then
 * copied as it is, and a 1- or 8-bit file is rebuilt row by row from its palette colours. Every
 * read after the headers continues from where the header read left the file pointer, so the steps
 * must run in this order with no seek between them. OwnedFile closes each handle when it leaves
 * scope.
 */
#include "watermark_bitmap.h"

#include <array>
#include <cstring>
#include <optional>

#include "errhandlingapi.h"
#include "fileapi.h"
#include "handleapi.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
// 14 + 40 = 54 bytes; a two-colour palette adds 2 * 4 to give 62 and a 256-colour one adds 256 * 4
// to give 1078, the only pixel offsets accepted.
constexpr DWORD kHeadersSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
constexpr DWORD kTrueColourOffset = kHeadersSize;  // no palette
constexpr DWORD kTwoColourOffset = kHeadersSize + 2 * sizeof(RGBQUAD);
constexpr DWORD kPaletteOffset = kHeadersSize + 256 * sizeof(RGBQUAD);
constexpr LONG kMaxSide = 65535;
// Results must stay below 2 GiB, which also keeps the DWORD sums in ExpandPaletteRows from
// overflowing.
constexpr ULONGLONG kMaxResultSize = 0x7FFFFFFF;
constexpr DWORD kCopyChunk = 64 * 1024;

static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40);

// Owns one file handle, with INVALID_HANDLE_VALUE, what CreateFileW returns on failure, meaning
// none. Close reports whether closing succeeded and leaves the handle empty, so the destructor's
// later Close does nothing.
class OwnedFile {
 public:
  explicit OwnedFile(HANDLE handle) : handle_(handle) {}
  ~OwnedFile() { Close(); }
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    if (!IsOpen()) return true;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
};

// A short read, such as one stopped by the end of the file, counts as a failure just like an
// error.
bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

bool WriteAll(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

enum class SourceKind { kTrueColour, kTwoColour, kPalette };

struct SourceBitmap {
  SourceKind kind;
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER infoHeader;
  DWORD width;
  DWORD rows;
  DWORD sourceStride;  // bytes per source row
  DWORD targetStride;  // bytes per 24-bit row
};

// The kind a file's pixel offset names, when its information header agrees with it.
std::optional<SourceKind> KindOf(const BITMAPFILEHEADER& fileHeader, const BITMAPINFOHEADER& infoHeader) {
  // Only a 40-byte uncompressed header is taken, and the offset must be exactly the headers plus
  // the palette the bit count needs: 8 bits at 1078 passes, 8 bits at 62 does not.
  if (infoHeader.biSize != sizeof(BITMAPINFOHEADER) || infoHeader.biCompression != BI_RGB) return std::nullopt;
  if (fileHeader.bfOffBits == kTrueColourOffset && infoHeader.biBitCount == 24) return SourceKind::kTrueColour;
  if (fileHeader.bfOffBits == kTwoColourOffset && infoHeader.biBitCount == 1) return SourceKind::kTwoColour;
  if (fileHeader.bfOffBits == kPaletteOffset && infoHeader.biBitCount == 8) return SourceKind::kPalette;
  return std::nullopt;
}

// Rows are padded to whole multiples of 4 bytes; for a width of 10, 1 bit takes 2 bytes padded to
// 4, 8 bits take 10 padded to 12 and 24 bits take 30 padded to 32.
DWORD SourceStride(SourceKind kind, DWORD width) {
  switch (kind) {
    case SourceKind::kTwoColour:
      return ((width + 7) / 8 + 3) / 4 * 4;
    case SourceKind::kPalette:
      return (width + 3) / 4 * 4;
    case SourceKind::kTrueColour:
      break;
  }
  return (width * 3 + 3) / 4 * 4;
}

// Failure and an empty file both give 0, which the length check in ReadSourceHeaders then refuses.
ULONGLONG FileSize(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) && size.QuadPart > 0 ? static_cast<ULONGLONG>(size.QuadPart) : 0;
}

// Reads the two headers and checks them against each other and against the file's length, so that every
// later read and write stays inside what the headers promise.
std::optional<SourceBitmap> ReadSourceHeaders(HANDLE file) {
  SourceBitmap source{};
  if (!ReadExactly(file, &source.fileHeader, sizeof(source.fileHeader))) return std::nullopt;
  if (source.fileHeader.bfType != kBitmapFileType) return std::nullopt;
  if (!ReadExactly(file, &source.infoHeader, sizeof(source.infoHeader))) return std::nullopt;
  const auto kind = KindOf(source.fileHeader, source.infoHeader);
  if (!kind) return std::nullopt;
  const LONG width = source.infoHeader.biWidth, height = source.infoHeader.biHeight;
  // Checking against -65535 before the sign is dropped keeps the negation from overflowing; a
  // negative height only marks top-down rows.
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return std::nullopt;
  source.kind = *kind;
  source.width = static_cast<DWORD>(width);
  source.rows = static_cast<DWORD>(height < 0 ? -height : height);
  source.sourceStride = SourceStride(source.kind, source.width);
  source.targetStride = SourceStride(SourceKind::kTrueColour, source.width);
  // Worked in 64 bits, since 65535 rows of a 196608-byte stride exceed 32 bits; the file must hold
  // every source row, and the 24-bit result, 54 + targetStride * rows, must stay within
  // kMaxResultSize.
  const ULONGLONG pixelEnd = source.fileHeader.bfOffBits + ULONGLONG{source.sourceStride} * source.rows;
  const ULONGLONG resultSize = kHeadersSize + ULONGLONG{source.targetStride} * source.rows;
  // On success the file pointer sits right after the 54 header bytes, where the palette or, for 24
  // bits, the pixels begin.
  if (FileSize(file) < pixelEnd || resultSize > kMaxResultSize) return std::nullopt;
  return source;
}

bool WriteHeaders(HANDLE file, const BITMAPFILEHEADER& fileHeader, const BITMAPINFOHEADER& infoHeader) {
  std::array<BYTE, kHeadersSize> bytes{};
  std::memcpy(bytes.data(), &fileHeader, sizeof(fileHeader));
  std::memcpy(bytes.data() + sizeof(fileHeader), &infoHeader, sizeof(infoHeader));
  return WriteAll(file, bytes.data(), kHeadersSize);
}

// The rest of the source after its headers, unchanged.
bool CopyRest(HANDLE in, HANDLE out) {
  std::vector<BYTE> chunk(kCopyChunk);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in, chunk.data(), kCopyChunk, &read, nullptr)) return false;
    if (read == 0) return true;
    if (!WriteAll(out, chunk.data(), read)) return false;
  }
}

bool CopyTrueColour(HANDLE in, HANDLE out, const SourceBitmap& source) {
  // The headers go back out exactly as read, so the target is a byte-for-byte copy.
  return WriteHeaders(out, source.fileHeader, source.infoHeader) && CopyRest(in, out);
}

// The leftmost pixel is the byte's highest bit: pixel 10 is bit 5 of byte 1.
BYTE PaletteIndex(SourceKind kind, const BYTE* row, DWORD x) {
  if (kind == SourceKind::kPalette) return row[x];
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Replaces palette indices by their colours, row by row in the file's order.
bool ExpandPaletteRows(HANDLE in, HANDLE out, const SourceBitmap& source) {
  std::array<RGBQUAD, 256> palette{};
  const DWORD paletteBytes = source.fileHeader.bfOffBits - kHeadersSize;
  if (!ReadExactly(in, palette.data(), paletteBytes)) return false;

  // No palette follows, so the pixels start at 54; the sum fits a DWORD because ReadSourceHeaders
  // capped it at kMaxResultSize.
  const BITMAPFILEHEADER fileHeader{kBitmapFileType, kHeadersSize + source.targetStride * source.rows, 0, 0,
                                    kHeadersSize};
  BITMAPINFOHEADER infoHeader = source.infoHeader;
  infoHeader.biBitCount = 24;
  if (source.kind == SourceKind::kPalette) infoHeader.biSizeImage = 0;
  if (!WriteHeaders(out, fileHeader, infoHeader)) return false;

  // The row buffer is filled once and only its first width * 3 bytes are rewritten for each row,
  // so the padding after them (2 bytes for a width of 10) keeps this value in every row.
  const BYTE padding = source.kind == SourceKind::kTwoColour ? 0xFF : 0x00;
  std::vector<BYTE> sourceRow(source.sourceStride);
  std::vector<BYTE> targetRow(source.targetStride, padding);
  // Rows keep the source's order and the kept height, so a top-down source stays top-down.
  for (DWORD y = 0; y < source.rows; ++y) {
    if (!ReadExactly(in, sourceRow.data(), source.sourceStride)) return false;
    for (DWORD x = 0; x < source.width; ++x) {
      const RGBQUAD& colour = palette[PaletteIndex(source.kind, sourceRow.data(), x)];
      BYTE* pixel = targetRow.data() + x * 3;
      pixel[0] = colour.rgbBlue;
      pixel[1] = colour.rgbGreen;
      pixel[2] = colour.rgbRed;
    }
    if (!WriteAll(out, targetRow.data(), source.targetStride)) return false;
  }
  return true;
}

}  // namespace

// A null or unopenable source is refused before the target is touched; after that the target is
// created, truncated, before the source is checked, so a refused source leaves it empty.
int ConvertWatermarkBitmap(const WCHAR* source, const WCHAR* target) {
  if (!source) return kWatermarkBitmapRefused;
  OwnedFile in(
      CreateFileW(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in.IsOpen()) return kWatermarkBitmapRefused;
  if (!target) return kWatermarkBitmapTargetFailed;
  OwnedFile out(CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.IsOpen()) return kWatermarkBitmapTargetFailed;

  const auto bitmap = ReadSourceHeaders(in.Get());
  if (!bitmap) return kWatermarkBitmapRefused;
  if (bitmap->kind != SourceKind::kTrueColour) {
    // The target is closed explicitly so that a failed close counts; any failure once writing has
    // begun is reported as refused.
    const bool written = ExpandPaletteRows(in.Get(), out.Get(), *bitmap) && out.Close();
    return written ? kWatermarkBitmapConverted : kWatermarkBitmapRefused;
  }
  const bool copied =
      CopyTrueColour(in.Get(), out.Get(), *bitmap) && out.Close() && SetFileAttributesW(target, FILE_ATTRIBUTE_ARCHIVE);
  return copied ? kWatermarkBitmapConverted : kWatermarkBitmapRefused;
}

std::vector<BYTE> EncodeWatermarkBitmapFile(const DibCanvas& rendered) {
  // 300 pixels take 900 bytes a row, already a multiple of 4, so the file is 54 + 900 * 300 =
  // 270054 bytes, kWatermarkFileSize.
  if (rendered.Width() != kWatermarkFileSide || rendered.Height() != kWatermarkFileSide) return {};
  const BITMAPFILEHEADER fileHeader{kBitmapFileType, kWatermarkFileSize, 0, 0, kHeadersSize};
  const BITMAPINFOHEADER infoHeader = rendered.Header();
  std::vector<BYTE> file(kHeadersSize);
  std::memcpy(file.data(), &fileHeader, sizeof(fileHeader));
  std::memcpy(file.data() + sizeof(fileHeader), &infoHeader, sizeof(infoHeader));
  file.insert(file.end(), rendered.Bits(), rendered.Bits() + rendered.SizeBytes());
  return file;
}

BOOL WriteWatermarkBitmapFile(const DibCanvas& rendered, const WCHAR* path) {
  const std::vector<BYTE> file = EncodeWatermarkBitmapFile(rendered);
  if (file.empty()) {
    // ERROR_INVALID_PARAMETER tells GetLastError callers why FALSE came back when the canvas has
    // the wrong size; a failed create or write leaves the system's own error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  OwnedFile out(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.IsOpen()) return FALSE;
  // Close is checked too, so a failed close gives FALSE.
  return WriteAll(out.Get(), file.data(), static_cast<DWORD>(file.size())) && out.Close();
}
