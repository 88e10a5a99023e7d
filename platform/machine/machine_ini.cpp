// machine.ini: what a machine is that cannot be seen from its files. A small INI dialect with fixed
// sections; anything unknown is an error that names the line, so a typing slip never goes unnoticed.
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <sstream>

#include "machine/machine.h"

namespace vwin {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so a file saved with CRLF line ends
// parses like one with LF. A line of only blanks becomes empty, and the parser skips it.
std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The eight-byte buffer holds "0x", four digits and the terminator, which fits the 16-bit values
// written here: 0x0409 for 1033.
std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// Decimal, or hex after a 0x or 0X prefix, and the whole text must be the number. "0x" alone is
// too short to take as hex, so it is read as decimal, and from_chars stops at the 'x' and fails.
std::optional<unsigned long> parse_number(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// MAJOR.MINOR.BUILD, each a decimal number that fits a DWORD.
std::optional<std::array<DWORD, 3>> parse_version(std::string_view text) {
  // The first two parts end at the next dot; the last takes everything that is left. So
  // "6.1.7601.5" fails because "7601.5" is not all digits, and "6.1" fails because no second dot
  // is found.
  std::array<DWORD, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = i + 1 < parts.size() ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(0, dot);
    unsigned long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // The explicit bound matters where unsigned long is 64 bits; where it is 32 bits, from_chars
    // already reports the overflow.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFul)
      return std::nullopt;
    parts[i] = static_cast<DWORD>(value);
    // For the last part, dot equals the size, so the clamp keeps remove_prefix from going past the
    // end.
    text.remove_prefix(std::min(dot + 1, text.size()));
  }
  return parts;
}

// A device a port reaches: "file:PATH" or "tcp:HOST:PORT" with a port from 1 to 65535.
bool valid_device(std::string_view device) {
  // "file:" needs at least one character after it. For tcp, the last colon splits off the port. So
  // "tcp:host" (the last colon is at 3) and "tcp::80" (at 4) are refused for lacking a port or a
  // host.
  if (device.rfind("file:", 0) == 0) return device.size() > 5;
  if (device.rfind("tcp:", 0) != 0) return false;
  const std::size_t colon = device.rfind(':');
  if (colon <= 4) return false;
  const auto port = parse_number(device.substr(colon + 1));
  // The digits-only check refuses a hex port such as "tcp:h:0x50", which parse_number alone would
  // accept.
  return port && device.substr(colon + 1).find_first_not_of("0123456789") == std::string_view::npos && *port >= 1 &&
         *port <= 65535;
}

// Only these exact lower-case words count; "Yes" or "on" is an error.
std::optional<bool> parse_flag(std::string_view text) {
  if (text == "yes" || text == "true" || text == "1") return true;
  if (text == "no" || text == "false" || text == "0") return false;
  return std::nullopt;
}

// Holds references to the caller's file name and error string. `line` is the 1-based number of the
// line being read; parse_machine_ini advances it before handling each line.
struct Parser {
  const std::string& file;
  std::string& error;
  int line = 0;

  // Always returns false, so a setter can write `return p.fail(...)`, and the parser can turn it
  // into nullopt with the comma operator.
  bool fail(const std::string& reason) {
    error = file + ":" + std::to_string(line) + ": " + reason;
    return false;
  }
};

// Keys are compared with their case. code_page_given records an explicit code_page so that the
// parser does not replace it afterwards with the language's default.
bool set_windows_key(Parser& p, MachineConfig& c, const std::string& key, const std::string& value,
                     bool& code_page_given) {
  if (key == "os") {
    c.os = value;
  } else if (key == "version") {
    auto version = parse_version(value);
    if (!version) return p.fail("version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '" + value + "'");
    c.major = (*version)[0];
    c.minor = (*version)[1];
    c.build = (*version)[2];
  } else if (key == "service_pack") {
    c.service_pack = value;
  } else if (key == "product_type") {
    if (value != "workstation" && value != "server") return p.fail("product_type must be workstation or server");
    c.product_type = value == "server" ? ProductType::server : ProductType::workstation;
  } else if (key == "architecture") {
    if (value != "x86" && value != "x64") return p.fail("architecture must be x86 or x64");
    c.arch = value == "x64" ? Arch::x64 : Arch::x86;
  } else if (key == "language") {
    auto id = parse_number(value);
    // Zero is refused, so a language id lies from 1 to 0xFFFF.
    if (!id || *id == 0 || *id > 0xFFFF) return p.fail("language must be a language id such as 0x0409");
    c.language = static_cast<LANGID>(*id);
  } else if (key == "code_page") {
    auto page = parse_number(value);
    if (!page || *page == 0 || *page > 65535) return p.fail("code_page must be a code page number such as 1252");
    c.ansi_code_page = static_cast<UINT>(*page);
    code_page_given = true;
  } else {
    return p.fail("unknown key '" + key + "' in [windows]");
  }
  return true;
}

bool set_user_key(Parser& p, MachineConfig& c, const std::string& key, const std::string& value) {
  if (key == "name") {
    if (value.empty() || value.find_first_of("\\/:*?\"<>|") != std::string::npos)
      return p.fail("user name must be a plain name");
    c.user = value;
  } else if (key == "administrator") {
    auto flag = parse_flag(value);
    if (!flag) return p.fail("administrator must be yes or no");
    c.administrator = *flag;
  } else {
    return p.fail("unknown key '" + key + "' in [user]");
  }
  return true;
}

bool set_usb_key(Parser& p, UsbDevice& d, const std::string& key, const std::string& value) {
  // Writes `out` only when the value parses and fits 16 bits; otherwise it returns the false from
  // fail and leaves the field unchanged. The text fields below take any value, including an empty
  // one.
  auto number16 = [&](std::uint16_t& out) {
    auto n = parse_number(value);
    if (!n || *n > 0xFFFF) return p.fail(key + " must be a 16-bit number");
    out = static_cast<std::uint16_t>(*n);
    return true;
  };
  if (key == "hardware_id")
    d.hardware_id = value;
  else if (key == "vendor_id")
    return number16(d.vendor_id);
  else if (key == "product_id")
    return number16(d.product_id);
  else if (key == "bcd_device")
    return number16(d.bcd_device);
  else if (key == "manufacturer")
    d.manufacturer = value;
  else if (key == "product")
    d.product = value;
  else if (key == "serial_number")
    d.serial_number = value;
  else
    return p.fail("unknown key '" + key + "' in a [usb] section");
  return true;
}

std::string upper(std::string text) {
  // Casting to unsigned char keeps toupper defined for bytes above 127.
  for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

// Reads the text line by line while tracking the current section. Keys that are never given keep
// the defaults of MachineConfig. The first error ends the parse, and `error` holds that line's
// message.
std::optional<MachineConfig> parse_machine_ini(std::string_view text, const std::string& file_name,
                                               std::string& error) {
  MachineConfig config;
  Parser p{file_name, error};
  enum class Section { none, windows, user, usb, ports } section = Section::none;
  bool code_page_given = false;
  // Where each key of each section was given: a key given twice is a slip that must not pass silently.
  std::map<std::string, int> first_line;
  std::string section_name;
  std::istringstream in{std::string(text)};
  std::string raw;
  while (std::getline(in, raw)) {
    ++p.line;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return p.fail("section header without ']'"), std::nullopt;
      const std::string name = trim(std::string_view(line).substr(1, line.size() - 2));
      // Each [usb] or [usb.*] header gets a name of its own, such as "usb#12", so each device may
      // repeat the same keys. A second [windows] header shares its name with the first, so a key
      // repeated across the two is still caught.
      section_name = name == "usb" || name.rfind("usb.", 0) == 0 ? name + "#" + std::to_string(p.line) : name;
      if (name == "windows")
        section = Section::windows;
      else if (name == "user")
        section = Section::user;
      else if (name == "ports")
        section = Section::ports;
      else if (name == "usb" || name.rfind("usb.", 0) == 0) {
        section = Section::usb;
        // Every usb header appends a device, and later keys fill usb_devices.back(). A header with
        // no keys leaves a device with all fields at their defaults.
        config.usb_devices.emplace_back();
      } else
        return p.fail("unknown section [" + name + "]"), std::nullopt;
      continue;
    }
    // The split is at the first '=', so a value, such as a file path, may itself contain '='.
    const auto eq = line.find('=');
    if (eq == std::string::npos) return p.fail("expected KEY = VALUE"), std::nullopt;
    const std::string key = trim(std::string_view(line).substr(0, eq));
    const std::string value = trim(std::string_view(line).substr(eq + 1));
    // The newline cannot occur inside a line, so a section and a key never run together. Port
    // names are upper-cased here, so "lpt1:" and "LPT1:" count as the same key, matching how they
    // are stored.
    const std::string where = section_name + "\n" + (section == Section::ports ? upper(key) : key);
    // The duplicate check comes before the section's own checks, so even a key outside any section
    // is recorded before it fails.
    if (auto [first, fresh] = first_line.emplace(where, p.line); !fresh)
      return p.fail("'" + key + "' is given twice (first on line " + std::to_string(first->second) + ")"), std::nullopt;
    bool ok = true;
    switch (section) {
      case Section::none:
        ok = p.fail("key outside a section");
        break;
      case Section::windows:
        ok = set_windows_key(p, config, key, value, code_page_given);
        break;
      case Section::user:
        ok = set_user_key(p, config, key, value);
        break;
      case Section::usb:
        ok = set_usb_key(p, config.usb_devices.back(), key, value);
        break;
      case Section::ports:
        // Any key name is accepted as a port; only the device it reaches is checked.
        if (!valid_device(value))
          ok = p.fail("a port reaches file:PATH or tcp:HOST:PORT, not '" + value + "'");
        else
          config.port_devices[upper(key)] = value;
        break;
    }
    if (!ok) return std::nullopt;
  }
  // The code page is derived only after all lines are read, so the order of language and code_page
  // within [windows] does not matter. For example, language = 0x0804 with no code_page gives 936.
  if (!code_page_given) config.ansi_code_page = code_page_for_language(config.language);
  return config;
}

// Writes every field, code_page included, so reading the file back keeps a code page that differs
// from the language's default. Values are written as they are; leading or trailing blanks in a
// value would be trimmed on reading.
std::string format_machine_ini(const MachineConfig& c) {
  std::ostringstream out;
  out << "; A machine of vwin: what cannot be seen from its files. See the README.\n"
      << "[windows]\n"
      << "os = " << c.os << "\n"
      << "version = " << c.major << "." << c.minor << "." << c.build << "\n"
      << "service_pack = " << c.service_pack << "\n"
      << "product_type = " << (c.product_type == ProductType::server ? "server" : "workstation") << "\n"
      << "architecture = " << (c.arch == Arch::x64 ? "x64" : "x86") << "\n"
      << "language = " << hex4(c.language) << "\n"
      << "code_page = " << c.ansi_code_page << "\n"
      << "\n[user]\n"
      << "name = " << c.user << "\n"
      << "administrator = " << (c.administrator ? "yes" : "no") << "\n";
  for (const auto& d : c.usb_devices) {
    out << "\n[usb]\n"
        << "hardware_id = " << d.hardware_id << "\n"
        << "vendor_id = " << hex4(d.vendor_id) << "\n"
        << "product_id = " << hex4(d.product_id) << "\n"
        << "bcd_device = " << hex4(d.bcd_device) << "\n"
        << "manufacturer = " << d.manufacturer << "\n"
        << "product = " << d.product << "\n"
        << "serial_number = " << d.serial_number << "\n";
  }
  // [ports] is always written, even when empty, and the std::map lists the ports in sorted order.
  out << "\n[ports]\n";
  for (const auto& [port, device] : c.port_devices) out << port << " = " << device << "\n";
  return out.str();
}

}  // namespace vwin
