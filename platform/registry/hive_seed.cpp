// The keys a freshly installed Windows has, for a machine whose hive does not exist yet.
#include <cstdio>

#include "base/base.h"
#include "machine/machine.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

// Splits a backslash path into names and creates whichever keys along it are missing, returning
// the last one. Existing keys are reused, so two calls with the same path reach the same key. The
// reference points into the parent's subkey vector, so adding a sibling under that parent can move
// it; each caller finishes with one child before it creates the next.
Key& at(Key& root, std::u16string_view path) {
  KeyPath names;
  split_subkey(path, names);
  return make_key(root, names);
}

// The data includes a terminating UTF-16 zero, so "ab" is stored as 6 bytes and an empty string as
// 2.
void set_text(Key& key, std::u16string_view name, std::u16string_view text, DWORD type = REG_SZ) {
  key.set_value(name, type, bytes_of(std::u16string(text) + u'\0'));
}

// Keeps only the low 16 bits and pads them to four uppercase hex digits: 0x1A gives "001A" and
// 0x12345 gives "2345".
std::u16string hex4(unsigned n) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", n & 0xFFFF);
  return to_utf16(text);
}

// The base is the preset's display name, or "Windows" when the OS has no preset. Below major
// version 6 only "Microsoft " is prefixed. From 6 on, a server gets " Standard", and a client gets
// " (TM) Business" at minor 0 or " Professional" otherwise; with no preset, a 6.1 client gives
// "Windows Professional".
std::u16string product_name(const MachineConfig& config) {
  const OsPreset* preset = find_os_preset(config.os);
  const std::u16string name = to_utf16(preset ? preset->display_name : "Windows");
  if (config.major < 6) return u"Microsoft " + name;
  if (config.product_type == ProductType::server) return name + u" Standard";
  return config.minor == 0 ? name + u" (TM) Business" : name + u" Professional";
}

// On x64 this runs for the native key and again for its Wow6432Node copy, so both views report the
// same version. CSDVersion is omitted without a service pack. EditionID and InstallationType exist
// only from Vista on and follow the same server and minor rules as the product name.
void seed_nt_current_version(Key& key, const Machine& machine) {
  const MachineConfig& config = machine.config();
  set_text(key, u"ProductName", product_name(config));
  set_text(key, u"CurrentVersion", to_utf16(std::to_string(config.major) + "." + std::to_string(config.minor)));
  set_text(key, u"CurrentBuildNumber", to_utf16(std::to_string(config.build)));
  set_text(key, u"CurrentBuild", to_utf16(std::to_string(config.build)));
  if (!config.service_pack.empty()) set_text(key, u"CSDVersion", to_utf16(config.service_pack));
  set_text(key, u"CurrentType", u"Multiprocessor Free");
  set_text(key, u"SoftwareType", u"System");
  set_text(key, u"SystemRoot", machine.windows_dir());
  set_text(key, u"PathName", machine.windows_dir());
  set_text(key, u"RegisteredOwner", to_utf16(config.user));
  set_text(key, u"RegisteredOrganization", u"");
  if (!machine.before_vista()) {
    const bool server = config.product_type == ProductType::server;
    set_text(key, u"EditionID", server ? u"ServerStandard" : config.minor == 0 ? u"Business" : u"Professional");
    set_text(key, u"InstallationType", server ? u"Server" : u"Client");
  }
}

// With wow32 the 32-bit view's ProgramFilesDir and CommonFilesDir name the x86 folder. On x64 both
// views also get the "(x86)" entries, and from Vista on they get the W6432 entries naming the
// native folder. Uninstall is created with no values.
void seed_windows_current_version(Key& key, const Machine& machine, bool wow32) {
  const std::u16string x86_dir = u"C:\\Program Files (x86)";
  const std::u16string program_files = wow32 ? x86_dir : machine.program_files_dir();
  set_text(key, u"ProgramFilesDir", program_files);
  set_text(key, u"CommonFilesDir", program_files + u"\\Common Files");
  if (machine.is_x64()) {
    set_text(key, u"ProgramFilesDir (x86)", x86_dir);
    set_text(key, u"CommonFilesDir (x86)", x86_dir + u"\\Common Files");
    if (!machine.before_vista()) {
      set_text(key, u"ProgramW6432Dir", machine.program_files_dir());
      set_text(key, u"CommonW6432Dir", machine.program_files_dir() + u"\\Common Files");
    }
  }
  set_text(key, u"DevicePath", u"%SystemRoot%\\inf", REG_EXPAND_SZ);
  at(key, u"Uninstall");
}

void seed_ports(Key& key) {
  // Values keep the order they were first set, so they enumerate as COM1: to COM4:, FILE:, LPT1:
  // to LPT3:, then NUL:.
  for (int n = 1; n <= 4; ++n) set_text(key, to_utf16("COM" + std::to_string(n) + ":"), u"9600,n,8,1");
  set_text(key, u"FILE:", u"");
  for (int n = 1; n <= 3; ++n) set_text(key, to_utf16("LPT" + std::to_string(n) + ":"), u"");
  set_text(key, u"NUL:", u"");
}

void seed_environment(Key& environments, std::u16string_view name, std::u16string_view directory) {
  Key& environment = at(environments, name);
  set_text(environment, u"Directory", directory);
  at(environment, u"Drivers\\Version-3");
  set_text(at(environment, u"Print Processors\\winprint"), u"Driver", u"winprint.dll");
}

void seed_print(Key& print, const Machine& machine) {
  Key& environments = at(print, u"Environments");
  seed_environment(environments, u"Windows NT x86", u"w32x86");
  if (machine.is_x64()) seed_environment(environments, u"Windows x64", u"x64");
  Key& monitors = at(print, u"Monitors");
  set_text(at(monitors, u"Local Port"), u"Driver", u"localspl.dll");
  set_text(at(monitors, u"Standard TCP/IP Port"), u"Driver", u"tcpmon.dll");
  set_text(at(monitors, u"USB Monitor"), u"Driver", u"usbmon.dll");
  if (!machine.before_vista()) set_text(at(monitors, u"WSD Port"), u"Driver", u"WSDMon.dll");
  at(print, u"Printers");
}

void seed_nls(Key& nls, const MachineConfig& config) {
  Key& language = at(nls, u"Language");
  set_text(language, u"Default", hex4(config.language));
  set_text(language, u"InstallLanguage", hex4(config.language));
  Key& code_page = at(nls, u"CodePage");
  set_text(code_page, u"ACP", to_utf16(std::to_string(config.ansi_code_page)));
  // An ANSI code page of 1252 is paired with OEM code page 437; any other value is stored
  // unchanged as the OEM code page too.
  const UINT oem = config.ansi_code_page == 1252 ? 437 : config.ansi_code_page;
  set_text(code_page, u"OEMCP", to_utf16(std::to_string(oem)));
}

// On x64 the two CurrentVersion keys and Ports are seeded a second time under Wow6432Node, the
// place apply_view sends the 32-bit view; SOFTWARE\Classes gets no copy.
Key seed_machine(const Machine& machine) {
  Key root;
  at(root, u"HARDWARE\\DESCRIPTION\\System");
  at(root, u"SOFTWARE\\Classes");
  seed_nt_current_version(at(root, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), machine);
  seed_ports(at(root, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports"));
  seed_windows_current_version(at(root, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), machine, false);
  if (machine.is_x64()) {
    seed_nt_current_version(at(root, u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion"), machine);
    seed_ports(at(root, u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Ports"));
    seed_windows_current_version(at(root, u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion"), machine, true);
  }
  Key& control = at(root, u"SYSTEM\\CurrentControlSet\\Control");
  seed_print(at(control, u"Print"), machine);
  seed_nls(at(control, u"Nls"), machine.config());
  Key& environment = at(control, u"Session Manager\\Environment");
  set_text(environment, u"OS", u"Windows_NT");
  set_text(environment, u"PROCESSOR_ARCHITECTURE", machine.is_x64() ? u"AMD64" : u"x86");
  set_text(environment, u"windir", u"%SystemRoot%", REG_EXPAND_SZ);
  // Services is added to CurrentControlSet last: inserting it can move Control within that key's
  // subkeys, and control and environment would then dangle.
  at(root, u"SYSTEM\\CurrentControlSet\\Services");
  return root;
}

// The user hive holds only empty keys and does not depend on the machine.
Key seed_user() {
  Key root;
  at(root, u"Software\\Classes");
  at(root, u"Software\\Microsoft\\Windows\\CurrentVersion");
  at(root, u"Control Panel");
  at(root, u"Environment");
  at(root, u"Printers");
  return root;
}

}  // namespace

Key seed_hive(Hive hive, const Machine& machine) {
  return hive == Hive::machine ? seed_machine(machine) : seed_user();
}

}  // namespace vwin::registry
