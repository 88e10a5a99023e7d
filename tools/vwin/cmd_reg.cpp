// vwin reg: the platform's reg.exe (query, add, delete, export, import) on the machine's registry, run as
// a 64-bit process; /reg:32 and /reg:64 choose the view.
#include <cctype>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "base/base.h"
#include "base/read_file.h"
#include "command.h"
#include "registry/registry.h"
#include "winreg.h"

namespace vwin::cli {
namespace {

constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.";

struct RegArgs {
  std::vector<std::string> positional;
  // std::nullopt means neither /v nor /ve was given, which query, add and delete each treat as
  // working on the key rather than on one value.
  std::optional<std::string> value_name;  // /v NAME; "" for /ve
  bool all_values = false;                // /va
  bool recurse = false;                   // /s (query)
  std::optional<std::string> type;        // /t
  std::optional<std::string> data;        // /d
  std::string separator = "\\0";          // /s (add)
  bool force = false;                     // /f or /y
  // 0 leaves the process's default view; /reg:32 or /reg:64 stores a WOW64 flag that is ORed into
  // every access mask, and the last of them given wins.
  REGSAM view = 0;
};

struct KeyName {
  HKEY root;
  std::u16string path;
  // For "hkcu\Software" this is "HKEY_CURRENT_USER\Software"; path holds only "Software", relative
  // to root.
  std::string display;  // the long root name and the path as given
};

int fail(const std::string& message) {
  std::cerr << message << "\n";
  return 1;
}

int syntax_error(const std::string& operation) {
  // For "ADD" the second line reads: Type "REG ADD /?" for usage.
  return fail("ERROR: Invalid syntax.\nType \"REG " + operation + " /?\" for usage.");
}

// The message reg.exe gives for a failed call; a damaged hive names its file and line.
int call_failed(LONG code) {
  // Maps the registry's error codes to reg.exe's wording; any other code is shown by its number.
  if (code == ERROR_FILE_NOT_FOUND) return fail(kNotFound);
  if (code == ERROR_ACCESS_DENIED) return fail("ERROR: Access is denied.");
  if (code == ERROR_BADDB) return fail("ERROR: " + registry::hive_error());
  return fail("ERROR: The registry call failed with error " + std::to_string(code) + ".");
}

bool is_switch(const std::string& arg, const char* name) {
  // A switch starts with / or - and the rest must equal the name ignoring ASCII case, so "/VE" and
  // "-ve" match "ve" but "/vx" matches nothing.
  return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') && iequals_ascii(arg.substr(1), name);
}

// An unknown switch; "/tmp/x.reg" is a Linux path, not a switch.
bool looks_like_switch(const std::string& arg) {
  // "/foo" is taken as a switch but "/tmp/x.reg" has a second slash and stays positional; anything
  // starting with - counts as a switch.
  return arg.size() > 1 && (arg[0] == '-' || (arg[0] == '/' && arg.find('/', 1) == std::string::npos));
}

// Reads the switches of every operation; `add` decides what /s means.
std::optional<RegArgs> parse_args(const std::vector<std::string>& args, bool add) {
  RegArgs out;
  // args[0] is the operation itself, so switches are read from the second argument on.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the following argument and advances i past it; when none follows, the whole parse
    // fails, as for "query HKLM /v".
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (is_switch(arg, "v")) {
      // The assignment's result is tested, so an empty optional from next() fails the parse.
      if (!(out.value_name = next())) return std::nullopt;
    } else if (is_switch(arg, "ve")) {
      out.value_name = "";
    } else if (is_switch(arg, "va")) {
      out.all_values = true;
    } else if (is_switch(arg, "s") && add) {
      auto separator = next();
      if (!separator) return std::nullopt;
      out.separator = *separator;
    } else if (is_switch(arg, "s")) {
      out.recurse = true;
    } else if (is_switch(arg, "t")) {
      if (!(out.type = next())) return std::nullopt;
    } else if (is_switch(arg, "d")) {
      if (!(out.data = next())) return std::nullopt;
    } else if (is_switch(arg, "f") || is_switch(arg, "y")) {
      out.force = true;
    } else if (is_switch(arg, "reg:32")) {
      out.view = KEY_WOW64_32KEY;
    } else if (is_switch(arg, "reg:64")) {
      out.view = KEY_WOW64_64KEY;
    } else if (looks_like_switch(arg)) {
      return std::nullopt;
    } else {
      out.positional.push_back(arg);
    }
  }
  return out;
}

// Splits at the first backslash and drops trailing ones: "HKCU\Software\" gives root
// HKEY_CURRENT_USER and path "Software"; a root alone gives an empty path; an unknown root gives
// std::nullopt.
std::optional<KeyName> parse_key_name(const std::string& text) {
  struct Root {
    const char* short_name;
    const char* long_name;
    HKEY key;
  };
  const Root roots[] = {{"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                        {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                        {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};
  const std::size_t slash = text.find('\\');
  const std::string root = text.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : text.substr(slash + 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  for (const auto& r : roots) {
    if (!iequals_ascii(root, r.short_name) && !iequals_ascii(root, r.long_name)) continue;
    return KeyName{r.key, to_utf16(path), std::string(r.long_name) + (path.empty() ? "" : "\\" + path)};
  }
  return std::nullopt;
}

registry::View view_of(const RegArgs& args) {
  // /reg:32 maps to wow32, /reg:64 to native, neither to the process's own view; the registry
  // helpers take this form instead of the flag.
  if (args.view == KEY_WOW64_32KEY) return registry::View::wow32;
  return args.view == KEY_WOW64_64KEY ? registry::View::native : registry::View::process;
}

bool confirm(const std::string& question) {
  std::cout << question << " " << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  // Only an answer starting with y or Y agrees; an empty line or end of input counts as no.
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// An open key, closed at the end of the scope.
class OpenKey {
 public:
  OpenKey(const KeyName& name, REGSAM access, bool create = false) {
    // With create set, an existing key is opened and a missing one created; RegCreateKeyExW and
    // RegOpenKeyExW report through result_.
    result_ = create ? RegCreateKeyExW(name.root, name.path.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                     : RegOpenKeyExW(name.root, name.path.c_str(), 0, access, &key_);
  }
  ~OpenKey() {
    // The handle is closed only when the open succeeded, since key_ holds no valid handle
    // otherwise.
    if (result_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  // Copying is deleted because two copies would close the same handle twice.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  LONG result() const { return result_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG result_;
};

std::string value_line(const std::u16string& name, DWORD type, const std::vector<BYTE>& data) {
  // An unnamed value is shown as "(Default)"; each part is set off by four spaces, as in reg.exe's
  // listing.
  return "    " + (name.empty() ? std::string("(Default)") : to_utf8(name)) + "    " + registry::type_name(type) +
         "    " + registry::format_value_text(type, data) + "\n";
}

// One line per value of the key, in enumeration order.
LONG value_lines(HKEY key, std::string& out) {
  // Each index is read twice: first with no buffer to learn the data size, then into a buffer of
  // that size; count is reset before the second call because each call overwrites it with the name
  // length.
  for (DWORD i = 0;; ++i) {
    std::vector<WCHAR> name(16384);
    DWORD count = 16384, type = 0, size = 0;
    LONG r = RegEnumValueW(key, i, name.data(), &count, nullptr, &type, nullptr, &size);
    // Running out of values is the normal end and reports success; any other error stops the
    // listing.
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) return r;
    std::vector<BYTE> data(size);
    count = 16384;
    if ((r = RegEnumValueW(key, i, name.data(), &count, nullptr, &type, data.data(), &size)) != ERROR_SUCCESS) return r;
    // The second call may report fewer bytes than the first, so the data is cut to the size it
    // returned.
    data.resize(size);
    out += value_line(std::u16string(name.data(), count), type, data);
  }
}

std::vector<std::u16string> subkeys_of(HKEY key) {
  std::vector<std::u16string> names;
  WCHAR name[256];
  DWORD count = 256;
  // Enumeration stops at the first result other than success, and count is reset each time because
  // the call sets it to the name's length.
  for (DWORD i = 0; RegEnumKeyExW(key, i, name, &count, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
    names.emplace_back(name, count);
    count = 256;
  }
  return names;
}

KeyName child_of(const KeyName& parent, const std::u16string& name) {
  // Under a root the child's path is just its name, with no leading backslash; the display name
  // always gets one.
  return {parent.root, parent.path.empty() ? name : parent.path + u"\\" + name, parent.display + "\\" + to_utf8(name)};
}

// Every key of the subtree: its path, its values, a blank line.
LONG query_tree(const KeyName& name, REGSAM view) {
  // Visits keys depth first, each key before its subkeys, and stops at the first error, returning
  // it up the recursion.
  OpenKey key(name, KEY_READ | view);
  if (key.result() != ERROR_SUCCESS) return key.result();
  std::string values;
  if (LONG r = value_lines(key.get(), values); r != ERROR_SUCCESS) return r;
  std::cout << name.display << "\n" << values << "\n";
  for (const auto& sub : subkeys_of(key.get()))
    if (LONG r = query_tree(child_of(name, sub), view); r != ERROR_SUCCESS) return r;
  return ERROR_SUCCESS;
}

// Prints the value's block for the key and, with /s, for every key below that has it.
LONG find_value(const KeyName& name, const std::u16string& value_name, const RegArgs& args, std::ostream& out,
                int& matches) {
  // An empty value_name asks for the key's default value; matches counts every block printed.
  OpenKey key(name, KEY_READ | args.view);
  if (key.result() != ERROR_SUCCESS) return key.result();
  DWORD type = 0, size = 0;
  LONG r = RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size);
  if (r == ERROR_SUCCESS) {
    std::vector<BYTE> data(size);
    if ((r = RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, data.data(), &size)) != ERROR_SUCCESS)
      return r;
    data.resize(size);
    out << name.display << "\n" << value_line(value_name, type, data) << "\n";
    ++matches;
  } else if (r == ERROR_FILE_NOT_FOUND && value_name.empty() && !args.recurse) {
    out << name.display << "\n    (Default)    REG_SZ    (value not set)\n\n";
    ++matches;
  } else if (r != ERROR_FILE_NOT_FOUND) {
    return r;
  }
  if (!args.recurse) return ERROR_SUCCESS;
  for (const auto& sub : subkeys_of(key.get()))
    if ((r = find_value(child_of(name, sub), value_name, args, out, matches)) != ERROR_SUCCESS) return r;
  return ERROR_SUCCESS;
}

int query_value(const KeyName& name, const RegArgs& args) {
  // Output is held in a string stream so that nothing is printed when an error stops the search
  // halfway.
  std::ostringstream found;
  int matches = 0;
  if (LONG r = find_value(name, to_utf16(*args.value_name), args, found, matches); r != ERROR_SUCCESS)
    return call_failed(r);
  // Without /s a missing value is an error; with /s even zero matches ends normally with "End of
  // search: 0 match(es) found."
  if (matches == 0 && !args.recurse) return fail(kNotFound);
  std::cout << "\n" << found.str();
  if (args.recurse) std::cout << "End of search: " << matches << " match(es) found.\n";
  return 0;
}

// The key's values (its path first, a blank line after) and then the full names of its subkeys; with /s,
// every key of the subtree.
int query(const KeyName& name, const RegArgs& args) {
  // Either /v or /ve sends the query down the single-value path.
  if (args.value_name) return query_value(name, args);
  // The key is opened even for /s so that a missing key fails before the leading blank line is
  // printed.
  OpenKey key(name, KEY_READ | args.view);
  if (key.result() != ERROR_SUCCESS) return call_failed(key.result());
  std::cout << "\n";
  if (args.recurse) {
    const LONG r = query_tree(name, args.view);
    return r == ERROR_SUCCESS ? 0 : call_failed(r);
  }
  std::string values;
  if (LONG r = value_lines(key.get(), values); r != ERROR_SUCCESS) return call_failed(r);
  // A key with no values prints no header block, only the full names of its subkeys.
  if (!values.empty()) std::cout << name.display << "\n" << values << "\n";
  for (const auto& sub : subkeys_of(key.get())) std::cout << child_of(name, sub).display << "\n";
  return 0;
}

int add(const KeyName& name, const RegArgs& args) {
  // No /t means REG_SZ; an unknown type name becomes the 0xFFFFFFFF marker and ends in a syntax
  // error.
  const DWORD type = args.type ? registry::type_of(*args.type).value_or(0xFFFFFFFF) : REG_SZ;
  if (type == 0xFFFFFFFF) return syntax_error("ADD");
  // No /d gives empty text; the separator only matters for types that hold several strings.
  std::optional<std::vector<BYTE>> data = registry::parse_value_text(type, args.data.value_or(""), args.separator);
  if (!data) return syntax_error("ADD");
  // The key is created when missing, so without /v or /ve add only makes sure the key exists and
  // reports success.
  OpenKey key(name, KEY_READ | KEY_SET_VALUE | args.view, true);
  if (key.result() != ERROR_SUCCESS) return call_failed(key.result());
  if (args.value_name) {
    const std::u16string value_name = to_utf16(*args.value_name);
    DWORD size = 0;
    // Querying with no type or buffer only tests whether the value exists.
    const bool exists =
        RegQueryValueExW(key.get(), value_name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    const std::string shown = args.value_name->empty() ? "(Default)" : *args.value_name;
    // Declining the overwrite returns 0 without printing anything.
    if (exists && !args.force && !confirm("Value " + shown + " exists, overwrite(Yes/No)?")) return 0;
    const LONG r =
        RegSetValueExW(key.get(), value_name.c_str(), 0, type, data->data(), static_cast<DWORD>(data->size()));
    if (r != ERROR_SUCCESS) return call_failed(r);
  }
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int remove(const KeyName& name, const RegArgs& args) {
  // Deletes one value with /v or /ve, every value with /va, or else the whole key and its subtree.
  const registry::View view = view_of(args);
  OpenKey key(name, KEY_ALL_ACCESS | args.view);
  if (key.result() != ERROR_SUCCESS) return call_failed(key.result());
  LONG r = ERROR_SUCCESS;
  if (args.value_name) {
    const std::string shown = args.value_name->empty() ? "(Default)" : *args.value_name;
    if (!args.force && !confirm("Delete the registry value " + shown + " (Yes/No)?")) return 0;
    r = RegDeleteValueW(key.get(), to_utf16(*args.value_name).c_str());
  } else if (args.all_values) {
    if (!args.force && !confirm("Delete all values under the registry key " + name.display + " (Yes/No)?")) return 0;
    // The names come from the registry helper in the same view and are deleted through the open
    // handle, stopping at the first failure.
    for (const auto& value : registry::value_names(name.root, name.path, view))
      if ((r = RegDeleteValueW(key.get(), value.c_str())) != ERROR_SUCCESS) break;
  } else {
    if (!args.force && !confirm("Permanently delete the registry key " + name.display + " (Yes/No)?")) return 0;
    r = registry::remove_tree(name.root, name.path, view);
  }
  if (r != ERROR_SUCCESS) return call_failed(r);
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int export_key(const KeyName& name, const std::string& file, const RegArgs& args) {
  const registry::View view = view_of(args);
  std::string text;
  // The key is exported to text before the file is touched, so a failed export leaves an existing
  // file as it was.
  if (LONG r = registry::export_reg_file(name.root, name.path, view, text); r != ERROR_SUCCESS) return call_failed(r);
  // A file counts as existing when it can be opened for reading.
  if (std::ifstream(file).good() && !args.force && !confirm("File " + file + " already exists. Overwrite (Yes/No)?"))
    return 0;
  // Binary mode writes the text byte for byte, and trunc replaces any earlier content.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!(out << text) || !out.flush())
    return fail("ERROR: Error opening the file. There may be a disk or file system error.");
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int import_file(const std::string& file, const RegArgs& args) {
  const registry::View view = view_of(args);
  std::string text;
  if (read_whole_file(file, text) != 0)
    return fail("ERROR: Error opening the file. There may be a disk or file system error.");
  std::string error;
  const LONG r = registry::import_reg_file(text, file, view, error);
  // A damaged .reg file is reported with the importer's own message; other codes go through the
  // common mapping.
  if (r == ERROR_BADDB && !error.empty()) return fail("ERROR: " + error);
  if (r != ERROR_SUCCESS) return call_failed(r);
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int run(Context& context) {
  const std::vector<std::string>& args = context.args;
  if (args.empty()) return syntax_error("");
  std::string operation = args[0];
  // The operation is matched ignoring case, so "query" becomes "QUERY".
  for (char& c : operation) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Switches are parsed before the operation is checked, so an unknown operation still ends in a
  // syntax error, here or at the end.
  const auto parsed = parse_args(args, operation == "ADD");
  if (!parsed) return syntax_error(operation);
  const auto& positional = parsed->positional;
  // IMPORT takes a file path, not a key; EXPORT takes a key and a file; every other operation
  // takes a key only.
  if (operation == "IMPORT")
    return positional.size() == 1 ? import_file(positional[0], *parsed) : syntax_error(operation);
  const std::size_t expected = operation == "EXPORT" ? 2 : 1;
  if (positional.size() != expected) return syntax_error(operation);
  const auto name = parse_key_name(positional[0]);
  if (!name) return fail("ERROR: Invalid key name.\nType \"REG " + operation + " /?\" for usage.");
  if (operation == "QUERY") return query(*name, *parsed);
  if (operation == "ADD") return add(*name, *parsed);
  if (operation == "DELETE") return remove(*name, *parsed);
  if (operation == "EXPORT") return export_key(*name, positional[1], *parsed);
  return syntax_error(operation);
}

}  // namespace

VWIN_COMMAND({"reg", "QUERY|ADD|DELETE|EXPORT|IMPORT ...  the registry, with the arguments of reg.exe", run});

}  // namespace vwin::cli
