// Print processors, one key per processor under Environments\<env>\Print Processors with its DLL in the
// "Driver" value; the DLL lies in the environment's processor folder. "winprint" comes with the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/environments.h"

namespace vwin::spooler {

inline constexpr std::u16string_view kBuiltinProcessor = u"winprint";

struct ProcessorRecord {
  std::u16string name;
  std::u16string dll;
};

std::vector<ProcessorRecord> list_processors(const Environment& environment);
std::optional<ProcessorRecord> find_processor(const Environment& environment, std::u16string_view name);
std::optional<std::filesystem::path> processor_dll_file(const Environment& environment,
                                                        const ProcessorRecord& processor);

// The data types a processor accepts: the RAW family (this spooler passes jobs through unchanged).
bool processor_accepts(std::u16string_view datatype);

}  // namespace vwin::spooler
