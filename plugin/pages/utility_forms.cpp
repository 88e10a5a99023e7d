/*
 * Wraps the spooler's form calls for the Utility page. EnumerateForms copies the spooler's list
 * into owned SpoolerForm values, and DriverForms, FindForm and IsDriverForm pick from that list by
 * name. EnsureDefaultForm and SaveDriverForm enumerate again before they add or resize, so they
 * always act on the spooler's current list. DeleteDriverForm calls the spooler directly. Every
 * form they write is built by UserForm, whose name pointer borrows a string the caller keeps alive
 * until the spooler call returns.
 */
#include "pages/utility_forms.h"

#include <algorithm>

#include "errhandlingapi.h"
#include "winerror.h"
#include "winspool.h"

namespace {

// Flags 0 make a user form, and the imageable area covers the whole sheet. The name points into
// the caller's string, so that string must outlive the FORM_INFO_1W.
FORM_INFO_1W UserForm(std::u16string& name, LONG width, LONG height) {
  return FORM_INFO_1W{0, name.data(), SIZEL{width, height}, RECTL{0, 0, width, height}};
}

}  // namespace

DWORD ClampWidth(DWORD tenths) {
  return std::clamp(tenths, kMinimumWidth, kMaximumWidth);
}

DWORD ClampHeight(DWORD tenths) {
  return std::clamp(tenths, kMinimumHeight, kMaximumHeight);
}

bool IsDriverForm(std::u16string_view name) {
  // The prefix may appear anywhere in the name, not only at its start.
  return name == kDefaultFormName || name.find(kDriverFormPrefix) != std::u16string_view::npos;
}

// The first 13 characters are always dropped, whatever they are. For example, "Custom Paper-Label"
// gives "Label", and a name of 13 characters or fewer gives an empty string.
std::u16string TypedPartOf(std::u16string_view name) {
  return std::u16string(name.substr(std::min(name.size(), kDriverFormPrefix.size())));
}

std::optional<std::vector<SpoolerForm>> EnumerateForms(HANDLE printer) {
  DWORD needed = 0, returned = 0;
  // This first call only learns the buffer size; its result is ignored, and the second call
  // decides success.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed, 0);
  if (!EnumFormsW(printer, 1, buffer.data(), needed, &needed, &returned)) return std::nullopt;
  const auto* infos = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  std::vector<SpoolerForm> forms;
  forms.reserve(returned);
  for (DWORD i = 0; i < returned; ++i)
    forms.push_back(SpoolerForm{infos[i].pName ? infos[i].pName : u"", infos[i].Size});
  return forms;
}

std::vector<SpoolerForm> DriverForms(const std::vector<SpoolerForm>& forms) {
  std::vector<SpoolerForm> listed;
  // The default form goes first wherever the spooler lists it, and the loop skips it so that it is
  // not listed twice.
  if (const SpoolerForm* standard = FindForm(forms, kDefaultFormName)) listed.push_back(*standard);
  for (const SpoolerForm& form : forms)
    if (form.name != kDefaultFormName && IsDriverForm(form.name)) listed.push_back(form);
  return listed;
}

const SpoolerForm* FindForm(const std::vector<SpoolerForm>& forms, std::u16string_view name) {
  const auto found = std::find_if(forms.begin(), forms.end(), [&](const SpoolerForm& f) { return f.name == name; });
  return found == forms.end() ? nullptr : &*found;
}

bool EnsureDefaultForm(HANDLE printer) {
  const auto forms = EnumerateForms(printer);
  if (!forms) return false;
  // Only a form with exactly the default name counts; other driver forms do not.
  if (FindForm(*forms, kDefaultFormName)) return true;
  std::u16string name(kDefaultFormName);
  FORM_INFO_1W form = UserForm(name, kDefaultFormWidth, kDefaultFormHeight);
  return AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)) != FALSE;
}

FormSave SaveDriverForm(HANDLE printer, std::u16string_view typedName, LONG width, LONG height) {
  const auto forms = EnumerateForms(printer);
  if (!forms) return FormSave::notEnumerated;
  for (const SpoolerForm& existing : *forms) {
    // Only forms whose names contain the prefix and whose part after 13 characters equals
    // typedName qualify. The first such form in the spooler's order is resized and the search
    // stops.
    if (existing.name.find(kDriverFormPrefix) == std::u16string::npos || TypedPartOf(existing.name) != typedName)
      continue;
    std::u16string name = existing.name;
    FORM_INFO_1W form = UserForm(name, width, height);
    // SetFormW finds the form by its existing full name.
    return SetFormW(printer, name.data(), 1, reinterpret_cast<LPBYTE>(&form)) ? FormSave::resized : FormSave::refused;
  }
  std::u16string name = std::u16string(kDriverFormPrefix) + std::u16string(typedName);
  FORM_INFO_1W form = UserForm(name, width, height);
  return AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)) ? FormSave::added : FormSave::refused;
}

FormDeletion DeleteDriverForm(HANDLE printer, std::u16string_view name) {
  std::u16string target(name);
  // A form the spooler no longer knows (ERROR_INVALID_FORM_NAME) counts as deleted, so the page
  // still drops it from its list.
  if (DeleteFormW(printer, target.data()) || GetLastError() == ERROR_INVALID_FORM_NAME) return FormDeletion::deleted;
  return FormDeletion::refused;
}
