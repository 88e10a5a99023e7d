// SHGetSpecialFolderPath: the standard folders of the machine's version and user. A 32-bit process on
// a 64-bit machine is given "Program Files (x86)" for the program files folder, as the platform does.
// A folder that does not exist is reported only when the caller asks to create it.
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "shlobj.h"
#include "winerror.h"

using namespace vwin;

namespace {

// A fixed path, not one taken from the machine.
constexpr const char16_t* kProgramFilesX86 = u"C:\\Program Files (x86)";

// Before Vista the Start Menu lives in the user profile; later versions keep it under the roaming
// application data folder.
std::u16string start_menu_programs(const Machine& m) {
  if (m.before_vista()) return m.user_profile_dir() + u"\\Start Menu\\Programs";
  return m.appdata_dir() + u"\\Microsoft\\Windows\\Start Menu\\Programs";
}

std::optional<std::u16string> special_folder(int csidl) {
  const Machine& m = machine();
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return m.user_profile_dir() + u"\\Desktop";
    case CSIDL_PERSONAL:
      return m.user_profile_dir() + (m.before_vista() ? u"\\My Documents" : u"\\Documents");
    case CSIDL_PROFILE:
      return m.user_profile_dir();
    case CSIDL_APPDATA:
      return m.appdata_dir();
    case CSIDL_LOCAL_APPDATA:
      return m.local_appdata_dir();
    case CSIDL_COMMON_APPDATA:
      // Before Vista shared application data sits under "All Users" in the profiles folder; later
      // versions use a fixed path.
      return m.before_vista() ? m.profiles_dir() + u"\\All Users\\Application Data" : u"C:\\ProgramData";
    case CSIDL_PROGRAMS:
      return start_menu_programs(m);
    case CSIDL_STARTUP:
      return start_menu_programs(m) + u"\\Startup";
    case CSIDL_WINDOWS:
      return m.windows_dir();
    case CSIDL_FONTS:
      return m.fonts_dir();
    case CSIDL_SYSTEM:
      return m.system_dir();
    // On a 64-bit machine the 32-bit system folder is the WOW64 one.
    case CSIDL_SYSTEMX86:
      return m.is_x64() ? m.wow64_dir() : m.system_dir();
    case CSIDL_PROGRAM_FILES:
      // This choice depends on the calling process being WOW64, whereas CSIDL_PROGRAM_FILESX86
      // below depends only on the machine.
      return is_wow64_process() ? kProgramFilesX86 : m.program_files_dir();
    case CSIDL_PROGRAM_FILESX86:
      return m.is_x64() ? kProgramFilesX86 : m.program_files_dir();
    default:
      // Unknown values, including any with leftover flag bits, end up as ERROR_INVALID_PARAMETER
      // in folder_for.
      return std::nullopt;
  }
}

// The folder must exist, or be made when `create` is set.
bool folder_present(const std::u16string& folder, bool create) {
  const auto host = host_path(folder);
  if (!host) return false;
  std::error_code ec;
  // A file at the path counts as absent; create_directories then fails on it, and that error is
  // reported.
  if (std::filesystem::is_directory(*host, ec)) return true;
  if (!create) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::filesystem::create_directories(*host, ec);
  if (!ec) return true;
  // The error_code value is passed on as an errno.
  SetLastError(error_from_errno(ec.value(), *host));
  return false;
}

std::optional<std::u16string> folder_for(LPVOID buffer, int csidl, BOOL fCreate) {
  // A null buffer and a call made before the process is attached both give
  // ERROR_INVALID_PARAMETER.
  if (!buffer || !process_attached()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  // Creation is asked for through either the argument or the CSIDL_FLAG_CREATE bit. The bit is
  // stripped before lookup, so CSIDL_APPDATA | CSIDL_FLAG_CREATE finds the application data
  // folder.
  const bool create = fCreate || (csidl & CSIDL_FLAG_CREATE);
  const auto folder = special_folder(csidl & ~CSIDL_FLAG_CREATE);
  if (!folder) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  if (!folder_present(*folder, create)) return std::nullopt;
  return folder;
}

}  // namespace

// The buffer holds MAX_PATH characters.
extern "C" BOOL WINAPI SHGetSpecialFolderPathW(HWND, LPWSTR pszPath, int csidl, BOOL fCreate) {
  const auto folder = folder_for(pszPath, csidl, fCreate);
  if (!folder) return FALSE;
  // A path longer than the buffer is cut to fit MAX_PATH characters.
  copy_truncated(*folder, pszPath, MAX_PATH);
  return TRUE;
}

extern "C" BOOL WINAPI SHGetSpecialFolderPathA(HWND, LPSTR pszPath, int csidl, BOOL fCreate) {
  const auto folder = folder_for(pszPath, csidl, fCreate);
  if (!folder) return FALSE;
  // The ANSI form is cut to MAX_PATH - 1 bytes so the nul fits.
  const std::string ansi = wide_to_ansi(*folder).substr(0, MAX_PATH - 1);
  std::copy(ansi.begin(), ansi.end(), pszPath);
  pszPath[ansi.size()] = 0;
  return TRUE;
}
