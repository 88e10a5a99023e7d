/*
 * Answers profile reads from the cached document as ProfileText results; the kind tells the buffer
 * code whether to copy a list, copy a value or use the caller's default. read_profile_text lists
 * section names for a null section and key names for a null key, and otherwise returns one value.
 * read_section_lines lists a section's lines.
 */
#include "profile/profile_read.h"

#include "profile/profile_path.h"
#include "winerror.h"

namespace vwin::profile {
namespace {

std::u16string_view strip_quotes(std::u16string_view value) {
  // Only a matching pair is removed: 'a' gives a, "a' stays as it is, and a lone quote character
  // stays.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

void append_name(std::u16string& list, std::u16string_view name) {
  list += name;
  // Each name ends with a NUL; the list's final extra NUL is left to the copy into the buffer.
  list += u'\0';
}

ProfileText missing(DWORD error) {
  return {ProfileText::Kind::use_default, {}, error};
}

ProfileText section_names(const IniDocument& document) {
  ProfileText result{ProfileText::Kind::list, {}, 0};
  for (const IniSection& section : document.sections())
    if (!section.name.empty()) append_name(result.text, section.name);
  return result;
}

// Key names of the section; lines without "=" and nameless keys are not listed.
ProfileText key_names(const IniSection& section) {
  ProfileText result{ProfileText::Kind::list, {}, 0};
  for (const IniEntry& entry : section.entries)
    if (entry.value && !entry.name.empty()) append_name(result.text, entry.name);
  // A section with no listed keys gives the caller's default instead of an empty list.
  if (result.text.empty()) result.kind = ProfileText::Kind::use_default;
  return result;
}

}  // namespace

ProfileText read_profile_text(const WCHAR* section, const WCHAR* key, const WCHAR* file_name) {
  const CachedDocument opened = open_profile(file_name);
  const IniDocument* document = opened.document.get();
  if (!section) {
    if (!document) return {ProfileText::Kind::list, {}, opened.error};
    return section_names(*document);
  }
  if (!document) return missing(opened.error);
  const IniSection* found = document->find_section(section);
  if (!found) return missing(ERROR_FILE_NOT_FOUND);
  if (!key) return key_names(*found);
  const IniEntry* entry = IniDocument::find_entry(*found, key);
  // A line without "=" matches by name but counts as missing.
  if (!entry || !entry->value) return missing(ERROR_FILE_NOT_FOUND);
  return {ProfileText::Kind::value, std::u16string(strip_quotes(*entry->value)), 0};
}

ProfileText read_section_lines(const WCHAR* section, const WCHAR* file_name) {
  ProfileText result{ProfileText::Kind::list, {}, 0};
  const CachedDocument opened = open_profile(file_name);
  if (!opened.document) {
    result.error = opened.error;
    return result;
  }
  const IniSection* found = section ? opened.document->find_section(section) : nullptr;
  if (!found) {
    result.error = ERROR_FILE_NOT_FOUND;
    return result;
  }
  for (const IniEntry& entry : found->entries)
    append_name(result.text, entry.value ? entry.name + u"=" + *entry.value : entry.name);
  return result;
}

// Only trailing spaces and tabs are removed; leading blanks stay.
std::u16string_view trim_default(std::u16string_view text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

std::string_view trim_default(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace vwin::profile
