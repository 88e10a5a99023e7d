// The uninstaller's list file Uninstall.ini, read as the uninstaller reads it: the maker's printer, monitor
// and processor names, the matching rules applied to them, and each monitor's and the processor's section
// of every Windows family with the file and key names taken from it. Also the substitution of an entry's
// name into a message text, which must never act as a format string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_machine.h"
#include "os_family.h"
#include "uninstall_ini.h"
#include "uninstall_texts.h"

namespace {

constexpr char16_t kListFile[] = u"C:\\Drivane\\DRVCONFIG\\Uninstall.ini";

// What the counted entries give: at most nine names, none empty or "0" (which would match anything).
void check_names(const std::vector<std::string>& names) {
  if (names.size() > 9) std::abort();
  for (const std::string& name : names)
    if (name.empty() || name == "0") std::abort();
}

void read_family_sections(const UninstallIni& ini, const std::string& name) {
  static const char* const kKeys[] = {"USBMONitorName", "MonitorPDLLName", "MONitorPUIDLLName", "USBMONitorDLLName",
                                      "ProcessorDllName"};
  for (int os = OsType98; os <= OsTypeWin7; ++os) {
    const std::string section = OsSectionName(name, static_cast<OsType>(os));
    for (const char* key : kKeys) {
      const std::string value = ini.Read(section, key);
      if (value.size() > 29) std::abort();
      if (NamesPlainFile(value) && value.find_first_of("\\/:") != std::string::npos) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vwin::fuzz::write_machine_file(kListFile, bytes);
  const UninstallIni ini("C:\\Drivane\\DRVCONFIG\\Uninstall.ini");
  check_names(ini.PrinterNames());
  check_names(ini.MonitorNames());
  check_names(ini.ProcessorNames());
  for (const std::string& name : ini.MonitorNames()) read_family_sections(ini, name);
  for (const std::string& name : ini.ProcessorNames()) read_family_sections(ini, name);
  ini.IsMakerDriver("Acme Label 300");
  ini.Manufacturer();

  const std::string text(bytes.substr(0, 1024));
  if (SubstituteName(text, "N").size() > text.size()) std::abort();
  return 0;
}
