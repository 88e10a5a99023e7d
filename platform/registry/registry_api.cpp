// The path-based registry API of registry.h, over the Win32 functions and the hive tree.
#include <algorithm>

#include "base/base.h"
#include "machine/machine.h"
#include "registry/internal.h"
#include "registry/registry.h"

namespace vwin::registry {
namespace {

// An open key, closed when dropped.
class KeyHandle {
 public:
  // Opens, or with `create` makes, the key at `path` below `root` with `access`. The view copy is
  // made into a string so that c_str() gives the call a terminated name. `result_` keeps the Win32
  // code, and `key_` is usable only when that code is ERROR_SUCCESS.
  KeyHandle(HKEY root, std::u16string_view path, REGSAM access, bool create) {
    const std::u16string name(path);
    result_ = create ? RegCreateKeyExW(root, name.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                     : RegOpenKeyExW(root, name.c_str(), 0, access, &key_);
  }
  // The key is closed only when the open succeeded, since a failed open leaves nothing to close.
  ~KeyHandle() {
    if (result_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  // Copying is removed so that each opened key is closed exactly once.
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  LONG result() const { return result_; }
  HKEY get() const { return key_; }

 private:
  // This member is declared first, so it is built before the open in the constructor body and
  // destroyed only after the RegCloseKey in the destructor body. Its lifetime therefore spans the
  // open, every use of the key, and the close.
  AsSystem as_system_;  // for as long as the key is used
  HKEY key_ = nullptr;
  LONG result_;
};

// Gives the name an exported block's path starts with. Any root other than HKEY_CLASSES_ROOT and
// HKEY_CURRENT_USER is written as HKEY_LOCAL_MACHINE.
std::u16string root_long_name(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
  return u"HKEY_LOCAL_MACHINE";
}

// Where a root named in a .reg file lies: its hive and the path of the root in it.
std::optional<Location> root_location(std::u16string_view name) {
  // Names are matched without case. Any other root, such as HKEY_USERS, gives nullopt, and
  // import_reg_file reports it as an unknown root key.
  if (iequals(name, u"HKEY_LOCAL_MACHINE")) return Location{Hive::machine, {}};
  if (iequals(name, u"HKEY_CURRENT_USER")) return Location{Hive::user, {}};
  // HKEY_CLASSES_ROOT has no hive of its own. Its blocks land in the machine hive under
  // SOFTWARE\Classes, so [HKEY_CLASSES_ROOT\.prn] becomes {SOFTWARE, Classes, .prn}.
  if (iequals(name, u"HKEY_CLASSES_ROOT")) return Location{Hive::machine, {u"SOFTWARE", u"Classes"}};
  return std::nullopt;
}

bool is_wow32(View view) {
  // The process view means 32-bit only for a WOW64 process. The native view is never 32-bit.
  return view == View::wow32 || (view == View::process && is_wow64_process());
}

// A file may not add or remove the keys right below HKEY_LOCAL_MACHINE.
bool touches_fixed_key(const Key& root, const Location& location, const RegFileKey& entry) {
  // The rule covers only the machine hive, and only the hive's root and the level right below it.
  // Deeper paths such as HKEY_LOCAL_MACHINE\SOFTWARE\X always pass.
  if (location.hive != Hive::machine) return false;
  // A block for the hive's root itself is refused if it removes the root or sets values on it. A
  // bare [HKEY_LOCAL_MACHINE] header with no values passes.
  if (location.path.empty()) return entry.remove || !entry.values.empty();
  // One level down, removing a key such as [-HKEY_LOCAL_MACHINE\HARDWARE] is refused. So is naming
  // a key the tree does not yet hold, such as [HKEY_LOCAL_MACHINE\NewHive], because applying it
  // would create that key. `root` is the tree as changed by the file's earlier blocks.
  return location.path.size() == 1 && (entry.remove || !root.subkey(location.path[0]));
}

struct PlacedKey {
  Location location;
  // Points into the vector of parsed entries, which must outlive this struct. In import_reg_file
  // that vector lives until the function returns.
  const RegFileKey* entry;
};

LONG apply_to_hive(Hive hive, const std::vector<PlacedKey>& keys) {
  // A hive that no block names is left alone, so change_hive is never called for it.
  if (std::none_of(keys.begin(), keys.end(), [&](const PlacedKey& key) { return key.location.hive == hive; }))
    return ERROR_SUCCESS;
  return change_hive(hive, [&](Key& root, bool& changed) -> LONG {
    for (const auto& key : keys) {
      if (key.location.hive != hive) continue;
      // Blocks are applied in file order. The first block that touches a fixed key stops the loop
      // with ERROR_ACCESS_DENIED.
      if (touches_fixed_key(root, key.location, *key.entry)) return ERROR_ACCESS_DENIED;
      // `changed` becomes true once any block reports that it altered the tree.
      changed |= apply_reg_key(root, key.location.path, *key.entry);
    }
    return ERROR_SUCCESS;
  });
}

}  // namespace

REGSAM view_flags(View view) {
  switch (view) {
    case View::native:
      return KEY_WOW64_64KEY;
    case View::wow32:
      return KEY_WOW64_32KEY;
    default:
      // In the process view no flag is added, so the calling process's own bitness picks the view.
      return 0;
  }
}

bool key_exists(HKEY root, std::u16string_view path, View view) {
  // The key is only opened, never created. Any failure to open, whether the key is missing or
  // access is denied, reads as false.
  return KeyHandle(root, path, KEY_READ | view_flags(view), false).result() == ERROR_SUCCESS;
}

LONG make_key(HKEY root, std::u16string_view path, View view) {
  // Succeeds for a key that already exists. Like RegCreateKeyExW, it also creates missing parents.
  return KeyHandle(root, path, KEY_READ | view_flags(view), true).result();
}

LONG remove_tree(HKEY root, std::u16string_view path, View view) {
  // DELETE is requested because deleting a handle's own key needs that right, as the access tests
  // show. Without it the removal would be refused.
  KeyHandle key(root, path, KEY_READ | DELETE | view_flags(view), false);
  if (key.result() != ERROR_SUCCESS) return key.result();
  // The empty name refers to the opened key itself, which goes together with its subkeys.
  return delete_key(key.get(), u"", 0, DeleteMode::tree);
}

std::vector<std::u16string> subkey_names(HKEY root, std::u16string_view path, View view) {
  KeyHandle key(root, path, KEY_READ | view_flags(view), false);
  KeyInfo info;
  // Every failure gives an empty list, the same result as a key that has no subkeys.
  if (key.result() != ERROR_SUCCESS || query_info(key.get(), info) != ERROR_SUCCESS) return {};
  return info.subkeys;
}

std::vector<std::u16string> value_names(HKEY root, std::u16string_view path, View view) {
  KeyHandle key(root, path, KEY_READ | view_flags(view), false);
  KeyInfo info;
  if (key.result() != ERROR_SUCCESS || query_info(key.get(), info) != ERROR_SUCCESS) return {};
  std::vector<std::u16string> names;
  for (const auto& value : info.values) names.push_back(value.name);
  return names;
}

LONG read_value(HKEY root, std::u16string_view path, std::u16string_view name, Data& out, View view) {
  // The key is opened with KEY_QUERY_VALUE only. `out` is left unchanged on every failure.
  KeyHandle key(root, path, KEY_QUERY_VALUE | view_flags(view), false);
  if (key.result() != ERROR_SUCCESS) return key.result();
  Value value;
  if (LONG r = query_value(key.get(), name, value); r != ERROR_SUCCESS) return r;
  out = {value.type, std::move(value.data)};
  return ERROR_SUCCESS;
}

std::optional<std::u16string> read_string(HKEY root, std::u16string_view path, std::u16string_view name, View view) {
  Data data;
  if (read_value(root, path, name, data, view) != ERROR_SUCCESS) return std::nullopt;
  // Types other than REG_SZ and REG_EXPAND_SZ give nullopt, even when their bytes are text.
  if (data.type != REG_SZ && data.type != REG_EXPAND_SZ) return std::nullopt;
  std::u16string text = text_of(data.bytes);
  // The text is cut at its first NUL, so stored "ab\0cd" reads as "ab". A value stored without a
  // terminator reads whole.
  return text.substr(0, text.find(u'\0'));
}

std::optional<DWORD> read_dword(HKEY root, std::u16string_view path, std::u16string_view name, View view) {
  Data data;
  if (read_value(root, path, name, data, view) != ERROR_SUCCESS) return std::nullopt;
  if (data.type != REG_DWORD || data.bytes.size() != 4) return std::nullopt;
  // The bytes are assembled little-endian, so {0x78, 0x56, 0x34, 0x12} gives 0x12345678. The last
  // byte is widened to DWORD before it is shifted by 24. Any type other than REG_DWORD, or any
  // size other than 4, gives nullopt.
  return data.bytes[0] | (data.bytes[1] << 8) | (data.bytes[2] << 16) | (DWORD{data.bytes[3]} << 24);
}

LONG write_value(HKEY root, std::u16string_view path, std::u16string_view name, const Data& data, View view) {
  // The key and its missing parents are created. Only KEY_SET_VALUE is needed for this.
  KeyHandle key(root, path, KEY_SET_VALUE | view_flags(view), true);
  if (key.result() != ERROR_SUCCESS) return key.result();
  return set_value(key.get(), name, data.type, data.bytes);
}

LONG write_string(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view text, View view,
                  DWORD type) {
  // The terminator is stored with the text, so "first" takes 12 bytes. `type` allows REG_EXPAND_SZ
  // as well.
  return write_value(root, path, name, {type, bytes_of(std::u16string(text) + u'\0')}, view);
}

LONG write_dword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value, View view) {
  // The value is split little-endian, so 0x12345678 is stored as {0x78, 0x56, 0x34, 0x12}, and
  // read_dword reads it back the same way.
  const std::vector<BYTE> bytes = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                   static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  return write_value(root, path, name, {REG_DWORD, bytes}, view);
}

LONG remove_value(HKEY root, std::u16string_view path, std::u16string_view name, View view) {
  // The key is not created. A missing key returns the error from the open.
  KeyHandle key(root, path, KEY_SET_VALUE | view_flags(view), false);
  if (key.result() != ERROR_SUCCESS) return key.result();
  return delete_value(key.get(), name);
}

LONG export_reg_file(HKEY root, std::u16string_view path, View view, std::string& text) {
  // Opening through the Win32 call first checks the path, the view and the access before the hive
  // is read.
  KeyHandle key(root, path, KEY_READ | view_flags(view), false);
  if (key.result() != ERROR_SUCCESS) return key.result();
  OpenKey root_key, open;
  if (LONG r = lookup_handle(root, root_key); r != ERROR_SUCCESS) return r;
  if (LONG r = lookup_handle(key.get(), open); r != ERROR_SUCCESS) return r;
  std::u16string name = root_long_name(root);
  // Only the path components beyond the root's own location are added. For HKEY_CLASSES_ROOT the
  // SOFTWARE\Classes prefix is skipped, so {SOFTWARE, Classes, .prn} is exported as
  // HKEY_CLASSES_ROOT\.prn.
  for (std::size_t i = root_key.location.path.size(); i < open.location.path.size(); ++i)
    name += u"\\" + open.location.path[i];
  // `text` is overwritten, not appended to. The header and a blank line come before the key
  // blocks.
  text = std::string(kRegFileHeader) + "\n\n";
  return read_hive(open.location.hive, [&](const Key& tree) -> LONG {
    const Key* node = find_key(tree, open.location.path);
    // The key can vanish between the open and the read of the hive, and then ERROR_KEY_DELETED is
    // returned.
    if (!node) return ERROR_KEY_DELETED;
    format_key_tree(*node, name, text);
    return ERROR_SUCCESS;
  });
}

LONG import_reg_file(std::string_view bytes, const std::string& file_name, View view, std::string& error) {
  // This is checked before anything is parsed. Without an attached process the call returns
  // ERROR_NOT_READY.
  if (!process_attached()) return ERROR_NOT_READY;
  auto entries = parse_reg_file(bytes, file_name, error);
  if (!entries) return ERROR_BADDB;
  std::vector<PlacedKey> keys;
  // Every block is mapped and checked before either hive is touched. An unknown root or an
  // over-deep key in the last block therefore leaves both hives as they were.
  for (const auto& entry : *entries) {
    auto location = root_location(entry.root);
    if (!location) {
      error = file_name + ":" + std::to_string(entry.line) + ": unknown root key " + to_utf8(entry.root);
      return ERROR_BADDB;
    }
    // The block's own path follows the root's location. For example,
    // [HKEY_LOCAL_MACHINE\SOFTWARE\X] gives machine {SOFTWARE, X}.
    location->path.insert(location->path.end(), entry.path.begin(), entry.path.end());
    // The view is applied before the depth check, so the check sees the path that will be written.
    apply_view(*location, is_wow32(view));
    if (check_key_path(location->path) != ERROR_SUCCESS) {
      error = file_name + ":" + std::to_string(entry.line) + ": the key is more than " + std::to_string(kMaxKeyDepth) +
              " levels deep";
      return ERROR_BADDB;
    }
    // The pointer stays valid because `entries` is not changed again before the function returns.
    keys.push_back({std::move(*location), &entry});
  }
  // The machine hive is changed before the user hive is tried. A failure in the machine hive
  // returns at once, and the user hive is not tried.
  for (Hive hive : {Hive::machine, Hive::user})
    if (LONG r = apply_to_hive(hive, keys); r != ERROR_SUCCESS) return r;
  return ERROR_SUCCESS;
}

std::string hive_error() {
  return last_hive_error();
}

}  // namespace vwin::registry
