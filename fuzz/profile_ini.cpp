// Private-profile (INI) files: ANSI in two code pages, UTF-16LE with its byte-order mark, any line ends,
// with or without a final line break. The file is parsed, every section and key looked up again by its
// name, and one key set and one deleted, as a write does to a file it keeps byte for byte elsewhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "profile/ini_document.h"
#include "profile/ini_edit.h"

namespace {

void exercise(const std::string& bytes, UINT code_page) {
  const vwin::profile::IniDocument document(bytes, code_page);
  for (const auto& section : document.sections()) {
    if (!document.find_section(section.name)) __builtin_trap();
    for (const auto& entry : section.entries)
      if (!vwin::profile::IniDocument::find_entry(section, entry.name)) __builtin_trap();
  }
  if (document.sections().empty()) return;
  const auto& last = document.sections().back();
  if (last.header_line == vwin::profile::kNoLine) return;
  const std::u16string key = last.entries.empty() ? u"Key" : last.entries.front().name;
  // A value written is read back from the edited file.
  if (auto edited = vwin::profile::set_value(document, last.name, key, u"value")) {
    const vwin::profile::IniDocument reread(*edited, code_page);
    const auto* section = reread.find_section(last.name);
    const auto* entry = section ? vwin::profile::IniDocument::find_entry(*section, key) : nullptr;
    if (!entry || entry->value != u"value") __builtin_trap();
  }
  vwin::profile::delete_key(document, last.name, key);
  vwin::profile::delete_section(document, last.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  exercise(bytes, 1252);
  exercise(bytes, 936);
  return 0;
}
