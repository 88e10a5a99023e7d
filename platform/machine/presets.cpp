/*
 * Holds the table of Windows versions a machine can be made as, and turns a preset name, an
 * architecture and a language id into a MachineConfig. config_from_preset looks the name up with
 * find_os_preset and refuses an architecture the row lacks. It then copies the version numbers and
 * takes the ANSI code page from the language through code_page_for_language.
 */
#include <cstdio>

#include "machine/machine.h"

namespace vwin {

const std::vector<OsPreset>& os_presets() {
  // Built once on first call, so the pointers find_os_preset hands out stay valid for the rest of
  // the program. The last two flags feed has_x86 and has_x64, as the preset test confirms: 2000
  // has no x64 and 2008r2 has no x86.
  static const std::vector<OsPreset> presets = {
      {"2000", "Windows 2000", 5, 0, 2195, "Service Pack 4", ProductType::workstation, true, false},
      {"xp", "Windows XP", 5, 1, 2600, "Service Pack 3", ProductType::workstation, true, true},
      {"2003", "Windows Server 2003", 5, 2, 3790, "Service Pack 2", ProductType::server, true, true},
      {"vista", "Windows Vista", 6, 0, 6002, "Service Pack 2", ProductType::workstation, true, true},
      {"2008", "Windows Server 2008", 6, 0, 6002, "Service Pack 2", ProductType::server, true, true},
      {"7", "Windows 7", 6, 1, 7601, "Service Pack 1", ProductType::workstation, true, true},
      {"2008r2", "Windows Server 2008 R2", 6, 1, 7601, "Service Pack 1", ProductType::server, false, true},
      {"8", "Windows 8", 6, 2, 9200, "", ProductType::workstation, true, true},
      {"2012", "Windows Server 2012", 6, 2, 9200, "", ProductType::server, false, true},
      {"8.1", "Windows 8.1", 6, 3, 9600, "", ProductType::workstation, true, true},
  };
  return presets;
}

// The match is exact and case-sensitive on the short name, so an unknown name such as "10" gives
// nullptr.
const OsPreset* find_os_preset(std::string_view name) {
  for (const auto& preset : os_presets())
    if (preset.name == name) return &preset;
  return nullptr;
}

// The two simplified Chinese ids map to 936 and the two traditional ones to 950. Every other id,
// such as 0x0409 or 0x0416, falls to 1252.
UINT code_page_for_language(LANGID language) {
  switch (language) {
    case 0x0804:
    case 0x1004:
      return 936;
    case 0x0404:
    case 0x0C04:
      return 950;
    default:
      return 1252;
  }
}

std::optional<MachineConfig> config_from_preset(std::string_view os, Arch arch, LANGID language) {
  const OsPreset* preset = find_os_preset(os);
  // Both an unknown name and an architecture the row marks absent give nullopt with no error text,
  // e.g. "2008r2" with x86.
  if (!preset || (arch == Arch::x86 && !preset->has_x86) || (arch == Arch::x64 && !preset->has_x64))
    return std::nullopt;
  MachineConfig config;
  config.os = std::string(preset->name);
  config.major = preset->major;
  config.minor = preset->minor;
  config.build = preset->build;
  config.service_pack = std::string(preset->service_pack);
  config.product_type = preset->product_type;
  config.arch = arch;
  config.language = language;
  config.ansi_code_page = code_page_for_language(language);
  // So xp on x64 reports 5.2.3790 with Service Pack 2, while os stays "xp" and the product type
  // stays workstation.
  if (preset->name == "xp" && arch == Arch::x64) {  // the x64 edition was built from Server 2003
    config.minor = 2;
    config.build = 3790;
    config.service_pack = "Service Pack 2";
  }
  return config;
}

}  // namespace vwin
