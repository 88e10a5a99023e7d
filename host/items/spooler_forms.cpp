/*
 * Lists the spooler's forms with two calls to EnumFormsW at level 1, the first for the buffer size
 * and the second for the FORM_INFO_1W array, and copies each entry into a FormInfo.
 */
#include "host/items/spooler_forms.h"

#include "wingdi.h"

namespace vwin::host {

std::vector<FormInfo> spooler_forms(HANDLE printer) {
  DWORD needed = 0, returned = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed, 0);
  if (!EnumFormsW(printer, 1, buffer.data(), needed, &needed, &returned)) return {};
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  std::vector<FormInfo> result;
  for (DWORD i = 0; i < returned; ++i) {
    const bool builtin = (forms[i].Flags & FORM_BUILTIN) != 0;
    // A built-in form gets its 1-based place in the list as its code (the third entry gives 3);
    // any other form gets DMPAPER_USER.
    const auto code = static_cast<short>(builtin ? i + 1 : DMPAPER_USER);
    result.push_back(FormInfo{forms[i].pName ? forms[i].pName : u"", forms[i].Size, code});
  }
  return result;
}

}  // namespace vwin::host
