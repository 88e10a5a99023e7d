// Writes the setup configuration of the package medium from the package's model line-up:
//
//   medium_config SOURCE OUT
//
// SOURCE holds models.ini (one section per model), driver_section.ini (the driver section of every
// model and OS type) and setup.ini (the global settings, with the line @MODELS@ where the model
// entries go). OUT receives DRVCONFIG\setup.ini, the eight series files DRVCONFIG\setup_<series>.ini
// and setup_<series>_64.ini, and the printer-class INF files W32\KVPrinter32.inf and
// W64\KVPrinter64.inf. Output is 7-bit text with CRLF line ends; a malformed source fails with
// "FILE:LINE: error: ..." and writes nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One key=value line, with both sides trimmed of blanks. Entries keep their source order within a
// section.
struct Entry {
  std::string key;
  std::string value;
};

// The name is stored without brackets. An empty name marks the unnamed section that body_only
// parsing starts with.
struct Section {
  std::string name;
  std::vector<Entry> entries;

  // Linear search that returns the first entry with exactly this key (case matters), or nullptr.
  // Later duplicates of a key are never found.
  const std::string* find(std::string_view key) const {
    for (const auto& entry : entries)
      if (entry.key == key) return &entry.value;
    return nullptr;
  }
};

// where is "FILE:LINE" for parse errors, or only the file path for errors about a whole file or a
// model.
struct SourceError {
  std::string where;
  std::string message;
};

struct Model {
  std::string name;
  int series = 0;
  std::string usb_class_id;
  std::vector<Entry> port_keys;
};

struct OsSection {
  const char* suffix;
  int attributes;
};

// The three arrays are indexed by the same series number, so their orders must match. kSeriesNames
// also names the series files, as in setup_receipt.ini.
constexpr const char* kSeriesNames[] = {"receipt", "ticket", "label", "embedded"};
constexpr const char* kEntrySuffixes[] = {"-ReceiptPrinter", "-TicketPrinter", "-LabelPrinter", "-EmbeddedPrinter"};
constexpr const char* kSeriesTitles[] = {"receipt printers", "ticket printers", "label printers", "embedded printers"};
// 64: a local printer; 2112: a local printer with bidirectional support (Vista and later).
constexpr OsSection kOsSections[] = {{".2K", 64},      {".XP", 64},     {".2003", 64},
                                     {".Vista", 2112}, {".2008", 2112}, {".Win7", 2112}};
// The files the printer-class INF copies into the driver folder.
constexpr const char* kInfDriverFiles[] = {
    "Wvx3364.gpd",     "Wvx3364G.gpd",    "Wvx3364res.dll",     "Wvx3364UI.dll",
    "Wvx3364.dll",     "Wvx3364.ini",     "Wvx3364CONTROL.dat", "LANGUAGE_ThermalWvx3364.dat",
    "ENG_Wvx3364.res", "CHN_Wvx3364.res", "CHF_Wvx3364.res",    "PT_Wvx3364.res"};

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only spaces and tabs are removed, plus a trailing CR, so a CRLF line parses the same as an LF
// line.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Allows the printable range 0x20 to 0x7E plus tab, and rejects DEL and every other control byte.
// It is called on the trimmed line, so a line-end CR never reaches it.
bool is_ascii_text(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 0x7E || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) return false;
  return true;
}

// Sections in file order; lines before the first section must be comments, unless the file is the body
// of one section (`body_only`).
std::optional<std::vector<Section>> parse_ini(const fs::path& file, std::string_view text, SourceError& error,
                                              bool body_only = false) {
  // In body_only mode an unnamed section is opened in advance, so key lines at the top of the file
  // are accepted.
  std::vector<Section> sections;
  if (body_only) sections.push_back({"", {}});
  std::size_t number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without an LF is still processed. A text that ends in an LF yields no extra
    // empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    // Every physical line is counted, blank and comment lines included, so the number matches the
    // source as an editor shows it.
    const std::string where = file.string() + ":" + std::to_string(number);
    if (!is_ascii_text(line)) {
      error = {where, "only 7-bit text is allowed"};
      return std::nullopt;
    }
    // The @MODELS@ placeholder is accepted here and replaced later by setup_ini.
    if (line.empty() || line.front() == ';' || line == "@MODELS@") continue;
    if (line.front() == '[') {
      // Lines like "[x" (no closing bracket) and "[]" (empty name) are both refused.
      if (line.back() != ']' || line.size() < 3) {
        error = {where, "malformed section line"};
        return std::nullopt;
      }
      sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || sections.empty()) {
      // The message depends on which check failed: a key before any section, or a non-section line
      // without '='.
      error = {where, sections.empty() ? "key outside a section" : "line without '='"};
      return std::nullopt;
    }
    sections.back().entries.push_back(
        {std::string(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1)))});
  }
  return sections;
}

std::optional<std::vector<Model>> read_models(const fs::path& file, SourceError& error) {
  const auto text = read_file(file);
  if (!text) {
    error = {file.string(), "cannot read the file"};
    return std::nullopt;
  }
  const auto sections = parse_ini(file, *text, error);
  if (!sections) return std::nullopt;
  std::vector<Model> models;
  for (const auto& section : *sections) {
    // series starts at -1, so a missing Series key, or one that matches no name exactly, stays -1
    // and is refused.
    Model model{section.name, -1, {}, {}};
    const std::string* series = section.find("Series");
    for (int i = 0; series && i < 4; ++i)
      if (*series == kSeriesNames[i]) model.series = i;
    if (model.series < 0) {
      error = {file.string(), "model " + section.name + ": Series must be receipt, ticket, label or embedded"};
      return std::nullopt;
    }
    if (section.name.size() > 45 || section.name.find_first_of("\\/:[]=") != std::string::npos) {
      error = {file.string(), "model " + section.name + ": not a model name of at most 45 characters"};
      return std::nullopt;
    }
    if (const std::string* id = section.find("UsbClassId")) model.usb_class_id = *id;
    for (const auto& entry : section.entries)
      if (entry.key != "Series" && entry.key != "UsbClassId") model.port_keys.push_back(entry);
    models.push_back(std::move(model));
  }
  // A models.ini that holds only comments fails here, and setup_ini relies on there being at least
  // one model.
  if (models.empty()) {
    error = {file.string(), "no model"};
    return std::nullopt;
  }
  return models;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The source text with its lines ending in CRLF, comments kept.
std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Every CR is dropped and every LF gets one CR in front, so LF and CRLF input both come out as
    // CRLF. A missing final line end is added, and an empty text stays empty.
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

// The USB port name the setup program registers for a model's port n (the RKT-70 rule included).
std::string registered_usb_port(const std::string& model, int n) {
  // Every model whose name contains RKT-70 shares one set of ports. For example, "RKT-70II" port 2
  // gives "USB_RKT-70_2", while other models give "USB_<name>_<n>".
  const std::string name = model.find("RKT-70") != std::string::npos ? "RKT-70" : model;
  return "USB_" + name + "_" + std::to_string(n);
}

bool has_usb(const Model& model) {
  // The first USBSUPPORTED key decides: any value except "0" means the model has USB. A model
  // without the key has no USB.
  for (const auto& entry : model.port_keys)
    if (entry.key == "USBSUPPORTED") return entry.value != "0";
  return false;
}

// The source's own heading comment (the lines before the first section) is replaced by the shipped
// file's.
std::string setup_ini(std::string_view source, const std::vector<Model>& models) {
  std::string head = "; Global settings of the Veltran thermal printer driver package, read by the setup program.\n";
  // A source that starts with a section is kept whole. Otherwise it is cut just after the newline
  // before the first line starting with '[', dropping the lines above it. A source with no such
  // line leaves only the new heading.
  const auto first_section = source.front() == '[' ? 0 : source.find("\n[");
  if (first_section != std::string_view::npos) head += source.substr(first_section + (source.front() != '['));
  // Example: models A (receipt) and B (label) give DEVICENUMBER=2, DEVICENAME1=A-ReceiptPrinter
  // and DEVICENAME2=B-LabelPrinter.
  std::string entries = "DEVICENUMBER=" + std::to_string(models.size()) + "\n";
  for (std::size_t i = 0; i < models.size(); ++i)
    entries += "DEVICENAME" + std::to_string(i + 1) + "=" + models[i].name + kEntrySuffixes[models[i].series] + "\n";
  // Drops the final LF so that the placeholder line's own line end follows the last entry. entries
  // is never empty here, because read_models requires at least one model.
  entries.pop_back();
  replace_all(head, "@MODELS@", entries);
  // The value of a USB port is the vendor USB id the printer on that port carries (port number - 1).
  head += "\n; The vendor USB id of the printer on each USB port the setup program registers.\n";
  head += "[SUPPORTED-USB-DEVICE]\n";
  std::map<std::string, int> ports;
  for (const auto& model : models)
    for (int n = 1; has_usb(model) && n <= 4; ++n) ports.emplace(registered_usb_port(model.name, n), n - 1);
  for (const auto& model : models)
    for (int n = 1; has_usb(model) && n <= 4; ++n) {
      const auto port = ports.find(registered_usb_port(model.name, n));
      if (port == ports.end()) continue;
      head += port->first + "=" + std::to_string(port->second) + "\n";
      ports.erase(port);
    }
  head += "\n; Hardware id of each model on USB ports 1...4 for the printer-class install.\n";
  head += "[USBCLASSPRINTER]\n";
  // Only USB models with a UsbClassId get entries: four keys, A(U)1 to A(U)4 for a model A, all
  // with the same id.
  for (const auto& model : models)
    for (int n = 1; has_usb(model) && !model.usb_class_id.empty() && n <= 4; ++n)
      head += model.name + "(U)" + std::to_string(n) + "=" + model.usb_class_id + "\n";
  return with_crlf(head);
}

std::string series_file(int series, bool x64, const std::vector<Model>& models, const std::string& driver_section) {
  std::string text = std::string("; Series file of the ") + kSeriesTitles[series] + " for " +
                     (x64 ? "64-bit" : "32-bit") +
                     " Windows, written by the build from models.ini and driver_section.ini.\n";
  for (const auto& model : models) {
    // Only this series' models are written, so a series with no models gives a file holding only
    // the heading comment. Each model gets a .PORT section, then one section per entry of
    // kOsSections.
    if (model.series != series) continue;
    text += "\n[" + model.name + ".PORT]\n";
    for (const auto& entry : model.port_keys) text += entry.key + "=" + entry.value + "\n";
    for (const auto& os : kOsSections) {
      // A fresh copy per OS section. For example, for model A and .Vista the header is [A.Vista],
      // {MODEL} becomes A and {ATTRIBUTES} becomes 2112.
      std::string body = driver_section;
      replace_all(body, "{MODEL}", model.name);
      replace_all(body, "{ATTRIBUTES}", std::to_string(os.attributes));
      text += "\n[" + model.name + os.suffix + "]\n" + body;
    }
  }
  return with_crlf(text);
}

std::string inf_file(bool x64, const std::vector<Model>& models) {
  // The 64-bit models section carries the .NTamd64 decoration, matching the Manufacturer line
  // written below.
  const std::string models_section = x64 ? "Veltran.NTamd64" : "Veltran";
  std::string text =
      "; Printer-class installation of the Veltran thermal printers on USB, handed to the USB driver\n"
      "; installer by the setup program. Every model uses the Unidrv driver with the package's GPD file,\n"
      "; user-interface plug-in and rendering plug-in.\n"
      "[Version]\n"
      "Signature=\"$Windows NT$\"\n"
      "Class=Printer\n"
      "ClassGUID={4D36E979-E325-11CE-BFC1-08002BE10318}\n"
      "Provider=%Veltran%\n"
      "DriverVer=12/01/2026,3.0.0.0\n"
      "\n[Manufacturer]\n";
  text += std::string("%Veltran%=Veltran") + (x64 ? ",NTamd64" : "") + "\n";
  text += "\n[" + models_section + "]\n";
  // Same filter as [USBCLASSPRINTER], so the INF lists exactly the models that setup.ini gives
  // class ids for.
  for (const auto& model : models)
    if (has_usb(model) && !model.usb_class_id.empty())
      text += "\"Veltran " + model.name + "\"=VELTRAN_THERMAL," + model.usb_class_id + "\n";
  text +=
      "\n[VELTRAN_THERMAL]\n"
      "CopyFiles=VELTRAN_FILES\n"
      "DataFile=Wvx3364.gpd\n"
      "DataSection=UNIDRV_DATA\n"
      "Include=NTPRINT.INF\n"
      "Needs=UNIDRV.OEM\n"
      "\n[VELTRAN_FILES]\n";
  // The copy list and the source-disk list both come from kInfDriverFiles, so they always agree.
  // Every file is placed on disk 1.
  for (const char* file : kInfDriverFiles) text += std::string(file) + "\n";
  text += "\n[DestinationDirs]\nDefaultDestDir=66000\n\n[SourceDisksNames]\n1=%Disk%,,,\n\n[SourceDisksFiles]\n";
  for (const char* file : kInfDriverFiles) text += std::string(file) + "=1\n";
  text += "\n[Strings]\nVeltran=\"Veltran\"\nDisk=\"Veltran Thermal Printer Driver Package\"\n";
  return with_crlf(text);
}

bool write_file(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  // An error creating the folder is ignored. A missing folder then makes the open fail, and the
  // flush check returns false.
  fs::create_directories(path.parent_path(), ec);
  // Writes beside the target and renames, so the target never holds a half-written file.
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  fs::rename(partial, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: medium_config SOURCE OUT\n");
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path out = argv[2];
  SourceError error;
  // read_models sets error itself, while the other two reads only return nullopt.
  const auto models = read_models(source / "models.ini", error);
  const auto driver_section_text = read_file(source / "driver_section.ini");
  const auto head = read_file(source / "setup.ini");
  // Runs only when the models loaded, so a models.ini error is not overwritten. If setup.ini was
  // read, the missing file is driver_section.ini; if both are missing, setup.ini is named.
  if (models && (!driver_section_text || !head))
    error = {(source / (head ? "driver_section.ini" : "setup.ini")).string(), "cannot read the file"};
  // The parse results are only checked, then discarded. && stops at the first failure, so error
  // holds the first problem, and driver_section.ini is checked before setup.ini.
  const bool valid = models && driver_section_text && head &&
                     parse_ini(source / "driver_section.ini", *driver_section_text, error, true) &&
                     parse_ini(source / "setup.ini", *head, error);
  if (!valid) {
    std::fprintf(stderr, "%s: error: %s\n", error.where.c_str(), error.message.c_str());
    return 1;
  }
  // The driver section's comment lines stay in the source; the body is its key lines.
  std::string driver_section;
  // Same line splitting and trimming as parse_ini, keeping only the key lines, each ending in LF.
  // with_crlf turns these into CRLF later.
  for (std::string_view rest = *driver_section_text; !rest.empty();) {
    const auto end = rest.find('\n');
    const std::string_view line = trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.front() != ';') driver_section += std::string(line) + "\n";
  }

  // All eleven files (setup.ini, eight series files, two INF files) are built in memory before any
  // write, so a source error leaves nothing written.
  std::vector<std::pair<fs::path, std::string>> files;
  files.emplace_back(out / "DRVCONFIG" / "setup.ini", setup_ini(*head, *models));
  for (int series = 0; series < 4; ++series)
    for (bool x64 : {false, true})
      files.emplace_back(
          out / "DRVCONFIG" / (std::string("setup_") + kSeriesNames[series] + (x64 ? "_64" : "") + ".ini"),
          series_file(series, x64, *models, driver_section));
  files.emplace_back(out / "W32" / "KVPrinter32.inf", inf_file(false, *models));
  files.emplace_back(out / "W64" / "KVPrinter64.inf", inf_file(true, *models));
  // Files are written in order, and the first failing write stops the loop. Files written before
  // the failure stay in place.
  for (const auto& [path, text] : files) {
    if (!write_file(path, text)) {
      std::fprintf(stderr, "%s: error: cannot write the file\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
