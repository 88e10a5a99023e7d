// The registry for the layer's own modules and tools: keys and values by path, without handles, in a
// chosen view (the spooler and the services work in the native view whatever the process's bitness), and
// the text export format behind `vwin reg export` and `vwin reg import`. Results are the Win32 codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winreg.h"

namespace vwin::registry {

// process: the view of the calling process (32-bit for a WOW64 process); native: the machine's own.
enum class View { process, native, wow32 };

REGSAM view_flags(View view);

struct Data {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// `root` is a predefined key (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT).
bool key_exists(HKEY root, std::u16string_view path, View view = View::native);
LONG make_key(HKEY root, std::u16string_view path, View view = View::native);
// Removes the key with all its subkeys.
LONG remove_tree(HKEY root, std::u16string_view path, View view = View::native);
std::vector<std::u16string> subkey_names(HKEY root, std::u16string_view path, View view = View::native);
std::vector<std::u16string> value_names(HKEY root, std::u16string_view path, View view = View::native);

LONG read_value(HKEY root, std::u16string_view path, std::u16string_view name, Data& out, View view = View::native);
// A REG_SZ or REG_EXPAND_SZ value's text without its terminator.
std::optional<std::u16string> read_string(HKEY root, std::u16string_view path, std::u16string_view name,
                                          View view = View::native);
std::optional<DWORD> read_dword(HKEY root, std::u16string_view path, std::u16string_view name,
                                View view = View::native);
// Writers create the key when it is missing.
LONG write_value(HKEY root, std::u16string_view path, std::u16string_view name, const Data& data,
                 View view = View::native);
LONG write_string(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view text,
                  View view = View::native, DWORD type = REG_SZ);
LONG write_dword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value, View view = View::native);
LONG remove_value(HKEY root, std::u16string_view path, std::u16string_view name, View view = View::native);

// The export file of a key and its subtree ("Windows Registry Editor Version 5.00" and one block per key).
LONG export_reg_file(HKEY root, std::u16string_view path, View view, std::string& text);
// Applies a .reg file; all changes to one hive are written at once. A file that cannot be parsed changes
// nothing: ERROR_BADDB with `error` = "<file>:<line>: <reason>".
LONG import_reg_file(std::string_view bytes, const std::string& file_name, View view, std::string& error);

// Values as the platform's reg.exe shows and takes them: type names ("REG_SZ", "REG_UNKNOWN" for other
// numbers), data as text (numbers as 0x.., multi-strings joined with \0, binary as hex digits), and data
// parsed from text for a type (numbers decimal or 0x.., multi-strings split at `separator`, binary as hex
// digit pairs); nullopt when the text is no value of that type.
const char* type_name(DWORD type);
std::optional<DWORD> type_of(std::string_view name);
std::string format_value_text(DWORD type, const std::vector<BYTE>& data);
std::optional<std::vector<BYTE>> parse_value_text(DWORD type, const std::string& text, const std::string& separator);

// Why a hive could not be read at the last failure ("<file>:<line>: <reason>"); empty when none failed.
std::string hive_error();

}  // namespace vwin::registry
