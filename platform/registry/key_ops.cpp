// The registry operations behind the A and W functions: handles and views resolved, access checked, the
// hive read or changed.
#include "base/base.h"
#include "machine/machine.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

// Strips the view flags and MAXIMUM_ALLOWED, and replaces each generic right with its key rights:
// GENERIC_READ | KEY_WOW64_32KEY gives KEY_READ.
REGSAM granted_access(REGSAM sam) {
  REGSAM access =
      sam & ~(KEY_WOW64_RES | MAXIMUM_ALLOWED | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
  if (sam & (MAXIMUM_ALLOWED | GENERIC_ALL)) access |= KEY_ALL_ACCESS;
  if (sam & GENERIC_READ) access |= KEY_READ;
  if (sam & GENERIC_WRITE) access |= KEY_WRITE;
  if (sam & GENERIC_EXECUTE) access |= KEY_EXECUTE;
  return access;
}

// The open key behind `key`, when its handle grants `access`.
LONG open_for(HKEY key, REGSAM access, OpenKey& out) {
  if (LONG r = lookup_handle(key, out); r != ERROR_SUCCESS) return r;
  // Every requested bit must be in the handle's access; a single missing bit denies.
  return (out.access & access) == access ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Where `subkey` below `parent` lies in the view that `sam` (or the parent) selects.
LONG locate(const OpenKey& parent, std::u16string_view subkey, REGSAM sam, Location& out, bool& wow32) {
  if (!process_attached()) return ERROR_NOT_READY;
  KeyPath names;
  if (LONG r = split_subkey(subkey, names); r != ERROR_SUCCESS) return r;
  wow32 = view_for(parent, sam);
  out = parent.location;
  // The subkey's names are appended to the parent's path before the view is applied, so
  // redirection depends on the combined path starting at HKLM\SOFTWARE. The depth limit is checked
  // on the final path, including Wow6432Node.
  out.path.insert(out.path.end(), names.begin(), names.end());
  apply_view(out, wow32);
  return check_key_path(out.path);
}

// The keys right below HKEY_LOCAL_MACHINE are fixed: none is added or removed, and HKLM holds no values.
bool is_fixed_machine_key(const Location& location) {
  return location.hive == Hive::machine && location.path.size() <= 1;
}

LONG create_key(const OpenKey& parent, const Location& location, bool& created) {
  // Fails before locking when the hive withholds the create right; the rest runs on the copy that
  // change_hive hands over.
  if (!(hive_rights(location.hive) & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  return change_hive(location.hive, [&](Key& root, bool& changed) -> LONG {
    // Another handle may have deleted the parent since it was opened. The target may have appeared
    // since the read in open_key; it is then opened, and created stays false. HKLM gains keys only
    // below top-level keys that already exist.
    if (!find_key(root, parent.location.path)) return ERROR_KEY_DELETED;
    if (find_key(root, location.path)) return ERROR_SUCCESS;
    if (is_fixed_machine_key(location) || (location.hive == Hive::machine && !root.subkey(location.path[0])))
      return ERROR_ACCESS_DENIED;
    make_key(root, location.path, &created);
    changed = created;
    return ERROR_SUCCESS;
  });
}

LONG remove_key(Key& root, const KeyPath& path, DeleteMode mode, bool& changed) {
  Key* key = find_key(root, path);
  if (!key) return ERROR_FILE_NOT_FOUND;
  if (mode == DeleteMode::contents) {
    // Contents mode empties the key but keeps it, and reports a change only if something was
    // there.
    changed = !key->subkeys.empty() || !key->values.empty();
    key->subkeys.clear();
    key->values.clear();
    return ERROR_SUCCESS;
  }
  if (mode == DeleteMode::leaf && !key->subkeys.empty()) return ERROR_ACCESS_DENIED;
  // This parent lookup cannot fail: the key itself was found, and delete_key never passes an empty
  // path in the other modes.
  find_key(root, KeyPath(path.begin(), path.end() - 1))->remove_subkey(path.back());
  changed = true;
  return ERROR_SUCCESS;
}

}  // namespace

LONG open_key(HKEY parent, std::u16string_view subkey, REGSAM sam, bool create, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey from;
  if (LONG r = lookup_handle(parent, from); r != ERROR_SUCCESS) return r;
  Location location;
  bool wow32 = false;
  if (LONG r = locate(from, subkey, sam, location, wow32); r != ERROR_SUCCESS) return r;
  // Existence is settled before access is computed, so a missing key with create set goes to
  // create_key, which checks the create right itself.
  LONG r = read_hive(location.hive, [&](const Key& root) -> LONG {
    if (!find_key(root, from.location.path)) return ERROR_KEY_DELETED;
    return find_key(root, location.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  // Opening asks for rights the caller must hold; asking for the most gives what it holds.
  REGSAM access = granted_access(sam);
  // With MAXIMUM_ALLOWED, key rights the hive withholds are removed and bits outside
  // KEY_ALL_ACCESS are kept; a standard user in HKLM ends up with KEY_READ.
  if (sam & MAXIMUM_ALLOWED) access &= hive_rights(location.hive) | ~KEY_ALL_ACCESS;
  if (r == ERROR_SUCCESS && (access & kKeyChangeRights & ~hive_rights(location.hive))) return ERROR_ACCESS_DENIED;
  bool created = false;
  if (r == ERROR_FILE_NOT_FOUND && create) r = create_key(from, location, created);
  if (r != ERROR_SUCCESS) return r;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = subkey.empty() && is_predefined(parent) ? parent : insert_handle({std::move(location), access, wow32});
  return ERROR_SUCCESS;
}

LONG query_value(HKEY key, std::u16string_view name, Value& out) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_QUERY_VALUE, open); r != ERROR_SUCCESS) return r;
  return read_hive(open.location.hive, [&](const Key& root) -> LONG {
    const Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    const Value* value = node->value(name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    out = *value;
    return ERROR_SUCCESS;
  });
}

LONG set_value(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_SET_VALUE, open); r != ERROR_SUCCESS) return r;
  if (open.location.hive == Hive::machine && open.location.path.empty()) return ERROR_ACCESS_DENIED;
  // Limits are checked before the hive is locked. When the key's set_value reports no change,
  // change_hive writes nothing back.
  if (LONG r = check_value(name, data.size()); r != ERROR_SUCCESS) return r;
  return change_hive(open.location.hive, [&](Key& root, bool& changed) -> LONG {
    Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    changed = node->set_value(name, type, std::move(data));
    return ERROR_SUCCESS;
  });
}

LONG delete_value(HKEY key, std::u16string_view name) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_SET_VALUE, open); r != ERROR_SUCCESS) return r;
  return change_hive(open.location.hive, [&](Key& root, bool& changed) -> LONG {
    Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    changed = node->remove_value(name);
    // A missing value gives ERROR_FILE_NOT_FOUND, and with changed false nothing is written.
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG delete_key(HKEY key, std::u16string_view subkey, REGSAM sam, DeleteMode mode) {
  OpenKey from;
  if (LONG r = lookup_handle(key, from); r != ERROR_SUCCESS) return r;
  Location location;
  bool wow32 = false;
  if (LONG r = locate(from, subkey, sam, location, wow32); r != ERROR_SUCCESS) return r;
  const bool own_key = location.path == from.location.path;
  // Removing the handle's own key (an empty subkey) needs DELETE on that handle, but emptying it
  // in contents mode does not. Every mode also needs the hive's DELETE right.
  if (mode != DeleteMode::contents && own_key && !(from.access & DELETE)) return ERROR_ACCESS_DENIED;
  if (!(hive_rights(location.hive) & DELETE)) return ERROR_ACCESS_DENIED;
  // Outside contents mode, neither a hive root nor a top-level HKLM key can be removed. Contents
  // mode may empty anything except the HKLM root, including the user hive's root.
  if (mode != DeleteMode::contents ? is_fixed_machine_key(location) || location.path.empty()
                                   : location.hive == Hive::machine && location.path.empty())
    return ERROR_ACCESS_DENIED;
  return change_hive(location.hive, [&](Key& root, bool& changed) -> LONG {
    if (!find_key(root, from.location.path)) return ERROR_KEY_DELETED;
    return remove_key(root, location.path, mode, changed);
  });
}

LONG enum_subkey(HKEY key, DWORD index, std::u16string& name, FILETIME& last_write) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_ENUMERATE_SUB_KEYS, open); r != ERROR_SUCCESS) return r;
  const LONG r = read_hive(open.location.hive, [&](const Key& root) -> LONG {
    const Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    // Indexes follow the name order subkeys are kept in. The reported time is the whole hive's,
    // read after the read lock is released, and is the same for every key.
    if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    name = node->subkeys[index].name;
    return ERROR_SUCCESS;
  });
  if (r == ERROR_SUCCESS) last_write = hive_write_time(open.location.hive);
  return r;
}

LONG enum_value(HKEY key, DWORD index, Value& out) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_QUERY_VALUE, open); r != ERROR_SUCCESS) return r;
  return read_hive(open.location.hive, [&](const Key& root) -> LONG {
    const Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    // Values enumerate in the order they were first set.
    if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
    out = node->values[index];
    return ERROR_SUCCESS;
  });
}

LONG query_info(HKEY key, KeyInfo& out) {
  OpenKey open;
  if (LONG r = open_for(key, KEY_QUERY_VALUE, open); r != ERROR_SUCCESS) return r;
  const LONG r = read_hive(open.location.hive, [&](const Key& root) -> LONG {
    const Key* node = find_key(root, open.location.path);
    if (!node) return ERROR_KEY_DELETED;
    out.subkeys.clear();
    for (const auto& subkey : node->subkeys) out.subkeys.push_back(subkey.name);
    // Subkey names are copied in their stored order, and values in full, data included.
    out.values = node->values;
    return ERROR_SUCCESS;
  });
  if (r == ERROR_SUCCESS) out.last_write = hive_write_time(open.location.hive);
  return r;
}

}  // namespace vwin::registry
