/*
 * Holds the in-memory key tree and merges parsed registry-file entries into it. Each Key keeps its
 * subkeys sorted by case-insensitive name, so lookup, insertion and removal use a binary search,
 * while its values stay in insertion order and are found by a linear case-insensitive scan.
 * find_key and make_key walk a KeyPath from a root one name at a time. apply_reg_key uses them to
 * apply one RegFileKey and reports whether anything changed. check_key_path and check_value only
 * compare sizes against the registry limits.
 */
#include <algorithm>

#include "base/base.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

// The binary search is valid only because add_subkey inserts at this same position, which keeps
// subkeys sorted by icompare. The result is the first key not less than name, so callers must
// still confirm a match with iequals.
template <typename Subkeys>
auto lower_bound_of(Subkeys& subkeys, std::u16string_view name) {
  return std::lower_bound(subkeys.begin(), subkeys.end(), name,
                          [](const Key& key, std::u16string_view n) { return icompare(key.name, n) < 0; });
}

// Values are not sorted, so lookup is a linear scan and the first case-insensitive match wins.
template <typename Values>
auto find_value(Values& values, std::u16string_view name) {
  return std::find_if(values.begin(), values.end(), [&](const Value& v) { return iequals(v.name, name); });
}

}  // namespace

// Returns null when no subkey matches, and the root's own name is never compared.
const Key* Key::subkey(std::u16string_view key_name) const {
  auto it = lower_bound_of(subkeys, key_name);
  return it != subkeys.end() && iequals(it->name, key_name) ? &*it : nullptr;
}

Key* Key::subkey(std::u16string_view key_name) {
  auto it = lower_bound_of(subkeys, key_name);
  return it != subkeys.end() && iequals(it->name, key_name) ? &*it : nullptr;
}

// A case-insensitive match returns the existing key unchanged, keeping its stored spelling.
// Otherwise an empty key is inserted at the sorted position, and *created, when given, tells which
// of the two happened.
Key& Key::add_subkey(std::u16string_view key_name, bool* created) {
  auto it = lower_bound_of(subkeys, key_name);
  const bool exists = it != subkeys.end() && iequals(it->name, key_name);
  if (created) *created = !exists;
  if (exists) return *it;
  Key key;
  key.name = std::u16string(key_name);
  return *subkeys.insert(it, std::move(key));
}

bool Key::remove_subkey(std::u16string_view key_name) {
  auto it = lower_bound_of(subkeys, key_name);
  if (it == subkeys.end() || !iequals(it->name, key_name)) return false;
  subkeys.erase(it);
  return true;
}

const Value* Key::value(std::u16string_view value_name) const {
  auto it = find_value(values, value_name);
  return it == values.end() ? nullptr : &*it;
}

// A new name is appended. Rewriting a value with the same type and bytes returns false, so callers
// can tell that nothing changed.
bool Key::set_value(std::u16string_view value_name, DWORD type, std::vector<BYTE> data) {
  auto it = find_value(values, value_name);
  if (it == values.end()) {
    values.push_back({std::u16string(value_name), type, std::move(data)});
    return true;
  }
  if (it->type == type && it->data == data) return false;
  it->type = type;
  it->data = std::move(data);
  return true;
}

bool Key::remove_value(std::u16string_view value_name) {
  auto it = find_value(values, value_name);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

// Only lengths and depth are checked; empty names and the characters used are left to the caller.
LONG check_key_path(const KeyPath& path) {
  if (path.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  for (const auto& name : path)
    if (name.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

LONG check_value(std::u16string_view name, std::size_t data_size) {
  if (name.size() > kMaxValueNameLength || data_size > kMaxValueDataSize) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

// An empty path yields the root itself, and any missing name along the way yields null.
const Key* find_key(const Key& root, const KeyPath& path) {
  const Key* key = &root;
  for (const auto& name : path) {
    key = key->subkey(name);
    if (!key) return nullptr;
  }
  return key;
}

Key* find_key(Key& root, const KeyPath& path) {
  Key* key = &root;
  for (const auto& name : path) {
    key = key->subkey(name);
    if (!key) return nullptr;
  }
  return key;
}

// Every level writes the same created flag, so the last level decides its value. That still
// reports any creation, because once one level is new, every deeper level is new too. An empty
// path returns root with *created false.
Key& make_key(Key& root, const KeyPath& path, bool* created) {
  Key* key = &root;
  if (created) *created = false;
  for (const auto& name : path) key = &key->add_subkey(name, created);
  return *key;
}

// A removal entry erases the last named key, with everything held inside it, from its parent. It
// fails for an empty path or a missing key and never touches values. Otherwise the key is made,
// each value is set or removed, and the result is true if the key or any value changed.
bool apply_reg_key(Key& root, const KeyPath& path, const RegFileKey& entry) {
  if (entry.remove) {
    if (path.empty()) return false;
    Key* parent = find_key(root, KeyPath(path.begin(), path.end() - 1));
    return parent && parent->remove_subkey(path.back());
  }
  // make_key overwrites this with whether the key was created, and each value edit is then or-ed
  // in.
  bool changed = false;
  Key& key = make_key(root, path, &changed);
  for (const auto& value : entry.values) {
    if (value.remove)
      changed |= key.remove_value(value.name);
    else
      changed |= key.set_value(value.name, value.type, value.data);
  }
  return changed;
}

}  // namespace vwin::registry
