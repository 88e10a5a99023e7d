// The machine: one emulated Windows installation in a directory (machine.ini, drive_c/, hives, state/),
// and the process of the machine that this Linux process plays (its bitness and current directory).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin {

enum class Arch { x86, x64 };
enum class ProductType { workstation, server };
enum class Bitness { b32, b64 };

struct UsbDevice {
  std::string hardware_id;  // for example USB\VID_0FE6&PID_811E&REV_0100
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::uint16_t bcd_device = 0;
  std::string manufacturer;
  std::string product;
  std::string serial_number;
};

struct MachineConfig {
  std::string os = "7";  // preset name the machine was made from
  DWORD major = 6;
  DWORD minor = 1;
  DWORD build = 7601;
  std::string service_pack = "Service Pack 1";
  ProductType product_type = ProductType::workstation;
  Arch arch = Arch::x64;
  LANGID language = 0x0409;
  UINT ansi_code_page = 1252;
  std::string user = "Administrator";
  bool administrator = true;
  std::vector<UsbDevice> usb_devices;
  // Local port name in upper case ("LPT1:", "COM2:", "USB001") -> device it reaches:
  // "file:/host/path" (bytes appended) or "tcp:HOST:PORT".
  std::map<std::string, std::string> port_devices;
};

struct OsPreset {
  std::string_view name;  // "2000", "xp", ..., "8.1"
  std::string_view display_name;
  DWORD major, minor, build;
  std::string_view service_pack;
  ProductType product_type;
  bool has_x86, has_x64;
};

const std::vector<OsPreset>& os_presets();
const OsPreset* find_os_preset(std::string_view name);
// ANSI code page the platform uses for a system language: 936 for 0x0804/0x1004, 950 for
// 0x0404/0x0C04, 1252 otherwise.
UINT code_page_for_language(LANGID language);
// A configuration made from a preset, with the default user; nullopt when the preset is unknown or
// does not exist for the architecture.
std::optional<MachineConfig> config_from_preset(std::string_view os, Arch arch, LANGID language);

class Machine {
 public:
  // Reads machine.ini; on failure `error` names the file and line.
  static std::optional<Machine> open(const std::filesystem::path& root, std::string& error);
  // Writes machine.ini and the folders of drive_c for the version; refuses an existing machine.
  static std::optional<Machine> create(const std::filesystem::path& root, const MachineConfig& config,
                                       std::string& error);
  static std::optional<Machine> open_or_create(const std::filesystem::path& root, std::string& error);

  const std::filesystem::path& root() const { return root_; }
  const MachineConfig& config() const { return config_; }
  std::filesystem::path drive_c() const { return root_ / "drive_c"; }
  std::filesystem::path state_dir() const { return root_ / "state"; }
  std::filesystem::path hive_file(std::string_view name) const { return root_ / name; }

  bool is_x64() const { return config_.arch == Arch::x64; }
  bool before_vista() const { return config_.major < 6; }
  // Windows paths of the standard folders, for example C:\Windows, C:\Windows\system32.
  std::u16string windows_dir() const;
  std::u16string system_dir() const;  // the native system folder (System32)
  std::u16string wow64_dir() const;   // SysWOW64; empty on x86
  std::u16string profiles_dir() const;
  std::u16string user_profile_dir() const;
  std::u16string appdata_dir() const;
  std::u16string local_appdata_dir() const;
  std::u16string temp_dir() const;
  std::u16string program_files_dir() const;
  std::u16string fonts_dir() const;
  // Spooler environment name of the native architecture: "Windows x64" or "Windows NT x86".
  std::u16string native_environment() const;
  // Short environment folder under spool\drivers: "x64" or "w32x86".
  std::u16string native_environment_dir() const;

  std::string summary() const;  // the text `vwin info` prints

 private:
  Machine(std::filesystem::path root, MachineConfig config) : root_(std::move(root)), config_(std::move(config)) {}
  std::filesystem::path root_;
  MachineConfig config_;
};

std::string format_machine_ini(const MachineConfig& config);
// Parses machine.ini text; on failure `error` holds "<file>:<line>: <reason>".
std::optional<MachineConfig> parse_machine_ini(std::string_view text, const std::string& file_name, std::string& error);

// ---- the process ----

struct ProcessOptions {
  std::filesystem::path machine_root;
  Bitness bitness = Bitness::b64;
  // Windows path of the program's file, for GetModuleFileName(NULL) and the loader's search order.
  std::u16string image_path;
  std::u16string current_directory;  // empty: the folder of image_path, or C:\ when that is empty too
};

// The options of a program the shell or `vwin run` started on a machine, from the environment they pass:
// VWIN_MACHINE (else ./machine), VWIN_IMAGE_PATH (else default_image_path) and VWIN_CURRENT_DIRECTORY (else
// the program's folder).
ProcessOptions process_options_from_environment(Bitness bitness, std::u16string_view default_image_path);

// Opens the machine and makes this process one of its processes. A 64-bit process on an x86 machine
// is refused. May be called again (tests move from one fresh machine to the next).
bool attach_process(const ProcessOptions& options, std::string& error);
bool process_attached();
const Machine& machine();
Bitness process_bitness();
bool is_wow64_process();  // a 32-bit process on an x64 machine
const std::u16string& process_image_path();
// Incremented on every attach; modules drop caches of an earlier machine when it changes.
std::uint64_t machine_generation();

// File-system redirection of this thread (System32 -> SysWOW64 for a WOW64 process).
bool fs_redirection_enabled();
void set_fs_redirection_enabled(bool enabled);

// ---- Windows paths ----

std::u16string current_directory();
// Sets the current directory; the folder must exist. Last error set on failure.
bool set_current_directory(std::u16string_view path);

// GetFullPathName's rules: relative paths against the current directory (or the drive's root for
// "\x"), "/" as "\", "." removed, ".." never above the drive root, repeated separators joined.
// Only drive C exists; another drive fails with ERROR_PATH_NOT_FOUND. No length limit here.
std::optional<std::u16string> full_path(std::u16string_view path);

enum class PathLimit { max_path, none };

// The file on the Linux disk that a Windows path names. Existing components are found without regard
// to case; the first missing one and all after it keep the case given. WOW64 file-system redirection
// is applied when enabled for this thread. Fails (last error set, nullopt) for another drive
// (ERROR_PATH_NOT_FOUND), an empty path (ERROR_PATH_NOT_FOUND) or, with PathLimit::max_path, a full
// path of MAX_PATH characters or more (ERROR_FILENAME_EXCED_RANGE).
std::optional<std::filesystem::path> host_path(std::u16string_view path, PathLimit limit = PathLimit::max_path);
// The same, with redirection decided by the caller (the spooler is a native process).
std::optional<std::filesystem::path> host_path_unredirected(std::u16string_view path,
                                                            PathLimit limit = PathLimit::max_path);
// The Windows path of a file below drive_c; nullopt when it lies outside.
std::optional<std::u16string> windows_path_of(const std::filesystem::path& host);

// Last-error code for a failed Linux call on `host`: ERROR_PATH_NOT_FOUND when the parent folder is
// missing, ERROR_FILE_NOT_FOUND when only the file is, ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS, ...
DWORD error_from_errno(int err, const std::filesystem::path& host);

}  // namespace vwin
