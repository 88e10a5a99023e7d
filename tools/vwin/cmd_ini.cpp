// vwin ini: reads and writes a private-profile (INI) file of the machine through the platform's calls,
// so what it prints is what a program of the machine gets.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/base.h"
#include "command.h"
#include "errhandlingapi.h"
#include "profileapi.h"

namespace vwin::cli {
namespace {

constexpr char kUsage[] =
    "usage: vwin ini get FILE [SECTION [KEY]] [--sections] [--default TEXT] [--size N]\n"
    "       vwin ini set FILE SECTION KEY VALUE\n"
    "       vwin ini delete FILE SECTION [KEY]\n";
// Buffer length, in characters, handed to the profile call when --size is not given.
constexpr DWORD kDefaultSize = 65536;

struct GetRequest {
  std::vector<std::u16string> names;  // FILE, then SECTION and KEY when given
  std::optional<std::u16string> fallback;
  DWORD size = kDefaultSize;
  bool sections = false;
};

// Returns null for a name not given; the profile call then lists instead of reading one value:
// section names for a null section, key names for a null key.
const WCHAR* optional_name(const std::vector<std::u16string>& names, std::size_t index) {
  return index < names.size() ? names[index].c_str() : nullptr;
}

// Digits only and at most nine of them, so the value always fits a DWORD; 0 is accepted.
bool parse_size(const std::string& text, DWORD& size) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
  size = static_cast<DWORD>(std::stoul(text));
  return true;
}

// Scans from index 1, past the verb, and options may sit anywhere among the names. A --default or
// --size with nothing after it falls to the "--" branch and is refused. With --sections only FILE
// may be named; otherwise up to FILE, SECTION and KEY.
bool parse_get(const std::vector<std::string>& args, GetRequest& request) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--sections") {
      request.sections = true;
    } else if (args[i] == "--default" && has_value) {
      request.fallback = to_utf16(args[++i]);
    } else if (args[i] == "--size" && has_value) {
      if (!parse_size(args[++i], request.size)) return false;
    } else if (args[i].rfind("--", 0) == 0) {
      return false;
    } else {
      request.names.push_back(to_utf16(args[i]));
    }
  }
  const std::size_t most = request.sections ? 1 : 3;
  return !request.names.empty() && request.names.size() <= most;
}

// Prints the value, or each name of a list on its own line.
void print_result(const std::u16string& buffer, DWORD length, bool is_list) {
  if (!is_list) {
    std::cout << to_utf8(std::u16string_view(buffer.data(), length)) << "\n";
    return;
  }
  std::size_t start = 0;
  // A list is names separated by NUL; scanning stops at length, so "a\0b\0" with length 4 prints a
  // and b.
  while (start < length) {
    const std::size_t end = std::u16string_view(buffer.data(), length).find(u'\0', start);
    const std::size_t stop = end == std::u16string_view::npos ? length : end;
    std::cout << to_utf8(std::u16string_view(buffer.data() + start, stop - start)) << "\n";
    start = stop + 1;
  }
}

int get(const std::vector<std::string>& args) {
  GetRequest request;
  if (!parse_get(args, request)) {
    std::cerr << kUsage;
    return 2;
  }
  const WCHAR* section = request.sections ? nullptr : optional_name(request.names, 1);
  const WCHAR* key = optional_name(request.names, 2);
  const WCHAR* fallback = request.fallback ? request.fallback->c_str() : nullptr;
  // The buffer holds two characters more than the size the call is told it may fill.
  std::u16string buffer(request.size + 2, u'\0');
  // The returned length excludes the terminating NUL, so print_result gets exactly the text
  // copied.
  const DWORD length =
      GetPrivateProfileStringW(section, key, fallback, buffer.data(), request.size, request.names[0].c_str());
  // A list (or the default that stands for it) prints one name per line.
  print_result(buffer, length, !section || !key);
  return 0;
}

int write(const std::vector<std::string>& args, bool deleting) {
  const std::size_t needed = deleting ? 3 : 5;
  // set needs the verb, FILE, SECTION, KEY and VALUE; delete takes three or four arguments, the
  // fourth being KEY.
  if (args.size() != needed && !(deleting && args.size() == 4)) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<std::u16string> names;
  for (std::size_t i = 1; i < args.size(); ++i) names.push_back(to_utf16(args[i]));
  const WCHAR* key = names.size() > 2 ? names[2].c_str() : nullptr;
  const WCHAR* value = deleting ? nullptr : names[3].c_str();
  // A null key removes the whole section, and a null value removes only the key.
  if (WritePrivateProfileStringW(names[1].c_str(), key, value, names[0].c_str())) return 0;
  std::cerr << "vwin ini: cannot write " << args[1] << " (error " << GetLastError() << ")\n";
  return 1;
}

// Exit codes: 2 for usage, 1 for a failed write, 0 otherwise.
int ini(Context& context) {
  const auto& args = context.args;
  if (!args.empty() && args[0] == "get") return get(args);
  if (!args.empty() && args[0] == "set") return write(args, false);
  if (!args.empty() && args[0] == "delete") return write(args, true);
  std::cerr << kUsage;
  return 2;
}

}  // namespace

VWIN_COMMAND({"ini",
              "get FILE [SECTION [KEY]] [--sections] [--default TEXT] [--size N] | set FILE SECTION KEY VALUE | "
              "delete FILE SECTION [KEY]  read or write an INI file of the machine",
              ini, true});

}  // namespace vwin::cli
