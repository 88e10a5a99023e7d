/*
 * Reads an environment's print processors from the registry, maps a processor's DLL to a host
 * file, and names the data types processors take. find_processor rereads the whole list on every
 * call and matches names without regard to case. An empty name finds nothing.
 */
#include "spooler/processors.h"

#include "base/base.h"
#include "machine/machine.h"
#include "spooler/print_registry.h"

namespace vwin::spooler {

std::vector<ProcessorRecord> list_processors(const Environment& environment) {
  std::vector<ProcessorRecord> processors;
  for (const auto& name : subkeys_of(keys::processors(environment.name)))
    processors.push_back({name, read_text(keys::processor(environment.name, name), u"Driver")});
  return processors;
}

std::optional<ProcessorRecord> find_processor(const Environment& environment, std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  for (auto& processor : list_processors(environment))
    if (iequals(processor.name, name)) return processor;
  return std::nullopt;
}

std::optional<std::filesystem::path> processor_dll_file(const Environment& environment,
                                                        const ProcessorRecord& processor) {
  // The DLL must be a bare file name, since any "\", "/" or ":" is refused. "winprint.dll" thus
  // becomes the processor folder plus "\winprint.dll".
  if (processor.dll.empty() || processor.dll.find_first_of(u"\\/:") != std::u16string::npos) return std::nullopt;
  return host_path_unredirected(processor_directory(environment) + u"\\" + processor.dll);
}

bool processor_accepts(std::u16string_view datatype) {
  // These are exact matches on three strings, ignoring case.
  return iequals(datatype, u"RAW") || iequals(datatype, u"RAW [FF appended]") || iequals(datatype, u"RAW [FF auto]");
}

}  // namespace vwin::spooler
