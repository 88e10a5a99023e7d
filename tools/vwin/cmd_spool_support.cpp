/*
 * Shared helpers of the spooler commands. Switches reads the argument list in one pass into flags,
 * valued switches and positional words, which commands then query by name. fail and usage print to
 * stderr and give the exit codes 1 and 2, which commands return as they are. parse_number checks a
 * bounded decimal, and parse_millimetres builds on it to turn a decimal length into whole
 * thousandths.
 */
#include "cmd_spool_support.h"

#include <charconv>
#include <iostream>

#include "base/base.h"
#include "errhandlingapi.h"
#include "winbase.h"

namespace vwin::cli::spool {

Switches::Switches(const std::vector<std::string>& args, const std::set<std::string>& with_value) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and any word not starting with '-' are positional, while "-5" starts with '-' and
    // so counts as a switch.
    if (arg.size() < 2 || arg[0] != '-') {
      positional_.push_back(arg);
    } else if (!with_value.count(arg)) {
      flags_.insert(arg);
    } else if (i + 1 < args.size()) {
      // The next word is always taken as the value, so "-n -f" gives -n the value "-f".
      values_.emplace(arg, args[++i]);
    } else {
      // Only the last word can lack its value, so at most one error is recorded.
      error_ = arg + " needs a value";
    }
  }
}

std::optional<std::string> Switches::value(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::vector<std::string> Switches::values(const std::string& name) const {
  std::vector<std::string> all;
  // multimap keeps equal keys in insertion order, so the values come back in the order they were
  // given.
  for (auto [it, end] = values_.equal_range(name); it != end; ++it) all.push_back(it->second);
  return all;
}

std::u16string wide(const std::string& text) {
  return to_utf16(text);
}

std::string narrow(const WCHAR* text) {
  return text ? to_utf8(text) : std::string();
}

int fail(const std::string& what, DWORD error) {
  // Zeroed so that, if FormatMessageA finds no text for the code, the message stays empty and
  // "failed" is printed.
  char message[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, message, sizeof message,
                 nullptr);
  // System messages end in "\r\n", which is trimmed below so the error number stays on the same
  // line.
  std::string text = message;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::cerr << "vwin: " << what << ": " << (text.empty() ? "failed" : text) << " (error " << error << ")\n";
  return 1;
}

int usage(const std::string& text) {
  std::cerr << "usage: " << text << "\n";
  return 2;
}

std::optional<unsigned long> parse_number(const std::string& text, unsigned long low, unsigned long high) {
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // from_chars stops at the first non-digit, so "12mm" leaves end short of the text and is
  // refused; a value too big for unsigned long sets ec.
  if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<LONG> parse_millimetres(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  // "79.5" splits into "79" and "5". "80." has a point with no fraction and ".5" has an empty
  // whole part, and both are refused. "1.2.3" fails the digit check on "2.3".
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if ((point != std::string::npos && fraction.empty()) || fraction.size() > 3 ||
      fraction.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const auto millimetres = parse_number(whole, 0, 2147483);
  if (!millimetres) return std::nullopt;
  // Pads the fraction on the right to three digits, so "5" becomes "500" and 79.5 mm becomes 79 *
  // 1000 + 500 = 79500.
  fraction.resize(3, '0');
  const long thousandths = static_cast<long>(*millimetres) * 1000 + std::stol(fraction);
  // "0" and "0.000" both give 0 and are refused, because the range starts at 0.001 mm.
  if (thousandths < 1 || thousandths > 2147483647L) return std::nullopt;
  return static_cast<LONG>(thousandths);
}

int refuse_value(const std::string& what, const std::string& text, const std::string& range) {
  std::cerr << "vwin: " << what << ": '" << text << "' is not " << range << "\n";
  return 2;
}

}  // namespace vwin::cli::spool
