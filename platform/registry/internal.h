// Inside the registry module: the key tree, the text export format, the hive files and the open-key
// handles, and the operations shared by the A and W functions.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.h"
#include "winreg.h"

namespace vwin {
class Machine;
}

namespace vwin::registry {

// ---- the key tree ----

struct Value {
  std::u16string name;  // empty: the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// A key keeps its values in the order they were first set and its subkeys sorted by name without case,
// the orders in which the platform enumerates them.
struct Key {
  std::u16string name;
  std::vector<Value> values;
  std::vector<Key> subkeys;

  const Key* subkey(std::u16string_view key_name) const;
  Key* subkey(std::u16string_view key_name);
  Key& add_subkey(std::u16string_view key_name, bool* created = nullptr);
  bool remove_subkey(std::u16string_view key_name);
  const Value* value(std::u16string_view value_name) const;
  // Both return whether the key changed.
  bool set_value(std::u16string_view value_name, DWORD type, std::vector<BYTE> data);
  bool remove_value(std::u16string_view value_name);
};

using KeyPath = std::vector<std::u16string>;

const Key* find_key(const Key& root, const KeyPath& path);
Key* find_key(Key& root, const KeyPath& path);
// Creates the missing keys of `path`; `created` tells whether the last one is new.
Key& make_key(Key& root, const KeyPath& path, bool* created = nullptr);

// ---- the platform's size limits ----

// A key is at most 512 levels below its hive's root and its name at most 255 characters; a value name is
// at most 16,383 characters and a value's data at most 1 MB (the limit every hive format accepts).
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr std::size_t kMaxValueDataSize = 1024 * 1024;

// ERROR_INVALID_PARAMETER when the key path or the value is over a limit, ERROR_SUCCESS otherwise.
LONG check_key_path(const KeyPath& path);
LONG check_value(std::u16string_view name, std::size_t data_size);

// ---- the text export format ("Windows Registry Editor Version 5.00") ----

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

struct RegFileValue {
  std::u16string name;
  bool remove = false;  // "Name"=-
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegFileKey {
  std::u16string root;  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, ...
  KeyPath path;
  bool remove = false;  // [-...]
  std::vector<RegFileValue> values;
  std::size_t line = 0;  // of the [key] line
};

// Parses a .reg file (UTF-8, or UTF-16LE with its byte order mark). On failure `error` holds
// "<file>:<line>: <reason>".
std::optional<std::vector<RegFileKey>> parse_reg_file(std::string_view bytes, const std::string& file_name,
                                                      std::string& error);
// Applies one parsed key to the tree, at `path` (the key's path below its root, possibly moved to another
// view); returns whether the tree changed.
bool apply_reg_key(Key& root, const KeyPath& path, const RegFileKey& entry);
// Appends the block of `key`, named `full_path`, and then the blocks of its subkeys in order.
void format_key_tree(const Key& key, const std::u16string& full_path, std::string& out);
// The whole file for a hive root: header, then every key below the root.
std::string format_hive(const Key& root, std::u16string_view root_name);

// ---- the hive files ----

enum class Hive { machine, user };

std::u16string_view hive_root_name(Hive hive);
// The keys a fresh Windows of the machine's version and architecture has.
Key seed_hive(Hive hive, const Machine& machine);

// What tells one version of a file from the next: a replaced hive is a new inode, an edited one has a new
// size or modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtime_ns = 0;
  long long ctime_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// One hive file and the tree last read from it. Writers take a lock file beside the hive, re-read the
// hive when another process changed it, and replace it atomically (temporary file, fsync, rename).
class HiveFile {
 public:
  HiveFile(std::filesystem::path path, Hive hive) : path_(std::move(path)), hive_(hive) {}

  // Brings the tree up to date with the file, seeding a missing hive. ERROR_BADDB when the file cannot be
  // parsed (error() says where), ERROR_CANTREAD or ERROR_CANTWRITE when it cannot be read or written.
  LONG refresh();
  const Key& tree() const { return tree_; }
  // Runs `change` on a copy of the current tree under the lock; a successful change that reports
  // `changed` is written back.
  LONG change(const std::function<LONG(Key&, bool& changed)>& change);
  const std::string& error() const { return error_; }
  FILETIME write_time() const;

 private:
  LONG refresh_locked();
  LONG load(UniqueFd fd);
  LONG write(Key tree);
  LONG fail(LONG code, std::string message);

  std::filesystem::path path_;
  Hive hive_;
  Key tree_;
  std::optional<FileIdentity> loaded_;
  // The file the tree was read from stays open, so no later file can reuse its inode number.
  UniqueFd loaded_fd_;
  std::string error_;
};

// The hives of the attached machine. Both run with the process's registry lock held.
LONG read_hive(Hive hive, const std::function<LONG(const Key&)>& read);
LONG change_hive(Hive hive, const std::function<LONG(Key&, bool& changed)>& change);
FILETIME hive_write_time(Hive hive);
std::string last_hive_error();

// ---- views and open keys ----

struct Location {
  Hive hive = Hive::machine;
  KeyPath path;
};

struct OpenKey {
  Location location;
  REGSAM access = 0;
  bool wow32 = false;  // the handle sees the 32-bit view
};

// Splits a subkey argument into names: a trailing "\" is ignored, a leading one or an empty name is
// ERROR_BAD_PATHNAME, a line break in a name or a name over 255 characters ERROR_INVALID_PARAMETER.
LONG split_subkey(std::u16string_view subkey, KeyPath& names);
// HKLM\SOFTWARE as the 32-bit view sees it: below SOFTWARE\Wow6432Node.
void apply_view(Location& location, bool wow32);
bool is_predefined(HKEY key);
// The key a handle stands for; ERROR_INVALID_HANDLE for an unknown one.
LONG lookup_handle(HKEY key, OpenKey& out);
HKEY insert_handle(OpenKey key);
LONG close_handle(HKEY key);
// The view that a key opened below `parent` with `sam` sees.
bool view_for(const OpenKey& parent, REGSAM sam);

// ---- the user's rights ----

// A standard user reads HKEY_LOCAL_MACHINE but changes nothing in it. The layer's own modules (the
// spooler, the service control manager) work as the system does, unlimited by the user's rights: they
// reach the registry through registry.h, which holds an AsSystem while it calls the Reg functions.
class AsSystem {
 public:
  AsSystem();
  ~AsSystem();
  AsSystem(const AsSystem&) = delete;
  AsSystem& operator=(const AsSystem&) = delete;

 private:
  bool previous_;
};

// The rights the caller holds on keys of `hive`: all, or only reading for a standard user in HKLM.
REGSAM hive_rights(Hive hive);
inline constexpr REGSAM kKeyChangeRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// ---- operations shared by the A and W functions ----

enum class DeleteMode { leaf, tree, contents };

struct KeyInfo {
  std::vector<std::u16string> subkeys;
  std::vector<Value> values;
  FILETIME last_write{};
};

LONG open_key(HKEY parent, std::u16string_view subkey, REGSAM sam, bool create, HKEY* result, DWORD* disposition);
LONG query_value(HKEY key, std::u16string_view name, Value& out);
LONG set_value(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
LONG delete_value(HKEY key, std::u16string_view name);
LONG delete_key(HKEY key, std::u16string_view subkey, REGSAM sam, DeleteMode mode);
LONG enum_subkey(HKEY key, DWORD index, std::u16string& name, FILETIME& last_write);
LONG enum_value(HKEY key, DWORD index, Value& out);
LONG query_info(HKEY key, KeyInfo& out);

// ---- caller buffers ----

// The value size protocol: no buffer gives the size; a buffer too small gives ERROR_MORE_DATA and the
// size needed; a buffer without a size is ERROR_INVALID_PARAMETER.
LONG copy_data(const std::vector<BYTE>& bytes, BYTE* data, DWORD* size);
// Names: `count` is the buffer's size in characters on entry and the length copied (without the
// terminator) on return; a name that does not fit with its terminator is ERROR_MORE_DATA.
LONG copy_name(std::u16string_view name, WCHAR* buffer, DWORD* count);
LONG copy_name(std::string_view name, char* buffer, DWORD* count);

// Where RegQueryInfoKey reports counts and sizes; any of them may be null.
struct InfoOut {
  LPDWORD subkeys, max_subkey_name, max_class, values, max_value_name, max_value_data, security_descriptor;
  PFILETIME last_write;
};
// The A functions measure names and string data as converted to the ANSI code page.
void report_info(const KeyInfo& info, bool ansi, const InfoOut& out);

bool is_string_type(DWORD type);
// String data between the stored UTF-16 and the machine's ANSI code page.
std::vector<BYTE> string_data_to_ansi(const std::vector<BYTE>& wide);
std::vector<BYTE> string_data_from_ansi(const BYTE* data, DWORD size);
// UTF-16 text as stored bytes (little-endian) and back; an odd last byte is dropped.
std::vector<BYTE> bytes_of(std::u16string_view text);
std::u16string text_of(const std::vector<BYTE>& bytes);

}  // namespace vwin::registry
