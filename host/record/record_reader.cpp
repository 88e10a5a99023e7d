/*
 * Builds and reads settings records with the plug-in's help. Each call gives the plug-in an
 * OEMDMPARAM with the same object, printer and module, plus the buffers of that step. A stored
 * record is read over a copy of a base record in layers: public fields, then the host part, then
 * the plug-in part. Each layer is taken only when its sizes and signature check out, and it stops
 * at the first that fails, so later layers keep the base's values.
 */
#include "host/record/record_reader.h"

#include <algorithm>
#include <cstring>

namespace vwin::host {
namespace {

OEMDMPARAM dm_param(const PluginRecordContext& context) {
  OEMDMPARAM param{};
  param.cbSize = sizeof(OEMDMPARAM);
  param.pdriverobj = context.ui_object;
  param.hPrinter = context.printer;
  param.hModule = context.module;
  return param;
}

template <typename T>
T read_at(std::span<const BYTE> bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// The stored public part widened to a whole DEVMODEW (a record of an older, shorter form leaves the
// rest zero).
DEVMODEW stored_public(std::span<const BYTE> stored, std::size_t public_size) {
  DEVMODEW devmode{};
  // Copies at most dmSize bytes; with a stored dmSize below sizeof(DEVMODEW), the tail stays zero.
  std::memcpy(&devmode, stored.data(), std::min(public_size, sizeof(DEVMODEW)));
  return devmode;
}

void merge_public(const DEVMODEW& from, DEVMODEW& to) {
  // Only fields whose dmFields bit is set and whose value is valid replace the base's; zero or
  // negative scale and copies are ignored.
  if ((from.dmFields & DM_ORIENTATION) &&
      (from.dmOrientation == DMORIENT_PORTRAIT || from.dmOrientation == DMORIENT_LANDSCAPE))
    to.dmOrientation = from.dmOrientation;
  if (from.dmFields & DM_FORMNAME) {
    std::copy(std::begin(from.dmFormName), std::end(from.dmFormName), std::begin(to.dmFormName));
    // The last character is forced to zero so a stored name without a terminator stays inside the
    // array.
    to.dmFormName[CCHFORMNAME - 1] = u'\0';
  }
  if ((from.dmFields & DM_SCALE) && from.dmScale > 0) to.dmScale = from.dmScale;
  if ((from.dmFields & DM_COPIES) && from.dmCopies > 0) to.dmCopies = from.dmCopies;
}

void merge_host_part(std::span<const BYTE> part, HostPrivatePart& to) {
  if (part.size() < sizeof(HostPrivatePart)) return;
  const auto from = read_at<HostPrivatePart>(part, 0);
  // The stored part must match the signature and this build's exact struct size, or no selection
  // is taken.
  if (from.dwSignature != kHostPartSignature || from.dwSize != sizeof(HostPrivatePart)) return;
  // Copies the smallest of the stored count, the current count and the cap: with 12 stored and 10
  // current, 10 are taken and the rest keep their defaults.
  const std::size_t count = std::min<std::size_t>({from.wFeatures, to.wFeatures, kMaxRecordedFeatures});
  std::copy_n(from.selections, count, to.selections);
}

// The stored plug-in part, converted when its size or version is not the plug-in's; empty when it is
// not the plug-in's part or cannot be converted.
std::vector<BYTE> plugin_input(const PluginRecordContext& context, const SettingsRecord& base,
                               std::span<const BYTE> part) {
  if (part.size() < sizeof(OEM_DMEXTRAHEADER)) return {};
  std::vector<BYTE> input(part.begin(), part.end());
  auto header = read_at<OEM_DMEXTRAHEADER>(input, 0);
  if (header.dwSignature != context.signature || header.dwSize < sizeof(OEM_DMEXTRAHEADER)) return {};
  if (header.dwSize > input.size()) {  // a part that claims more than the record holds is cut to it
    // The trimmed size is written back into the copy so the plug-in sees a header that agrees with
    // the buffer.
    header.dwSize = static_cast<DWORD>(input.size());
    std::memcpy(input.data(), &header, sizeof header);
  }
  const auto current = read_at<OEM_DMEXTRAHEADER>({base.plugin_part(), base.plugin_size()}, 0);
  // The same size and version as the base's part means no conversion; otherwise the conversion
  // writes over a copy of the base's part, so fields it leaves alone keep their defaults.
  if (header.dwSize == base.plugin_size() && header.dwVersion == current.dwVersion) return input;
  std::vector<BYTE> converted(base.plugin_part(), base.plugin_part() + base.plugin_size());
  OEMDMPARAM param = dm_param(context);
  param.pOEMDMIn = input.data();
  param.pOEMDMOut = converted.data();
  param.cbBufSize = base.plugin_size();
  // A failed conversion gives empty, and the caller keeps the base's plug-in part.
  if (FAILED(context.plugin->DevMode(OEMDM_CONVERT, &param))) return {};
  return converted;
}

}  // namespace

std::optional<DWORD> plugin_part_size(const PluginRecordContext& context) {
  OEMDMPARAM param = dm_param(context);
  // The plug-in answers in cbBufSize; a size smaller than its header is refused.
  if (FAILED(context.plugin->DevMode(OEMDM_SIZE, &param)) || param.cbBufSize < sizeof(OEM_DMEXTRAHEADER))
    return std::nullopt;
  return param.cbBufSize;
}

std::optional<SettingsRecord> default_record(const PluginRecordContext& context, DWORD plugin_size,
                                             const PublicSettings& settings, std::span<const BYTE> host_defaults) {
  SettingsRecord record(plugin_size);
  write_public_settings(record.public_part(), settings);
  HostPrivatePart& host = record.host_part();
  // host_defaults beyond kMaxRecordedFeatures are dropped, and wFeatures records how many were
  // kept.
  host.wFeatures = static_cast<WORD>(std::min(host_defaults.size(), kMaxRecordedFeatures));
  std::copy_n(host_defaults.begin(), host.wFeatures, host.selections);
  OEMDMPARAM param = dm_param(context);
  // The public part is already filled in, so the plug-in sees those settings in pPublicDMOut and
  // may change them.
  param.pPublicDMOut = &record.public_part();
  param.pOEMDMOut = record.plugin_part();
  param.cbBufSize = plugin_size;
  if (FAILED(context.plugin->DevMode(OEMDM_DEFAULT, &param))) return std::nullopt;
  return record;
}

SettingsRecord read_stored_record(const PluginRecordContext& context, const SettingsRecord& base,
                                  std::span<const BYTE> stored) {
  SettingsRecord record = base;
  // Nothing is read unless dmSize and dmDriverExtra lie inside the stored bytes.
  if (stored.size() < offsetof(DEVMODEW, dmFormName)) return record;
  const WORD public_size = read_at<WORD>(stored, offsetof(DEVMODEW, dmSize));
  const WORD extra = read_at<WORD>(stored, offsetof(DEVMODEW, dmDriverExtra));
  // dmSize plus dmDriverExtra must equal the stored length exactly: a dmSize of 220 with 64 extra
  // bytes needs 284 bytes.
  if (public_size < offsetof(DEVMODEW, dmFormName) || std::size_t{public_size} + extra != stored.size()) return record;
  DEVMODEW stored_devmode = stored_public(stored, public_size);
  merge_public(stored_devmode, record.public_part());
  const auto host_part = stored.subspan(public_size);
  merge_host_part(host_part, record.host_part());
  // The host part's leading fields are read with OEM_DMEXTRAHEADER's layout, size at offset 0 and
  // signature at 4; a part without our signature leaves the plug-in's part as the base had it.
  if (host_part.size() < sizeof(OEM_DMEXTRAHEADER) || read_at<DWORD>(host_part, 4) != kHostPartSignature) return record;
  const DWORD host_size = read_at<DWORD>(host_part, 0);
  if (host_size < sizeof(OEM_DMEXTRAHEADER) || host_size > host_part.size()) return record;
  // The plug-in's part starts where the host part's recorded size ends.
  const std::vector<BYTE> input = plugin_input(context, base, host_part.subspan(host_size));
  if (input.empty()) return record;
  OEMDMPARAM param = dm_param(context);
  param.pPublicDMIn = &stored_devmode;
  param.pPublicDMOut = &record.public_part();
  param.pOEMDMIn = const_cast<BYTE*>(input.data());
  param.pOEMDMOut = record.plugin_part();
  param.cbBufSize = record.plugin_size();
  if (FAILED(context.plugin->DevMode(OEMDM_MERGE, &param)))
    std::copy_n(base.plugin_part(), base.plugin_size(), record.plugin_part());
  return record;
}

}  // namespace vwin::host
