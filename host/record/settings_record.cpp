/*
 * Builds a new settings record as one zeroed buffer laid out as public part, host part and plug-in
 * part. It also writes the host's public settings into a DEVMODEW.
 */
#include "host/record/settings_record.h"

#include <algorithm>

#include "base/base.h"

namespace vwin::host {

// Example: a 16-byte plug-in part gives a buffer of 220 + 48 + 16 = 284 bytes with dmDriverExtra
// 64, and every selection starts as kNoSelection.
SettingsRecord::SettingsRecord(DWORD plugin_size) : bytes_(kPluginOffset + plugin_size, 0) {
  DEVMODEW& devmode = public_part();
  devmode.dmSpecVersion = DM_SPECVERSION;
  devmode.dmDriverVersion = 0x0600;
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmDriverExtra = static_cast<WORD>(sizeof(HostPrivatePart) + plugin_size);
  HostPrivatePart& host = host_part();
  host.dwSize = sizeof(HostPrivatePart);
  host.dwSignature = kHostPartSignature;
  host.dwVersion = kHostPartVersion;
  std::fill(std::begin(host.selections), std::end(host.selections), kNoSelection);
}

void write_public_settings(DEVMODEW& devmode, const PublicSettings& settings) {
  // The name fields are cleared first so a shorter name leaves no trailing characters of an older
  // one.
  std::fill(std::begin(devmode.dmDeviceName), std::end(devmode.dmDeviceName), u'\0');
  copy_truncated(settings.device_name, devmode.dmDeviceName, CCHDEVICENAME);
  std::fill(std::begin(devmode.dmFormName), std::end(devmode.dmFormName), u'\0');
  copy_truncated(settings.form_name, devmode.dmFormName, CCHFORMNAME);
  devmode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_FORMNAME | DM_SCALE | DM_COPIES;
  devmode.dmOrientation = settings.orientation;
  devmode.dmPaperSize = settings.paper_size;
  devmode.dmPaperWidth = settings.paper_width;
  devmode.dmPaperLength = settings.paper_length;
  // Width and length are marked as set only when a custom width was given. A zero scale or copy
  // count becomes 100 or 1.
  if (settings.paper_width > 0) devmode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
  if (devmode.dmScale == 0) devmode.dmScale = 100;
  if (devmode.dmCopies == 0) devmode.dmCopies = 1;
}

}  // namespace vwin::host
