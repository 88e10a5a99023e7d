/*
 * Reads and writes printer records in the registry, one subkey per printer under keys::printers(),
 * and splits a printer's port list. list_printers and find_printer read each value of a key
 * through read_printer. save_printer and remove_printer gather their changes in a RegistryBatch
 * and return what its apply call gives. ports_of, printer_uses_port and valid_printer_name work on
 * names and port strings only.
 */
#include "spooler/printers.h"

#include "base/base.h"
#include "spooler/print_registry.h"
#include "winerror.h"

namespace vwin::spooler {
namespace {

// The key's own name is passed along for Name. Priority and the two timeouts are given the same
// numbers the PrinterRecord declares as its defaults.
PrinterRecord read_printer(const std::u16string& key, std::u16string_view key_name) {
  PrinterRecord p;
  p.name = read_text(key, u"Name", key_name);
  p.share_name = read_text(key, u"Share Name");
  p.port = read_text(key, u"Port");
  p.driver = read_text(key, u"Printer Driver");
  p.comment = read_text(key, u"Description");
  p.location = read_text(key, u"Location");
  p.separator_file = read_text(key, u"Separator File");
  p.print_processor = read_text(key, u"Print Processor");
  p.datatype = read_text(key, u"Datatype");
  p.parameters = read_text(key, u"Parameters");
  p.attributes = read_number(key, u"Attributes");
  p.priority = read_number(key, u"Priority", 1);
  p.default_priority = read_number(key, u"Default Priority");
  p.start_time = read_number(key, u"StartTime");
  p.until_time = read_number(key, u"UntilTime");
  p.status = read_number(key, u"Status");
  p.device_not_selected_timeout = read_number(key, u"dnsTimeout", 15000);
  p.transmission_retry_timeout = read_number(key, u"txTimeout", 45000);
  return p;
}

}  // namespace

std::vector<PrinterRecord> list_printers() {
  std::vector<PrinterRecord> printers;
  for (const auto& name : subkeys_of(keys::printers())) printers.push_back(read_printer(keys::printer(name), name));
  return printers;
}

std::optional<PrinterRecord> find_printer(std::u16string_view name) {
  // A name with a backslash, such as "\\host\P1", never matches a local printer. The match ignores
  // case and returns the registered spelling of the key.
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return std::nullopt;
  for (const auto& key_name : subkeys_of(keys::printers()))
    if (iequals(key_name, name)) return read_printer(keys::printer(key_name), key_name);
  return std::nullopt;
}

LONG save_printer(const PrinterRecord& p) {
  // The key comes from p.name, so saving a record under a new name writes a new key and leaves the
  // old one in place.
  const std::u16string key = keys::printer(p.name);
  RegistryBatch batch;
  batch.set_text(key, u"Name", p.name);
  batch.set_text(key, u"Share Name", p.share_name);
  batch.set_text(key, u"Port", p.port);
  batch.set_text(key, u"Printer Driver", p.driver);
  batch.set_text(key, u"Description", p.comment);
  batch.set_text(key, u"Location", p.location);
  batch.set_text(key, u"Separator File", p.separator_file);
  batch.set_text(key, u"Print Processor", p.print_processor);
  batch.set_text(key, u"Datatype", p.datatype);
  batch.set_text(key, u"Parameters", p.parameters);
  batch.set_number(key, u"Attributes", p.attributes);
  batch.set_number(key, u"Priority", p.priority);
  batch.set_number(key, u"Default Priority", p.default_priority);
  batch.set_number(key, u"StartTime", p.start_time);
  batch.set_number(key, u"UntilTime", p.until_time);
  batch.set_number(key, u"Status", p.status);
  batch.set_number(key, u"dnsTimeout", p.device_not_selected_timeout);
  batch.set_number(key, u"txTimeout", p.transmission_retry_timeout);
  return batch.apply();
}

LONG remove_printer(std::u16string_view name) {
  RegistryBatch batch;
  // The printer's whole key is removed.
  batch.remove_key(keys::printer(name));
  return batch.apply();
}

// Splits on commas and trims spaces only (not tabs), dropping empty pieces. For example, " LPT1:,
// ,COM1: " gives "LPT1:" (from " LPT1:"), skips " ", then gives "COM1:" and stops at the last
// piece, which has no comma. An empty port gives an empty vector.
std::vector<std::u16string> ports_of(const PrinterRecord& printer) {
  std::vector<std::u16string> ports;
  std::u16string_view rest = printer.port;
  while (!rest.empty()) {
    const auto comma = rest.find(u',');
    std::u16string_view port = rest.substr(0, comma);
    while (!port.empty() && port.front() == u' ') port.remove_prefix(1);
    while (!port.empty() && port.back() == u' ') port.remove_suffix(1);
    if (!port.empty()) ports.emplace_back(port);
    if (comma == std::u16string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return ports;
}

// Each port of a pool is compared without regard to case.
bool printer_uses_port(const PrinterRecord& printer, std::u16string_view port) {
  for (const auto& used : ports_of(printer))
    if (iequals(used, port)) return true;
  return false;
}

bool valid_printer_name(std::u16string_view name) {
  // The limit of 220 counts UTF-16 code units. Characters below space are rejected in the loop
  // below.
  if (name.empty() || name.size() > 220 || name.find_first_of(u"\\,") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (c < u' ') return false;
  return true;
}

}  // namespace vwin::spooler
