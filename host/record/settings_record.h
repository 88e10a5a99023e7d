// The printer settings record the host owns: the public part (DEVMODEW), the host's own private part,
// then the plug-in's private part, whose size the plug-in gives (OEMDM_SIZE). dmDriverExtra covers the
// two private parts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "wingdi.h"

namespace vwin::host {

constexpr std::size_t kMaxRecordedFeatures = 32;

// The host's private part: the option chosen for each feature of the driver's data file, in file order.
struct HostPrivatePart {
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
  WORD wFeatures;  // entries of `selections` in use
  WORD wReserved;
  BYTE selections[kMaxRecordedFeatures];
};
static_assert(sizeof(HostPrivatePart) == 48);

constexpr DWORD kHostPartSignature = 0x56574850;  // "VWHP"
constexpr DWORD kHostPartVersion = 1;
constexpr BYTE kNoSelection = 0xFF;

class SettingsRecord {
 public:
  // A zeroed record of the right sizes, with dmSize, dmDriverExtra and the host part's header filled in.
  explicit SettingsRecord(DWORD plugin_size);

  DEVMODEW& public_part() { return *reinterpret_cast<DEVMODEW*>(bytes_.data()); }
  const DEVMODEW& public_part() const { return *reinterpret_cast<const DEVMODEW*>(bytes_.data()); }
  HostPrivatePart& host_part() { return *reinterpret_cast<HostPrivatePart*>(bytes_.data() + sizeof(DEVMODEW)); }
  const HostPrivatePart& host_part() const {
    return *reinterpret_cast<const HostPrivatePart*>(bytes_.data() + sizeof(DEVMODEW));
  }
  BYTE* plugin_part() { return bytes_.data() + kPluginOffset; }
  const BYTE* plugin_part() const { return bytes_.data() + kPluginOffset; }
  DWORD plugin_size() const { return static_cast<DWORD>(bytes_.size() - kPluginOffset); }
  std::span<const BYTE> bytes() const { return bytes_; }

  static constexpr std::size_t kPluginOffset = sizeof(DEVMODEW) + sizeof(HostPrivatePart);

 private:
  std::vector<BYTE> bytes_;
};

// The public settings the host's option items stand for.
struct PublicSettings {
  std::u16string device_name;
  short orientation = DMORIENT_PORTRAIT;
  std::u16string form_name;
  short paper_size = DMPAPER_USER;
  short paper_width = 0;  // tenths of a millimetre
  short paper_length = 0;
};

void write_public_settings(DEVMODEW& devmode, const PublicSettings& settings);

}  // namespace vwin::host
