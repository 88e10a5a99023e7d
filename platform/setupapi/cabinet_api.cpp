// SetupIterateCabinetA over libmspack: the cabinet is opened and read by the library, each file is
// offered to the caller's callback, and the files it accepts are extracted to the targets it names.
#include <mspack.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/codepage.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "setupapi.h"

namespace vwin::setupapi {
namespace {

struct DecompressorDeleter {
  void operator()(mscab_decompressor* d) const { mspack_destroy_cab_decompressor(d); }
};
using Decompressor = std::unique_ptr<mscab_decompressor, DecompressorDeleter>;

// An open cabinet, closed with the decompressor that opened it.
class OpenCabinet {
 public:
  OpenCabinet(mscab_decompressor* decompressor, mscabd_cabinet* cabinet)
      : decompressor_(decompressor), cabinet_(cabinet) {}
  ~OpenCabinet() {
    if (cabinet_) decompressor_->close(decompressor_, cabinet_);
  }
  OpenCabinet(const OpenCabinet&) = delete;
  OpenCabinet& operator=(const OpenCabinet&) = delete;
  mscabd_cabinet* get() const { return cabinet_; }

 private:
  mscab_decompressor* decompressor_;
  mscabd_cabinet* cabinet_;
};

// The folder part of a Windows path with its trailing backslash, and the file name.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

WORD dos_date(const mscabd_file* f) {
  return static_cast<WORD>(((f->date_y - 1980) << 9) | (f->date_m << 5) | f->date_d);
}

WORD dos_time(const mscabd_file* f) {
  return static_cast<WORD>((f->time_h << 11) | (f->time_m << 5) | (f->time_s / 2));
}

// The cabinet's full Windows path, or the error of a path that names no file.
bool resolve_cabinet(PCSTR name, std::string& windows_path, std::filesystem::path& host) {
  const auto full = full_path(ansi_to_wide(name));
  if (!full) return false;
  const auto mapped = host_path(*full);
  if (!mapped) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*mapped, ec)) {
    SetLastError(error_from_errno(ENOENT, *mapped));
    return false;
  }
  windows_path = wide_to_ansi(*full);
  host = *mapped;
  return true;
}

// Extracts one file to the Windows path the callback named; the error code, 0 on success.
DWORD extract(mscab_decompressor* decompressor, mscabd_file* file, const char* target) {
  const auto full = full_path(ansi_to_wide(target));
  if (!full) return GetLastError();
  const auto host = host_path(*full);
  if (!host) return GetLastError();
  std::error_code ec;
  if (!std::filesystem::is_directory(host->parent_path(), ec)) return ERROR_PATH_NOT_FOUND;
  const int err = decompressor->extract(decompressor, file, host->c_str());
  if (err == MSPACK_ERR_OK) return NO_ERROR;
  std::filesystem::remove(*host, ec);  // no half-written file stays behind
  return err == MSPACK_ERR_OPEN ? ERROR_ACCESS_DENIED : ERROR_INVALID_DATA;
}

// Offers one file; false ends the iteration with the last error set.
bool offer_file(mscab_decompressor* decompressor, mscabd_file* file, const std::string& cabinet_path,
                PSP_FILE_CALLBACK_A callback, PVOID context) {
  FILE_IN_CABINET_INFO_A info{};
  info.NameInCabinet = file->filename;
  info.FileSize = file->length;
  info.DosDate = dos_date(file);
  info.DosTime = dos_time(file);
  info.DosAttribs = static_cast<WORD>(file->attribs & 0x3F);
  const UINT answer = callback(context, SPFILENOTIFY_FILEINCABINET, reinterpret_cast<UINT_PTR>(&info),
                               reinterpret_cast<UINT_PTR>(cabinet_path.c_str()));
  if (answer == FILEOP_SKIP) return true;
  if (answer != FILEOP_DOIT) {
    if (info.Win32Error != NO_ERROR) SetLastError(info.Win32Error);
    return false;
  }
  info.FullTargetName[MAX_PATH - 1] = '\0';
  const DWORD error = extract(decompressor, file, info.FullTargetName);
  FILEPATHS_A paths{info.FullTargetName, file->filename, static_cast<UINT>(error), 0};
  const UINT verdict = callback(context, SPFILENOTIFY_FILEEXTRACTED, reinterpret_cast<UINT_PTR>(&paths), 0);
  if (error != NO_ERROR) {
    SetLastError(error);  // a file that cannot be extracted ends the iteration
    return false;
  }
  if (verdict != NO_ERROR) {
    SetLastError(verdict);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace vwin::setupapi

using namespace vwin;
using namespace vwin::setupapi;

extern "C" BOOL WINAPI SetupIterateCabinetA(PCSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_A MsgHandler,
                                            PVOID Context) {
  if (!CabinetFile || !MsgHandler || Reserved != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string cabinet_path;
  std::filesystem::path host;
  if (!resolve_cabinet(CabinetFile, cabinet_path, host)) return FALSE;

  Decompressor decompressor(mspack_create_cab_decompressor(nullptr));
  if (!decompressor) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  OpenCabinet cabinet(decompressor.get(), decompressor->open(decompressor.get(), host.c_str()));
  if (!cabinet.get()) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }

  const auto [folder, name] = split_path(cabinet_path);
  CABINET_INFO_A info{folder.c_str(), name.c_str(), "", cabinet.get()->set_id,
                      static_cast<USHORT>(cabinet.get()->set_index)};
  const UINT answer = MsgHandler(Context, SPFILENOTIFY_CABINETINFO, reinterpret_cast<UINT_PTR>(&info), 0);
  if (answer != NO_ERROR) {
    SetLastError(answer);
    return FALSE;
  }
  for (mscabd_file* file = cabinet.get()->files; file; file = file->next)
    if (!offer_file(decompressor.get(), file, cabinet_path, MsgHandler, Context)) return FALSE;
  SetLastError(NO_ERROR);
  return TRUE;
}
