// AddForm, SetForm, DeleteForm, GetForm and EnumForms, A and W, on a printer or print server handle.
#include "base/base.h"
#include "spooler/forms.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/printer_handles.h"
#include "spooler/spooler_call.h"
#include "spooler/wide_input.h"

namespace vwin::spooler {
namespace {

// The handle must look up to a PrinterHandle whose kind is printer or server. Any other object, or
// a handle that is not found, gives ERROR_INVALID_HANDLE.
DWORD check_handle(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<PrinterHandle>(handles::lookup(handle));
  return object && (object->kind() == HandleKind::printer || object->kind() == HandleKind::server)
             ? ERROR_SUCCESS
             : ERROR_INVALID_HANDLE;
}

// Changing forms is administering the print server.
DWORD check_change(HANDLE handle, DWORD level, const void* info) {
  // The checks run in this order, so a non-administrator passing level 2 gets ERROR_INVALID_LEVEL,
  // not ERROR_ACCESS_DENIED.
  if (DWORD error = check_handle(handle); error != ERROR_SUCCESS) return error;
  if (level != 1) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  return user_is_administrator() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Flags are copied as given. forms.cpp clears FORM_BUILTIN before storing.
FormRecord record_of(const FORM_INFO_1W& info) {
  return {text_of(info.pName), info.Flags, info.Size, info.ImageableArea};
}

template <typename Char>
void fill_forms(InfoPacker<Char>& packer, const std::vector<FormRecord>& forms) {
  using Info = typename InfoTypes<Char>::FormInfo1;
  // The records come first in the buffer, and each name is written after them by packer.text. In
  // the measuring pass the names are only counted.
  Info* records = packer.template records<Info>(forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    records[i].Flags = forms[i].flags;
    records[i].pName = packer.text(forms[i].name);
    records[i].Size = forms[i].size;
    records[i].ImageableArea = forms[i].imageable_area;
  }
}

DWORD add(HANDLE handle, DWORD level, const BYTE* info) {
  if (DWORD error = check_change(handle, level, info); error != ERROR_SUCCESS) return error;
  // A calls reach here with a FORM_INFO_1W built by wide_form, so the W layout always applies.
  return add_form(record_of(*reinterpret_cast<const FORM_INFO_1W*>(info)));
}

DWORD set(HANDLE handle, const WCHAR* name, DWORD level, const BYTE* info) {
  if (DWORD error = check_change(handle, level, info); error != ERROR_SUCCESS) return error;
  // The form is looked up by the name argument. change_form stores under the existing name, so the
  // record's pName does not rename the form.
  return change_form(text_of(name), record_of(*reinterpret_cast<const FORM_INFO_1W*>(info)));
}

// Unlike add and set, deletion takes no level or record, so the administrator check follows
// directly on the handle check.
DWORD remove(HANDLE handle, const WCHAR* name) {
  if (DWORD error = check_handle(handle); error != ERROR_SUCCESS) return error;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  return delete_form(text_of(name));
}

template <typename Char>
DWORD get(HANDLE handle, const WCHAR* name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  if (DWORD error = check_handle(handle); error != ERROR_SUCCESS) return error;
  if (level != 1) return ERROR_INVALID_LEVEL;
  auto form = find_form(text_of(name));
  if (!form) return ERROR_INVALID_FORM_NAME;
  // The one form is passed as a one-element list so that the fill used by enumerate also serves
  // get.
  return pack_info<Char>(buffer, size, needed, [&](InfoPacker<Char>& packer) { fill_forms(packer, {*form}); });
}

template <typename Char>
DWORD enumerate(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (DWORD error = check_handle(handle); error != ERROR_SUCCESS) return error;
  if (level != 1) return ERROR_INVALID_LEVEL;
  // The forms are read once. Both passes of pack_enumeration then see the same list, so the
  // measured size and the count match what is written.
  const auto forms = list_forms();
  return pack_enumeration<Char>(buffer, size, needed, returned, forms.size(),
                                [&](InfoPacker<Char>& packer) { fill_forms(packer, forms); });
}

// A null info gives a zeroed record. The converted name is held by strings, which the callers keep
// alive until run_call returns.
FORM_INFO_1W wide_form(const BYTE* info, WideStrings& strings) {
  FORM_INFO_1W wide{};
  if (!info) return wide;
  const auto* ansi = reinterpret_cast<const FORM_INFO_1A*>(info);
  return {ansi->Flags, strings.add(ansi->pName), ansi->Size, ansi->ImageableArea};
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI AddFormA(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  WideStrings strings;
  // Only a level 1 record is read as FORM_INFO_1A. For other levels a zeroed record is built, and
  // check_change rejects the level before it is used.
  FORM_INFO_1W wide = wide_form(Level == 1 ? pForm : nullptr, strings);
  // A null pForm still reaches add as null, so check_change reports ERROR_INVALID_PARAMETER.
  return run_call([&] { return add(hPrinter, Level, pForm ? reinterpret_cast<BYTE*>(&wide) : nullptr); });
}

BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  return run_call([&] { return add(hPrinter, Level, pForm); });
}

BOOL WINAPI SetFormA(HANDLE hPrinter, LPSTR pFormName, DWORD Level, LPBYTE pForm) {
  // The name is converted before the call. name.get() is what set compares against stored names.
  const WideArg name(pFormName);
  WideStrings strings;
  FORM_INFO_1W wide = wide_form(Level == 1 ? pForm : nullptr, strings);
  return run_call([&] { return set(hPrinter, name.get(), Level, pForm ? reinterpret_cast<BYTE*>(&wide) : nullptr); });
}

BOOL WINAPI SetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm) {
  return run_call([&] { return set(hPrinter, pFormName, Level, pForm); });
}

BOOL WINAPI DeleteFormA(HANDLE hPrinter, LPSTR pFormName) {
  const WideArg name(pFormName);
  return run_call([&] { return remove(hPrinter, name.get()); });
}

BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPWSTR pFormName) {
  return run_call([&] { return remove(hPrinter, pFormName); });
}

BOOL WINAPI GetFormA(HANDLE hPrinter, LPSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
  const WideArg name(pFormName);
  // The name is converted to wide for the lookup. get<char> packs the result back as ANSI text in
  // FORM_INFO_1A records.
  return run_call([&] { return get<char>(hPrinter, name.get(), Level, pForm, cbBuf, pcbNeeded); });
}

BOOL WINAPI GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
  return run_call([&] { return get<WCHAR>(hPrinter, pFormName, Level, pForm, cbBuf, pcbNeeded); });
}

BOOL WINAPI EnumFormsA(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call([&] { return enumerate<char>(hPrinter, Level, pForm, cbBuf, pcbNeeded, pcReturned); });
}

BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call([&] { return enumerate<WCHAR>(hPrinter, Level, pForm, cbBuf, pcbNeeded, pcReturned); });
}

}  // extern "C"
