/*
 * Implements the splitting rules stated in command_line.h and CommandLineToArgvW on top of them.
 * split_command_line reads the program name by its simpler rule, then passes the rest of the line
 * to split_arguments, which skips blanks and calls read_argument once per argument. Each of these
 * helpers advances one shared position that is passed by reference. CommandLineToArgvW packs the
 * result into a single LocalAlloc block, with the pointer table first and the strings after it, so
 * one LocalFree releases everything.
 */
#include "shell/command_line.h"

#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "shellapi.h"
#include "winbase.h"
#include "winerror.h"

namespace vwin::shell {
namespace {

bool is_blank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Reads one argument from `at` (which is on its first character); leaves `at` after it.
std::u16string read_argument(std::u16string_view text, std::size_t& at) {
  std::u16string argument;
  bool quoted = false;
  // A blank ends the argument only outside quoted text, and an unclosed quote runs to the end of
  // the text.
  while (at < text.size() && (quoted || !is_blank(text[at]))) {
    const char16_t c = text[at];
    if (c == u'\\') {
      std::size_t backslashes = 0;
      while (at < text.size() && text[at] == u'\\') ++backslashes, ++at;
      const bool before_quote = at < text.size() && text[at] == u'"';
      // Example: four backslashes before a quote give two, and the quote toggles quoting; three
      // give one backslash plus a literal quote. With no quote after them, every backslash is
      // kept.
      argument.append(before_quote ? backslashes / 2 : backslashes, u'\\');
      if (before_quote && backslashes % 2 == 1) argument += u'"', ++at;
    } else if (c == u'"') {
      // Inside quoted text a doubled quote yields one quote and stays quoted: "a""b" gives a"b.
      if (quoted && at + 1 < text.size() && text[at + 1] == u'"') {
        argument += u'"';
        at += 2;
      } else {
        quoted = !quoted;
        ++at;
      }
    } else {
      argument += c;
      ++at;
    }
  }
  return argument;
}

std::u16string read_program_name(std::u16string_view line, std::size_t& at) {
  // A quoted name runs to the next quote, or to the end if none follows; the closing quote is
  // skipped, and backslashes are copied as they are.
  const bool quoted = at < line.size() && line[at] == u'"';
  if (quoted) ++at;
  const std::size_t start = at;
  while (at < line.size() && (quoted ? line[at] != u'"' : !is_blank(line[at]))) ++at;
  std::u16string name(line.substr(start, at - start));
  if (quoted && at < line.size()) ++at;
  return name;
}

void skip_blanks(std::u16string_view text, std::size_t& at) {
  while (at < text.size() && is_blank(text[at])) ++at;
}

}  // namespace

std::vector<std::u16string> split_arguments(std::u16string_view text) {
  std::vector<std::u16string> arguments;
  std::size_t at = 0;
  // Blanks are skipped before each argument and at the end, so neither leading nor trailing blanks
  // produce empty arguments, and blank text gives no arguments.
  for (skip_blanks(text, at); at < text.size(); skip_blanks(text, at)) arguments.push_back(read_argument(text, at));
  return arguments;
}

std::vector<std::u16string> split_command_line(std::u16string_view line) {
  std::size_t at = 0;
  // The program name is always the first element, and it is empty when the line starts with a
  // blank.
  std::vector<std::u16string> arguments{read_program_name(line, at)};
  for (const auto& argument : split_arguments(line.substr(at))) arguments.push_back(argument);
  return arguments;
}

}  // namespace vwin::shell

extern "C" {

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs) {
  if (!pNumArgs) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A null or empty line gives a single argument, the process image path.
  const auto arguments = lpCmdLine && *lpCmdLine ? vwin::shell::split_command_line(vwin::wview(lpCmdLine))
                                                 : std::vector<std::u16string>{vwin::process_image_path()};
  std::size_t text_units = 0;
  for (const auto& argument : arguments) text_units += argument.size() + 1;
  // The table gets one slot beyond the argument count; LMEM_ZEROINIT leaves it null to end the
  // array. Example: "a" and "bc" need 5 text units, so the block is 3 pointers plus 10 bytes.
  const std::size_t table = (arguments.size() + 1) * sizeof(LPWSTR);
  auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_ZEROINIT, table + text_units * sizeof(WCHAR)));
  if (!block) return nullptr;
  auto** pointers = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<WCHAR*>(block + table);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    pointers[i] = text;
    // The copy includes each terminator, which the size computation already reserved.
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(WCHAR));
    text += arguments[i].size() + 1;
  }
  *pNumArgs = static_cast<int>(arguments.size());
  return pointers;
}

}  // extern "C"
