/*
 * Creates, opens and describes a machine: a host folder holding machine.ini and a drive_c tree
 * laid out like the configured Windows version. Machine::create refuses a folder that already has
 * machine.ini, makes the standard folders through plain_host_path, the state folder and the system
 * files, and writes machine.ini last; open only parses an existing ini. The Windows-path accessors
 * derive every folder from windows_dir, before_vista and is_x64, and summary prints them together
 * with the configuration.
 */
#include "machine/machine.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "base/base.h"
#include "machine/system_files.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, with no newline translation.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A machine.ini is never seen half written. It is made once, by a tool that reports its failure, so
// it needs no sync to disk.
bool write_machine_file(const fs::path& file, const std::string& text, std::string& error) {
  // A nonzero result is an errno value, which strerror turns into the message.
  const int failure = write_file_atomically(file, text, Durability::replace);
  if (failure != 0) error = "cannot write " + file.string() + ": " + std::strerror(failure);
  return failure == 0;
}

// Gives names only for the language ids listed here; summary prints any other id next to a generic
// word.
std::string language_name(LANGID language) {
  switch (language) {
    case 0x0409:
      return "English (United States)";
    case 0x0809:
      return "English (United Kingdom)";
    case 0x0804:
      return "Chinese (Simplified, PRC)";
    case 0x1004:
      return "Chinese (Simplified, Singapore)";
    case 0x0404:
      return "Chinese (Traditional, Taiwan)";
    case 0x0C04:
      return "Chinese (Traditional, Hong Kong SAR)";
    case 0x0416:
      return "Portuguese (Brazil)";
    case 0x0816:
      return "Portuguese (Portugal)";
    default:
      return "language";
  }
}

// Folders below drive_c that a fresh installation of the machine's version has, as Windows paths.
std::vector<std::u16string> standard_folders(const Machine& m) {
  // All folders come from windows_dir and system_dir, so their case follows the version, e.g.
  // "system32" before Vista.
  const std::u16string win = m.windows_dir();
  const std::u16string sys = m.system_dir();
  std::vector<std::u16string> folders = {
      win,
      sys,
      sys + u"\\drivers",
      sys + u"\\drivers\\etc",
      sys + u"\\spool\\PRINTERS",
      sys + u"\\spool\\drivers\\color",
      sys + u"\\spool\\drivers\\w32x86\\3",
      sys + u"\\spool\\prtprocs\\w32x86",
      win + u"\\inf",
      win + u"\\Fonts",
      win + u"\\Temp",
      m.program_files_dir(),
      m.appdata_dir(),
      m.local_appdata_dir(),
      m.temp_dir(),
      m.user_profile_dir() + (m.before_vista() ? u"\\My Documents" : u"\\Documents"),
      m.user_profile_dir() + u"\\Desktop",
  };
  // Only x64 machines get SysWOW64, the x64 driver and print-processor folders, and Program Files
  // (x86).
  if (m.is_x64()) {
    folders.push_back(m.wow64_dir());
    folders.push_back(sys + u"\\spool\\drivers\\x64\\3");
    folders.push_back(sys + u"\\spool\\prtprocs\\x64");
    folders.push_back(u"C:\\Program Files (x86)");
  }
  // Before Vista, drivers are cached under Driver Cache; later versions use the DriverStore
  // instead.
  if (m.before_vista()) {
    folders.push_back(win + u"\\Driver Cache\\i386");
    if (m.is_x64()) folders.push_back(win + u"\\Driver Cache\\AMD64");
  } else {
    folders.push_back(sys + u"\\DriverStore\\FileRepository");
  }
  return folders;
}

// The Linux path of a Windows path below C:\, built by joining its components as given.
fs::path plain_host_path(const Machine& m, std::u16string_view windows_path) {
  fs::path out = m.drive_c();
  // The path must start with "C:\"; "C:\Windows\Fonts" becomes drive_c/Windows/Fonts, with the
  // case of each part kept.
  std::u16string_view rest = windows_path.substr(3);  // after "C:\"
  while (!rest.empty()) {
    const auto cut = rest.find(u'\\');
    out /= to_utf8(rest.substr(0, cut));
    // The last component has no backslash after it; it is appended whole, and then the loop ends.
    if (cut == std::u16string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return out;
}

}  // namespace

std::optional<Machine> Machine::open(const fs::path& root, std::string& error) {
  const fs::path ini = root / "machine.ini";
  if (!fs::exists(ini)) {
    error = ini.string() + ": no such machine (vwin init creates one)";
    return std::nullopt;
  }
  auto config = parse_machine_ini(read_file(ini), ini.string(), error);
  if (!config) return std::nullopt;
  // The root is made absolute, so the machine's paths do not depend on the current folder.
  return Machine(fs::absolute(root), std::move(*config));
}

std::optional<Machine> Machine::create(const fs::path& root, const MachineConfig& config, std::string& error) {
  if (fs::exists(root / "machine.ini")) {
    error = (root / "machine.ini").string() + ": a machine exists here already";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(root, ec);
  Machine machine(fs::absolute(root), config);
  for (const auto& folder : standard_folders(machine)) fs::create_directories(plain_host_path(machine, folder), ec);
  fs::create_directories(machine.state_dir(), ec);
  // System files go into the Windows folder only after the folders they land in exist.
  install_system_files(config, plain_host_path(machine, machine.windows_dir()));
  if (ec) {
    error = "cannot create the machine in " + root.string() + ": " + ec.message();
    return std::nullopt;
  }
  // machine.ini is written last, so a failure before this point leaves no machine.ini, and create
  // can run again on the same root.
  if (!write_machine_file(root / "machine.ini", format_machine_ini(config), error)) return std::nullopt;
  return machine;
}

std::optional<Machine> Machine::open_or_create(const fs::path& root, std::string& error) {
  if (fs::exists(root / "machine.ini")) return open(root, error);
  // The default machine: preset "7", x64, language 0x0409, which language_name lists as English
  // (United States).
  return create(root, *config_from_preset("7", Arch::x64, 0x0409), error);
}

std::u16string Machine::windows_dir() const {
  // Version 5.0 alone uses C:\WINNT; other pre-Vista versions use C:\WINDOWS.
  if (config_.major == 5 && config_.minor == 0) return u"C:\\WINNT";
  return before_vista() ? u"C:\\WINDOWS" : u"C:\\Windows";
}

std::u16string Machine::system_dir() const {
  return windows_dir() + (before_vista() ? u"\\system32" : u"\\System32");
}

std::u16string Machine::wow64_dir() const {
  // x86 machines have no WOW64 folder and get an empty string.
  return is_x64() ? windows_dir() + u"\\SysWOW64" : u"";
}

std::u16string Machine::profiles_dir() const {
  return before_vista() ? u"C:\\Documents and Settings" : u"C:\\Users";
}

std::u16string Machine::user_profile_dir() const {
  return profiles_dir() + u"\\" + to_utf16(config_.user);
}

std::u16string Machine::appdata_dir() const {
  return user_profile_dir() + (before_vista() ? u"\\Application Data" : u"\\AppData\\Roaming");
}

std::u16string Machine::local_appdata_dir() const {
  return user_profile_dir() + (before_vista() ? u"\\Local Settings\\Application Data" : u"\\AppData\\Local");
}

std::u16string Machine::temp_dir() const {
  return user_profile_dir() + (before_vista() ? u"\\Local Settings\\Temp" : u"\\AppData\\Local\\Temp");
}

std::u16string Machine::program_files_dir() const {
  // The same on every version; the x86 folder of x64 machines is added only by standard_folders.
  return u"C:\\Program Files";
}

std::u16string Machine::fonts_dir() const {
  return windows_dir() + u"\\Fonts";
}

std::u16string Machine::native_environment() const {
  // The environment name of the native architecture; native_environment_dir gives the folder name
  // used under spool\drivers.
  return is_x64() ? u"Windows x64" : u"Windows NT x86";
}

std::u16string Machine::native_environment_dir() const {
  return is_x64() ? u"x64" : u"w32x86";
}

std::string Machine::summary() const {
  const OsPreset* preset = find_os_preset(config_.os);
  std::ostringstream out;
  char language[8];
  // 0x0804 prints as "0x0804": six characters and the terminator fit the 8-byte buffer.
  std::snprintf(language, sizeof language, "0x%04X", config_.language);
  out << "Machine:        " << root_.string() << "\n"
      << "Windows:        " << (preset ? std::string(preset->display_name) : "Windows " + config_.os)
      << (config_.service_pack.empty() ? "" : " " + config_.service_pack) << " (version " << config_.major << "."
      << config_.minor << "." << config_.build << ", "
      << (config_.product_type == ProductType::server ? "server" : "workstation") << ")\n"
      << "Architecture:   " << (is_x64() ? "x64" : "x86") << "\n"
      << "Language:       " << language << " " << language_name(config_.language) << ", ANSI code page "
      << config_.ansi_code_page << "\n"
      << "User:           " << config_.user << (config_.administrator ? " (administrator)" : " (standard user)") << "\n"
      << "Windows folder: " << to_utf8(windows_dir()) << "\n"
      << "System folder:  " << to_utf8(system_dir()) << "\n";
  // The WOW64 line is printed only where wow64_dir is not empty.
  if (is_x64()) out << "WOW64 folder:   " << to_utf8(wow64_dir()) << "\n";
  // The driver folder shown is the native environment's "3" folder, e.g. spool\drivers\x64\3 on
  // x64.
  out << "Drivers:        " << to_utf8(system_dir()) << "\\spool\\drivers\\" << to_utf8(native_environment_dir())
      << "\\3\n"
      << "Application data: " << to_utf8(appdata_dir()) << "\n"
      << "Temp folder:    " << to_utf8(temp_dir()) << "\n";
  // One line per configured USB device, then one per port and the device it reaches.
  for (const auto& d : config_.usb_devices) out << "USB device:     " << d.hardware_id << " " << d.product << "\n";
  for (const auto& [port, device] : config_.port_devices) out << "Port " << port << " reaches " << device << "\n";
  return out.str();
}

}  // namespace vwin
