/*
 * Builds the three download jobs of the Download page on top of RawJob. SendFileToPrinter and
 * DownloadLogos do all their file work first (ReadWholeFile for a firmware file, PrepareLogos for
 * a logo list) and only then begin a job, so a refusal found while reading starts no job at all.
 * Every job here is made with RefusedWrite::abandonsJob, so a spooler refusal in the middle
 * deletes the job instead of ending it. A logo job sends each prepared LogoRecord as two writes,
 * header then data, between fixed bracket bytes; a firmware file goes out through WriteEverything,
 * which offers again whatever part the spooler did not take.
 */
#include "printing/download_jobs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "fileapi.h"
#include "handleapi.h"
#include "imaging/logo_pack.h"
#include "imaging/logo_picture.h"
#include "stringapiset.h"

namespace {

constexpr std::array<BYTE, 4> kOpeningBracket = {0x1B, 0x63, 0x3B, 0x01};
// Sent only by ClearPrinterLogos, between the two brackets.
constexpr std::array<BYTE, 5> kClearLogos = {0x1C, 0x71, 0x00, 0x00, 0x0A};
constexpr std::array<BYTE, 4> kClosingBracket = {0x1B, 0x63, 0x3B, 0x00};
// The line feed after the last logo, then the closing bracket.
constexpr std::array<BYTE, 5> kLogoTrailer = {0x0A, 0x1B, 0x63, 0x3B, 0x00};
// The second byte of the 1C definition command; WriteLogos picks one by LogoKind.
constexpr BYTE kDefineMono = 0x71;
constexpr BYTE kDefineGray = 0x72;
// How many leading bytes of a packed record are its header; WriteLogos splits each record there,
// so a gray record of 2606 bytes goes out as 6 bytes, then 2600.
constexpr std::size_t kMonoHeaderSize = 4;
constexpr std::size_t kGrayHeaderSize = 6;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedFile = std::unique_ptr<void, HandleCloser>;

// CreateFile reports failure as INVALID_HANDLE_VALUE, not null; mapping it to null makes `!handle`
// the failure test and keeps CloseHandle from ever being called on it, because unique_ptr skips
// its deleter for null.
OwnedFile OpenFile(HANDLE handle) {
  return OwnedFile(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Firmware -----------------------------------------------------------------------------------------------

struct FileBytes {
  // Holds exactly `size` bytes of the file, in an array of at least one element.
  std::unique_ptr<BYTE[]> bytes;
  DWORD size = 0;
};

DownloadResult ReadWholeFile(const WCHAR* path, FileBytes& file) {
  // Share mode 0: the open fails while another program has the file open, and nobody can change
  // the file while it is being read.
  const OwnedFile handle = OpenFile(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle) return DownloadResult::fileNotOpened;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size) || size.QuadPart < 0) return DownloadResult::fileSizeUnknown;
  // A file whose size does not fit a DWORD cannot be read or written in one call, so it is
  // reported as noMemory.
  if (size.QuadPart > static_cast<LONGLONG>(0xFFFFFFFFu)) return DownloadResult::noMemory;
  file.size = static_cast<DWORD>(size.QuadPart);
  // At least one element, so an empty file still gets a buffer; nothrow turns a failed allocation
  // into noMemory instead of an exception.
  file.bytes.reset(new (std::nothrow) BYTE[std::max<DWORD>(file.size, 1)]);
  if (!file.bytes) return DownloadResult::noMemory;
  if (!SetFilePointerEx(handle.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return DownloadResult::seekFailed;
  DWORD read = 0;
  // A short read is refused, so a partial file is never sent.
  if (!ReadFile(handle.get(), file.bytes.get(), file.size, &read, nullptr) || read != file.size)
    return DownloadResult::fileNotRead;
  return DownloadResult::sent;
}

// The whole buffer in one write; whatever the spooler did not take is offered again until it has all. A
// spooler that takes nothing ends the transfer, and the job is abandoned.
bool WriteEverything(RawJob& job, const FileBytes& file) {
  // With a spooler that takes 4096 bytes per call, a 10000-byte file is offered as 10000, then
  // 5904, then 1808 bytes, and offset ends at 10000.
  DWORD offset = 0;
  do {
    DWORD written = 0;
    // A refused write has already abandoned the job inside RawJob.
    if (!job.write(file.bytes.get() + offset, file.size - offset, &written)) return false;
    // For an empty file one zero-length write is made; `offset < file.size` is then false, so the
    // loop ends with true instead of abandoning.
    if (written == 0 && offset < file.size) {
      job.abandon();
      return false;
    }
    // min keeps offset at most file.size even if the spooler reports more than it was offered, so
    // the loop still ends.
    offset += std::min(written, file.size - offset);
  } while (offset < file.size);
  return true;
}

// Logos --------------------------------------------------------------------------------------------------

std::optional<ULONGLONG> FileSize(const std::string& path) {
  const OwnedFile handle =
      OpenFile(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size{};
  // A negative size counts as unknown, just like a failed open or query.
  if (!handle || !GetFileSizeEx(handle.get(), &size) || size.QuadPart < 0) return std::nullopt;
  return static_cast<ULONGLONG>(size.QuadPart);
}

// The size a logo counts for: its preview file's, else its picture's.
std::optional<ULONGLONG> LogoFileSize(const std::string& source) {
  const std::string preview = LogoPreviewPath(source);
  // An empty preview name, or a preview that cannot be sized, falls back to the picture's own
  // size.
  if (!preview.empty())
    if (const auto size = FileSize(preview)) return size;
  return FileSize(source);
}

// One logo as it is sent: its header, then its data.
struct LogoRecord {
  std::vector<BYTE> bytes;
  // Where WriteLogos splits `bytes` into its two writes.
  std::size_t headerSize = 0;
};

DownloadResult MonoRecord(const std::string& source, LogoRecord& record) {
  LogoHeader header;
  if (!ReadLogoFileHeader(source.c_str(), header))
    return FileSize(source) ? DownloadResult::fileNotRead : DownloadResult::fileNotOpened;
  const bool sourceIsLogo = IsBitmapMagic(header) && header.bitCount == 1;
  // A 1-bit bitmap is packed itself; any other picture is replaced by its preview, and an empty
  // preview name fails in the next step.
  const std::string file = sourceIsLogo ? source : LogoPreviewPath(source);
  LogoData logo;
  if (file.empty() || !PackMonoLogo(file.c_str(), logo)) return DownloadResult::fileNotRead;
  record = {MonoLogoRecord(logo), kMonoHeaderSize};
  return DownloadResult::sent;
}

// The gray preview is sent, but only while its picture is still there: a logo list never sends a
// picture that has gone.
DownloadResult GrayRecord(const std::string& source, LogoRecord& record) {
  // The picture must still exist even though only its preview is read and sent.
  if (!FileSize(source)) return DownloadResult::fileNotOpened;
  const std::string preview = LogoPreviewPath(source);
  const OwnedFile handle =
      OpenFile(CreateFileA(preview.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  // The emptiness check comes after the open, so an empty name fails either way.
  if (preview.empty() || !handle) return DownloadResult::fileNotRead;
  LogoData logo;
  if (!PackGrayLogo(handle.get(), logo)) return DownloadResult::fileNotRead;
  record = {GrayLogoRecord(logo), kGrayHeaderSize};
  return DownloadResult::sent;
}

// The checks before the job: count, paths, sizes; then every logo read and packed.
DownloadResult PrepareLogos(std::span<const std::u16string> sources, LogoKind kind, std::vector<LogoRecord>& records) {
  if (sources.empty()) return DownloadResult::noLogos;
  std::vector<std::string> paths;
  ULONGLONG total = 0;
  for (const std::u16string& source : sources) {
    const auto path = AnsiPath(source);
    // A path the ANSI code page cannot represent is reported as a file that could not be opened.
    if (!path) return DownloadResult::fileNotOpened;
    const auto size = LogoFileSize(*path);
    if (!size) return DownloadResult::logoSizeUnknown;
    // Adds the preview's size when the preview exists, otherwise the picture's.
    total += *size;
    paths.push_back(*path);
  }
  // Two files of 49152 bytes add up to 98304 and are refused; 49152 plus 49151 makes 98303 and
  // passes.
  if (total >= kLogoDownloadLimit) return DownloadResult::logosTooLarge;
  // Files are packed only after the whole list passed the size check; the first failure returns
  // its result, and the partly filled `records` are never sent.
  for (const std::string& path : paths) {
    LogoRecord record;
    const DownloadResult read = kind == LogoKind::gray ? GrayRecord(path, record) : MonoRecord(path, record);
    if (read != DownloadResult::sent) return read;
    records.push_back(std::move(record));
  }
  return DownloadResult::sent;
}

bool WriteLogos(RawJob& job, const std::vector<LogoRecord>& records, LogoKind kind) {
  // The third byte is the number of records, cast to one byte.
  const std::array<BYTE, 3> define = {0x1C, kind == LogoKind::gray ? kDefineGray : kDefineMono,
                                      static_cast<BYTE>(records.size())};
  if (!job.write(kOpeningBracket) || !job.write(define)) return false;
  for (const LogoRecord& record : records) {
    const std::span<const BYTE> bytes(record.bytes);
    // Header and data go in separate writes; a refused one abandons the whole job.
    if (!job.write(bytes.first(record.headerSize)) || !job.write(bytes.subspan(record.headerSize))) return false;
  }
  return job.write(kLogoTrailer);
}

}  // namespace

std::optional<std::string> AnsiPath(std::u16string_view path) {
  if (path.empty()) return std::nullopt;
  const auto length = static_cast<int>(path.size());
  BOOL lossy = FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, 0, path.data(), length, nullptr, 0, nullptr, &lossy);
  // `lossy` is set when a character had to be replaced by the default character; such a path would
  // name a different file, so it is refused.
  if (needed <= 0 || lossy) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(needed), '\0');
  // The second call converts into a string of exactly the measured size; with an explicit length
  // no NUL is written, and std::string supplies its own.
  WideCharToMultiByte(CP_ACP, 0, path.data(), length, ansi.data(), needed, nullptr, nullptr);
  return ansi;
}

DownloadResult SendFileToPrinter(HANDLE printer, const WCHAR* path, const SpoolerCalls& spooler) {
  FileBytes file;
  if (const DownloadResult read = ReadWholeFile(path, file); read != DownloadResult::sent) return read;
  RawJob job(spooler, RefusedWrite::abandonsJob);
  // Short-circuiting stops at the first failure, which has already left the job finished, so the
  // destructor makes no further spooler call.
  if (!job.begin(printer, kFirmwareJobName) || !WriteEverything(job, file) || !job.end())
    return DownloadResult::spoolerFailed;
  return DownloadResult::sent;
}

DownloadResult DownloadLogos(HANDLE printer, std::span<const std::u16string> sources, LogoKind kind,
                             const SpoolerCalls& spooler) {
  std::vector<LogoRecord> records;
  // Every file has been read and packed before the job begins.
  if (const DownloadResult prepared = PrepareLogos(sources, kind, records); prepared != DownloadResult::sent)
    return prepared;
  RawJob job(spooler, RefusedWrite::abandonsJob);
  if (!job.begin(printer, kLogoJobName) || !WriteLogos(job, records, kind) || !job.end())
    return DownloadResult::spoolerFailed;
  return DownloadResult::sent;
}

bool ClearPrinterLogos(HANDLE printer, const SpoolerCalls& spooler) {
  RawJob job(spooler, RefusedWrite::abandonsJob);
  // && stops at the first refusal; a refused write abandons the job, so the printer never gets
  // part of the clearing sequence.
  return job.begin(printer, kSelfTestJobName) && job.write(kOpeningBracket) && job.write(kClearLogos) &&
         job.write(kClosingBracket) && job.end();
}
