/*
 * Converts ANSI strings and NUL-separated ANSI lists into UTF-16 copies owned by a WideStrings
 * object, and splits a UTF-16 list back into separate strings. The copies are kept in a deque,
 * which never moves existing elements when another is appended, so each pointer handed out earlier
 * stays valid while later strings are added.
 */
#include "spooler/wide_input.h"

#include <cstring>

#include "base/base.h"

namespace vwin::spooler {

WCHAR* WideStrings::add(const char* text) {
  if (!text) return nullptr;
  kept_.push_back(ansi_to_wide(text));
  return kept_.back().data();
}

WCHAR* WideStrings::add_list(const char* texts) {
  if (!texts) return nullptr;
  std::u16string joined;
  for (const char* item = texts; *item; item += std::strlen(item) + 1) {
    joined += ansi_to_wide(item);
    joined += u'\0';
  }
  // The extra NUL ends the list, so "a\0b\0\0" becomes u"a\0b\0\0". An empty list, one that starts
  // with NUL, yields just this terminator.
  joined += u'\0';
  kept_.push_back(std::move(joined));
  return kept_.back().data();
}

std::vector<std::u16string> split_list(const WCHAR* texts) {
  std::vector<std::u16string> items;
  if (!texts) return items;
  for (const WCHAR* item = texts; *item; item += wlen(item) + 1) items.emplace_back(item);
  return items;
}

std::u16string text_of(const WCHAR* text) {
  return std::u16string(wview(text));
}

}  // namespace vwin::spooler
