// What the spooler commands share: the switches of the platform's printer management scripts
// ("-l", "-p NAME"), the two-call enumerations, text conversion and error messages.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "windef.h"

namespace vwin::cli::spool {

// Switches: "-x" alone or "-x VALUE" for those listed as taking a value; anything else is positional.
class Switches {
 public:
  Switches(const std::vector<std::string>& args, const std::set<std::string>& with_value);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool has(const std::string& name) const { return flags_.count(name) || values_.count(name); }
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;  // a switch given several times
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::set<std::string> flags_;
  std::multimap<std::string, std::string> values_;
  std::vector<std::string> positional_;
  std::string error_;
};

std::u16string wide(const std::string& text);
std::string narrow(const WCHAR* text);  // empty for null

// "vwin: <what>: <system message> (error N)" on stderr; returns 1.
int fail(const std::string& what, DWORD error);
int usage(const std::string& text);  // prints "usage: ..." and returns 2

// A whole decimal number from `low` to `high`: digits only (no sign, unit or space); nullopt otherwise.
std::optional<unsigned long> parse_number(const std::string& text, unsigned long low, unsigned long high);
// A length in millimetres with at most three decimals ("80", "79.5"), as thousandths of a millimetre,
// from 0.001 to 2147483.647 mm (what a form's size holds); nullopt otherwise.
std::optional<LONG> parse_millimetres(const std::string& text);
// "vwin: WHAT: 'TEXT' is not RANGE" on stderr; returns 2.
int refuse_value(const std::string& what, const std::string& text, const std::string& range);

// Runs a two-call enumeration (`call(buffer, size, &needed, &returned)`) and gives its records.
template <typename Info, typename Call>
bool enumerate(Call call, std::vector<BYTE>& storage, std::vector<Info>& records) {
  DWORD needed = 0, returned = 0;
  if (!call(nullptr, 0, &needed, &returned) && needed == 0) return false;
  storage.assign(needed, 0);
  if (needed && !call(storage.data(), needed, &needed, &returned)) return false;
  const auto* first = reinterpret_cast<const Info*>(storage.data());
  records.assign(first, first + returned);
  return true;
}

}  // namespace vwin::cli::spool
