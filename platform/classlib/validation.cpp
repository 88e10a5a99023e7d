// DDV: range and length checks after a value has been read from its control.
#include <cfloat>
#include <cstdio>

#include "classlib/internal.h"

namespace {

template <typename Number>
std::string integer_range(Number min, Number max) {
  return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".";
}

std::string number_text(double value) {
  char text[64];
  // DBL_DIG significant digits in %g form: 0.5 prints as "0.5" and 1e20 as "1e+20".
  std::snprintf(text, sizeof text, "%.*g", DBL_DIG, value);
  return text;
}

template <typename Number>
void check_range(CDataExchange* dx, Number value, Number min, Number max, const std::string& message) {
  // Skipped once an earlier step of the exchange has failed and while loading, so only saving
  // validates; the bounds are inclusive, so with min 1 and max 10 the values 1 and 10 pass and 11
  // fails.
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (value < min || value > max) dx->FailWithMessage(message);
}

}  // namespace

// The message is built before the check, whether or not the value is in range.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) {
  check_range(dx, value, min, max, integer_range(min, max));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) {
  check_range(dx, value, min, max, integer_range(min, max));
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max) {
  check_range(dx, value, min, max, integer_range(min, max));
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max) {
  check_range(dx, value, min, max,
              "Please enter a number between " + number_text(min) + " and " + number_text(max) + ".");
}

// Loading limits the edit to `max` characters; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int max) {
  if (dx->Failed()) return;
  if (!dx->m_bSaveAndValidate) {
    // With no last control nothing is limited; the check below applies only when saving.
    if (HWND control = dx->LastControl()) ::SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
    return;
  }
  // size() counts chars of the std::string, so a character stored in several bytes counts several
  // times.
  if (static_cast<int>(value.size()) > max)
    dx->FailWithMessage("Enter no more than " + std::to_string(max) + " characters.");
}
