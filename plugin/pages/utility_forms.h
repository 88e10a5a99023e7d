// The spooler forms the Utility page manages: the driver's forms (the default form "Custom Paper-PageWvx3364"
// and the user's "Custom Paper-" forms), the sizes a person may give them, and the spooler calls that list,
// create, resize and delete them. Lengths are in thousandths of a millimetre; the page shows tenths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"
#include "winspool.h"

inline constexpr std::u16string_view kDriverFormPrefix = u"Custom Paper-";
inline constexpr std::u16string_view kDefaultFormName = u"Custom Paper-PageWvx3364";
inline constexpr LONG kDefaultFormWidth = 80000;
inline constexpr LONG kDefaultFormHeight = 297000;
// The part of a name typed on the page (the full name adds the 13-character prefix).
inline constexpr int kFormNameLimit = 18;

// Sizes as typed, in tenths of a millimetre, and the factor to the spooler's thousandths.
inline constexpr DWORD kMinimumWidth = 410;
inline constexpr DWORD kMaximumWidth = 800;
inline constexpr DWORD kMinimumHeight = 254;
inline constexpr DWORD kMaximumHeight = 32760;
inline constexpr LONG kThousandthsPerTenth = 100;

struct SpoolerForm {
  std::u16string name;
  SIZEL size{};
};

DWORD ClampWidth(DWORD tenths);
DWORD ClampHeight(DWORD tenths);

// Whether a form is one of the driver's: exactly the default form, or a name containing "Custom Paper-".
bool IsDriverForm(std::u16string_view name);
// What "Form Name:" shows of a listed form: its name without the first 13 characters.
std::u16string TypedPartOf(std::u16string_view name);

// Every form of the spooler, in its order; nullopt when the spooler refuses the enumeration.
std::optional<std::vector<SpoolerForm>> EnumerateForms(HANDLE printer);
// The driver's forms of `forms` as the page lists them: the default form first, then the others in the
// spooler's order.
std::vector<SpoolerForm> DriverForms(const std::vector<SpoolerForm>& forms);
const SpoolerForm* FindForm(const std::vector<SpoolerForm>& forms, std::u16string_view name);

// Adds the default form (80 x 297 mm) when the spooler has no form of exactly that name. False when the
// enumeration or the addition fails.
bool EnsureDefaultForm(HANDLE printer);

// What a save did.
enum class FormSave { resized, added, notEnumerated, refused };
// Saves the typed name with a size in thousandths: a driver form whose name from the 14th character on is
// exactly `typedName` is resized (the first such form), otherwise "Custom Paper-" + `typedName` is added.
// Every form gets flags 0 (a user form) and an imageable area of the whole sheet.
FormSave SaveDriverForm(HANDLE printer, std::u16string_view typedName, LONG width, LONG height);

// What a deletion did: the form is gone (deleted now, or already gone), or the spooler refused.
enum class FormDeletion { deleted, refused };
FormDeletion DeleteDriverForm(HANDLE printer, std::u16string_view name);
