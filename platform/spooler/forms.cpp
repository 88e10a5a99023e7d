/*
 * Stores the forms users and drivers add as fixed-size binary values in the registry's forms key,
 * and serves them alongside the built-in list. Lookups check the built-in forms first, and all
 * name matches are case-insensitive. Built-in forms cannot be changed or deleted, and an added
 * form cannot take a built-in name. Changes and deletions address a stored form by its stored
 * spelling, found by scanning the value names.
 */
#include "spooler/forms.h"

#include <cstring>

#include "base/base.h"
#include "registry/registry.h"
#include "spooler/print_registry.h"

namespace vwin::spooler {
namespace {

using registry::View;

// The stored value: width, height, left, top, right, bottom, then the flags.
struct StoredForm {
  // The order is width, height, left, top, right, bottom.
  LONG values[6];
  DWORD flags;
  DWORD reserved;
};
// The registry layout depends on this exact size: six LONGs plus two DWORDs make 32 bytes.
static_assert(sizeof(StoredForm) == 32);

std::optional<FormRecord> read_stored(const std::u16string& name) {
  registry::Data data;
  // A value shorter than the struct is treated as not a form. A longer value is read for its first
  // 32 bytes.
  if (registry::read_value(HKEY_LOCAL_MACHINE, keys::forms(), name, data, View::native) != ERROR_SUCCESS ||
      data.bytes.size() < sizeof(StoredForm))
    return std::nullopt;
  StoredForm stored;
  // memcpy reads the bytes without assuming the registry data is aligned for StoredForm.
  std::memcpy(&stored, data.bytes.data(), sizeof stored);
  const LONG* v = stored.values;
  // FORM_BUILTIN is cleared, so a stored value is never reported as built-in.
  return FormRecord{name, stored.flags & ~FORM_BUILTIN, {v[0], v[1]}, {v[2], v[3], v[4], v[5]}};
}

LONG store(std::u16string_view name, const FormRecord& form) {
  const RECTL& area = form.imageable_area;
  const StoredForm stored{
      {form.size.cx, form.size.cy, area.left, area.top, area.right, area.bottom}, form.flags & ~FORM_BUILTIN, 0};
  RegistryBatch batch;
  batch.set_bytes(keys::forms(), name, &stored, sizeof stored);
  return batch.apply();
}

const FormRecord* builtin_named(std::u16string_view name) {
  for (const auto& form : builtin_forms())
    if (iequals(form.name, name)) return &form;
  return nullptr;
}

std::optional<FormRecord> added_form(std::u16string_view name) {
  // The value names are scanned so that a case-insensitive match returns the stored spelling of
  // the name.
  for (const auto& value : registry::value_names(HKEY_LOCAL_MACHINE, keys::forms(), View::native))
    if (iequals(value, name)) return read_stored(value);
  return std::nullopt;
}

DWORD check_size(const FormRecord& form) {
  const RECTL& area = form.imageable_area;
  const bool sized = form.size.cx > 0 && form.size.cy > 0;
  // Example: a 210000×297000 sheet with an area of {0, 0, 210000, 297000} passes. An area with
  // right 210001, or with left equal to right, fails.
  const bool inside = area.left >= 0 && area.top >= 0 && area.left < area.right && area.top < area.bottom &&
                      area.right <= form.size.cx && area.bottom <= form.size.cy;
  return sized && inside ? ERROR_SUCCESS : ERROR_INVALID_FORM_SIZE;
}

bool valid_form_name(std::u16string_view name) {
  if (name.empty()) return false;
  // Any character below the space, such as a tab, rejects the name.
  for (char16_t c : name)
    if (c < u' ') return false;
  return true;
}

}  // namespace

std::vector<FormRecord> list_forms() {
  std::vector<FormRecord> forms = builtin_forms();
  // Values that are too short to read are skipped rather than failing the list.
  for (const auto& name : registry::value_names(HKEY_LOCAL_MACHINE, keys::forms(), View::native))
    if (auto form = read_stored(name)) forms.push_back(std::move(*form));
  return forms;
}

std::optional<FormRecord> find_form(std::u16string_view name) {
  if (const FormRecord* builtin = builtin_named(name)) return *builtin;
  return added_form(name);
}

DWORD add_form(const FormRecord& form) {
  if (!valid_form_name(form.name)) return ERROR_INVALID_FORM_NAME;
  if (DWORD error = check_size(form); error != ERROR_SUCCESS) return error;
  // find_form includes the built-in forms, so a built-in name, in any case, gives
  // ERROR_FILE_EXISTS.
  if (find_form(form.name)) return ERROR_FILE_EXISTS;
  return static_cast<DWORD>(store(form.name, form));
}

DWORD change_form(std::u16string_view name, const FormRecord& form) {
  if (builtin_named(name)) return ERROR_INVALID_PARAMETER;
  auto existing = added_form(name);
  if (!existing) return ERROR_INVALID_FORM_NAME;
  if (DWORD error = check_size(form); error != ERROR_SUCCESS) return error;
  // The form is stored under the existing spelling. The record's own name is not used.
  return static_cast<DWORD>(store(existing->name, form));
}

DWORD delete_form(std::u16string_view name) {
  if (builtin_named(name)) return ERROR_INVALID_PARAMETER;
  auto existing = added_form(name);
  if (!existing) return ERROR_INVALID_FORM_NAME;
  RegistryBatch batch;
  // The value is removed by its stored spelling, whatever case the caller used.
  batch.remove_value(keys::forms(), existing->name);
  return static_cast<DWORD>(batch.apply());
}

}  // namespace vwin::spooler
