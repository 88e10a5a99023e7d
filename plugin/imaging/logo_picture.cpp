/*
 * Reads and checks the uncompressed bitmaps the logo conversions accept. A header is decoded from
 * the first 34 bytes. CheckLogoHeader accepts it only at the requested depth, with the rows
 * exactly at that depth's fixed offset and the size within the limits, and reports how many bytes
 * the rows reach. ReadLogoPicture then points a LogoPicture into the caller's buffer. The file
 * readers run the same check before sizing their buffer, and WriteLogoFile removes any output it
 * could not complete.
 */
#include "logo_picture.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "fileapi.h"
#include "handleapi.h"

namespace {

constexpr WORD kBitmapMagic = 0x4D42;  // "BM"

template <typename T>
T ReadLittle(std::span<const BYTE> file, std::size_t offset) {
  // Builds the value from the highest byte down. The caller must make sure that offset + sizeof(T)
  // bytes exist. Going through the unsigned type lets a negative LONG, such as a top-down height,
  // come back negative.
  std::make_unsigned_t<T> value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;)
    value = static_cast<std::make_unsigned_t<T>>((value << 8) | file[offset + i]);
  return static_cast<T>(value);
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

OwnedHandle OpenForReading(const char* path) {
  HANDLE handle =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // INVALID_HANDLE_VALUE is not null, so it is mapped to null. This way the deleter is never
  // called for a failed open.
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool ReadExactly(HANDLE file, BYTE* buffer, std::size_t size) {
  DWORD read = 0;
  // A short read counts as a failure.
  return ReadFile(file, buffer, static_cast<DWORD>(size), &read, nullptr) && read == size;
}

}  // namespace

LogoHeader ReadLogoHeader(std::span<const BYTE> file) {
  LogoHeader header;
  // Input that is too short yields the all-zero header, which IsBitmapMagic rejects.
  if (file.size() < kLogoHeaderSize) return header;
  header.magic = ReadLittle<WORD>(file, 0);
  header.rowsOffset = ReadLittle<DWORD>(file, 10);
  header.width = ReadLittle<LONG>(file, 18);
  header.height = ReadLittle<LONG>(file, 22);
  header.bitCount = ReadLittle<WORD>(file, 28);
  header.compression = ReadLittle<DWORD>(file, 30);
  return header;
}

bool IsBitmapMagic(const LogoHeader& header) {
  return header.magic == kBitmapMagic;
}

std::size_t LogoStride(int bitCount, LONG width) {
  // Rows are padded to a multiple of 4 bytes: width 10 gives 32 bytes at 24 bits, 12 at 8 bits and
  // 4 at 1 bit.
  const auto w = static_cast<std::size_t>(width);
  switch (bitCount) {
    case 24:
      return (3 * w + 3) / 4 * 4;
    case 8:
      return (w + 3) / 4 * 4;
    case 1:
      return (w + 31) / 32 * 4;
    default:
      return 0;
  }
}

DWORD LogoRowsOffset(int bitCount) {
  switch (bitCount) {
    case 24:
      return kTrueColourRowsOffset;
    case 8:
      return kGrayRowsOffset;
    case 1:
      return kTwoColourRowsOffset;
    default:
      return 0;
  }
}

LogoPictureCheck CheckLogoHeader(const LogoHeader& header, int bitCount, std::uint64_t& bytesNeeded) {
  // The checks run in this order and the first failure is returned. Width and height are known to
  // be positive and at most 1024 x 768 before the stride is computed, so bytesNeeded stays small:
  // at 24 bits it is at most 54 + 3072 * 768.
  bytesNeeded = 0;
  if (!IsBitmapMagic(header)) return LogoPictureCheck::kNotBitmap;
  if (header.bitCount != bitCount || LogoRowsOffset(bitCount) == 0) return LogoPictureCheck::kOtherDepth;
  if (header.compression != 0) return LogoPictureCheck::kCompressed;
  if (header.rowsOffset != LogoRowsOffset(bitCount)) return LogoPictureCheck::kMisplacedRows;
  if (header.width <= 0 || header.height <= 0) return LogoPictureCheck::kEmpty;
  if (header.width > kLogoMaxWidth || header.height > kLogoMaxHeight) return LogoPictureCheck::kTooLarge;
  bytesNeeded = LogoRowsOffset(bitCount) + static_cast<std::uint64_t>(LogoStride(bitCount, header.width)) *
                                               static_cast<std::uint64_t>(header.height);
  return LogoPictureCheck::kReadable;
}

LogoPictureCheck ReadLogoPicture(std::span<const BYTE> file, int bitCount, LogoPicture& picture) {
  picture = {};
  if (file.size() < kLogoHeaderSize) return LogoPictureCheck::kNotBitmap;
  const LogoHeader header = ReadLogoHeader(file);
  std::uint64_t needed = 0;
  const LogoPictureCheck check = CheckLogoHeader(header, bitCount, needed);
  if (check != LogoPictureCheck::kReadable) return check;
  if (file.size() < needed) return LogoPictureCheck::kTruncated;
  picture.width = header.width;
  picture.height = header.height;
  picture.bitCount = bitCount;
  picture.stride = LogoStride(bitCount, header.width);
  // The picture points into `file`'s storage and is valid only while that storage lives.
  picture.rows = file.data() + LogoRowsOffset(bitCount);
  return LogoPictureCheck::kReadable;
}

std::string LogoPreviewPath(const std::string& source) {
  constexpr std::string_view kSuffix = "Temp.bmp";
  // "logo.bmp" becomes "logoTemp.bmp". The size test leaves room for the terminating zero.
  if (source.size() < 4) return {};
  std::string preview = source.substr(0, source.size() - 4);
  preview += kSuffix;
  if (preview.size() >= kLogoPathSize) return {};
  return preview;
}

BOOL ReadLogoFileHeader(const char* path, LogoHeader& header) {
  header = {};
  const OwnedHandle file = OpenForReading(path);
  if (!file) return FALSE;
  BYTE bytes[kLogoHeaderSize];
  if (!ReadExactly(file.get(), bytes, sizeof bytes)) return FALSE;
  header = ReadLogoHeader(bytes);
  return TRUE;
}

BOOL ReadLogoFile(const char* path, int bitCount, std::vector<BYTE>& bytes, LogoPictureCheck& check) {
  bytes.clear();
  // If the file cannot be opened, check stays kReadable, which callers use to tell a missing file
  // from a refused one.
  check = LogoPictureCheck::kReadable;
  const OwnedHandle file = OpenForReading(path);
  if (!file) return FALSE;
  return ReadLogoFromHandle(file.get(), bitCount, bytes, check);
}

BOOL ReadLogoFromHandle(HANDLE file, int bitCount, std::vector<BYTE>& bytes, LogoPictureCheck& check) {
  bytes.clear();
  check = LogoPictureCheck::kReadable;
  DWORD sizeHigh = 0;
  const DWORD sizeLow = GetFileSize(file, &sizeHigh);
  const std::uint64_t fileSize = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
  bytes.resize(kLogoHeaderSize);
  // Reads from the start whatever the handle's position. The header is checked against the real
  // file size before the buffer grows, so only the bytes of the checked picture are allocated and
  // read, never the rest of the file.
  if (fileSize < kLogoHeaderSize || SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 ||
      !ReadExactly(file, bytes.data(), kLogoHeaderSize)) {
    check = LogoPictureCheck::kNotBitmap;
    bytes.clear();
    return FALSE;
  }
  std::uint64_t needed = 0;
  check = CheckLogoHeader(ReadLogoHeader(bytes), bitCount, needed);
  if (check == LogoPictureCheck::kReadable && needed > fileSize) check = LogoPictureCheck::kTruncated;
  if (check != LogoPictureCheck::kReadable) {
    bytes.clear();
    return FALSE;
  }
  bytes.resize(static_cast<std::size_t>(needed));
  // The header bytes stay at the front. A short read of the rows after the size check is still
  // reported as kTruncated.
  if (!ReadExactly(file, bytes.data() + kLogoHeaderSize, bytes.size() - kLogoHeaderSize)) {
    check = LogoPictureCheck::kTruncated;
    bytes.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL WriteLogoFile(const char* path, std::span<const BYTE> bytes) {
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  // The handle is closed before DeleteFileA, because it was opened without sharing. A failed close
  // also counts as a failed write.
  const BOOL closed = CloseHandle(handle);
  if (wrote && closed) return TRUE;
  DeleteFileA(path);
  return FALSE;
}
