// Making and reading printer settings records with the plug-in's help: it sizes its part (OEMDM_SIZE),
// fills in its defaults (OEMDM_DEFAULT), converts a part of another size or version (OEMDM_CONVERT) and
// merges a stored part into the current one (OEMDM_MERGE), as the host asks whenever it reads a stored
// record.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "host/record/settings_record.h"
#include "printoem.h"

namespace vwin::host {

struct PluginRecordContext {
  IPrintOemUI* plugin = nullptr;
  DWORD signature = 0;  // the plug-in's signature (GetInfo), which heads its part
  HANDLE printer = nullptr;
  HMODULE module = nullptr;
  POEMUIOBJ ui_object = nullptr;
};

// The size of the plug-in's part; nullopt when the call fails or gives less than the part's header.
std::optional<DWORD> plugin_part_size(const PluginRecordContext& context);

// A record of defaults: the public settings given, the host's default selections (one byte per feature)
// and the plug-in's defaults. nullopt when the plug-in cannot fill in its defaults.
std::optional<SettingsRecord> default_record(const PluginRecordContext& context, DWORD plugin_size,
                                             const PublicSettings& settings, std::span<const BYTE> host_defaults);

// A stored record read over `base`: the public fields it sets, the host's selections when its host part
// is ours, and the plug-in's part (when it carries the plug-in's signature) converted if its size or
// version differs, then merged. A stored record that is not a whole settings record leaves `base` as it is.
SettingsRecord read_stored_record(const PluginRecordContext& context, const SettingsRecord& base,
                                  std::span<const BYTE> stored);

}  // namespace vwin::host
