/*
 * Finds the ports a monitor DLL describes without running it: the text comes from a ".ports" file
 * beside the DLL if one can be read, or else from the block that starts at the marker inside the
 * DLL. parse_monitor_description turns key=value lines into fixed port names, registry keys to
 * list and a description. described_ports then joins the fixed names with the value names read
 * from those keys at each call.
 */
#include "spooler/monitor_description.h"

#include <fstream>
#include <iterator>

#include "base/base.h"
#include "registry/registry.h"

namespace vwin::spooler {
namespace {

// 16 MiB (16777216 bytes); larger files are not read at all, whether they are the side file or the
// DLL itself.
constexpr std::uintmax_t kLargestScannedDll = 16u << 20;

// Carriage return is trimmed only at the end, which handles CRLF lines; spaces and tabs are
// trimmed at both ends.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::optional<std::string> file_text(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The size is checked before reading, so a huge file is never loaded into memory; a file that
  // cannot be statted is treated as absent.
  if (ec || size > kLargestScannedDll) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "HKLM\X" or "HKEY_LOCAL_MACHINE\X" -> "X"; other roots are not read.
std::optional<std::u16string> machine_subkey(std::string_view path) {
  // Roots are matched ignoring case, and something must follow the backslash; "hklm\SOFTWARE\X"
  // gives "SOFTWARE\X", while "HKLM\" alone gives nothing.
  for (std::string_view root : {"HKLM\\", "HKEY_LOCAL_MACHINE\\"})
    if (path.size() > root.size() && iequals_ascii(path.substr(0, root.size()), root))
      return to_utf16(path.substr(root.size()));
  return std::nullopt;
}

}  // namespace

MonitorDescription parse_monitor_description(std::string_view text) {
  MonitorDescription description;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The last line may lack a newline; npos makes it the final line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto equals = line.find('=');
    // Lines without '=' are skipped, which includes the "[vwin port monitor]" marker line.
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    // Keys are matched ignoring case; unknown keys are ignored.
    if (iequals_ascii(key, "Ports")) {
      for (std::string_view rest = value; !rest.empty();) {
        const auto comma = rest.find(',');
        const std::string_view port = trimmed(rest.substr(0, comma));
        // Empty entries are dropped, so "A:, ,B:" gives two ports, A: and B:.
        if (!port.empty()) description.ports.push_back(to_utf16(port));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
    } else if (iequals_ascii(key, "PortsFromKey")) {
      // PortsFromKey lines accumulate; values under roots other than the local machine are
      // dropped.
      if (auto subkey = machine_subkey(value)) description.port_keys.push_back(std::move(*subkey));
    } else if (iequals_ascii(key, "Description")) {
      // A repeated Description line replaces the earlier one.
      description.description = to_utf16(value);
    }
  }
  return description;
}

std::optional<MonitorDescription> read_monitor_description(const std::filesystem::path& dll) {
  // A readable side file wins even if it names no ports; a missing or oversized one falls back to
  // scanning the DLL.
  if (auto beside = file_text(dll.string() + ".ports")) return parse_monitor_description(*beside);
  auto content = file_text(dll);
  if (!content) return std::nullopt;
  const auto start = content->find(kMonitorDescriptionMarker);
  if (start == std::string::npos) return std::nullopt;
  // If no NUL follows the marker, end is npos and substr takes the rest of the file.
  const auto end = content->find('\0', start);
  return parse_monitor_description(std::string_view(*content).substr(start, end - start));
}

std::vector<std::u16string> described_ports(const MonitorDescription& description) {
  std::vector<std::u16string> ports = description.ports;
  // Registry keys are read at each call, so ports added under them appear without re-reading the
  // DLL; an empty value name is skipped.
  for (const auto& key : description.port_keys)
    for (auto& name : registry::value_names(HKEY_LOCAL_MACHINE, key, registry::View::native))
      if (!name.empty()) ports.push_back(std::move(name));
  return ports;
}

}  // namespace vwin::spooler
