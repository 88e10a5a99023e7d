// DDX: moving values between a dialog's members and its controls.
#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "classlib/internal.h"

namespace {

// Shown by FailWithMessage when parsing fails. UINT fields use the positive-integer message.
constexpr char kNotAnInteger[] = "Please enter an integer.";
constexpr char kNotAPositiveInteger[] = "Please enter a positive integer.";
constexpr char kNotANumber[] = "Please enter a number.";

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The whole text is the number, blanks around it allowed.
bool only_blanks(const char* rest) {
  while (*rest && is_blank(*rest)) ++rest;
  return *rest == 0;
}

// Leading blanks are skipped and empty or all-blank text is refused. Example: " 42 " gives 42,
// while "42x" and "" give nothing; a leading sign is accepted by strtoll.
std::optional<long long> parse_integer(const std::string& text) {
  const char* start = text.c_str();
  while (is_blank(*start)) ++start;
  if (!*start) return std::nullopt;
  char* end = nullptr;
  // errno is cleared first because strtoll sets it only on overflow, and a stale ERANGE would
  // refuse a valid number.
  errno = 0;
  const long long value = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE || !only_blanks(end)) return std::nullopt;
  return value;
}

std::optional<double> parse_number(const std::string& text) {
  const char* start = text.c_str();
  while (is_blank(*start)) ++start;
  if (!*start) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  // Parses with the same rules as parse_integer, but as a double. A value out of double's range
  // sets ERANGE and is refused.
  const double value = std::strtod(start, &end);
  if (end == start || errno == ERANGE || !only_blanks(end)) return std::nullopt;
  return value;
}

std::string control_text(HWND control) {
  return CWnd::FromHandle(control)->GetWindowText();
}

template <typename Integer>
void exchange_integer(CDataExchange* dx, int id, Integer& value, const char* message) {
  // After a failure every later exchange is skipped, so focus stays on the first bad field.
  if (dx->Failed()) return;
  const HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    ::SetWindowTextA(control, std::to_string(value).c_str());
    return;
  }
  const auto parsed = parse_integer(control_text(control));
  if (!parsed || *parsed < static_cast<long long>(std::numeric_limits<Integer>::min()) ||
      *parsed > static_cast<long long>(std::numeric_limits<Integer>::max()))
    return dx->FailWithMessage(message);
  value = static_cast<Integer>(*parsed);
}

// A radio button of the group that starts at `first`: the buttons up to the next WS_GROUP.
std::vector<HWND> radio_group(HWND first) {
  std::vector<HWND> group;
  // Walks the following sibling windows and stops at the next one with WS_GROUP other than the
  // first. Only controls that report DLGC_RADIOBUTTON get an index, so other controls in the run
  // do not shift the numbering.
  for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
    if (button != first && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
    if (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) group.push_back(button);
  }
  return group;
}

bool has_edit(HWND combo) {
  // The low two style bits hold the combo type, and only a drop-down list has no edit field.
  return (::GetWindowLongA(combo, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}

std::string item_text(HWND control, UINT length_message, UINT text_message, int index) {
  const auto length = ::SendMessageA(control, length_message, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // One extra byte for the terminator; the resize below trims to the text actually copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  ::SendMessageA(control, text_message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  // The control is remembered so Fail can focus it. A missing dialog or id marks the whole
  // exchange failed.
  last_control_ = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  last_is_edit_ = false;
  if (!last_control_) failed_ = true;
  return last_control_;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  // Marking an edit control lets Fail select its text for retyping.
  last_is_edit_ = control != nullptr;
  return control;
}

void CDataExchange::Fail() {
  failed_ = true;
  // While loading, a failure is only recorded; focus moves only when saving with a known control.
  if (!m_bSaveAndValidate || !last_control_) return;
  ::SetFocus(last_control_);
  if (last_is_edit_) ::SendMessageA(last_control_, EM_SETSEL, 0, -1);
}

void CDataExchange::FailWithMessage(const std::string& message) {
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  Fail();
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = control_text(control);
  else
    ::SetWindowTextA(control, value.c_str());
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  exchange_integer(dx, id, value, kNotAnInteger);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  exchange_integer(dx, id, value, kNotAnInteger);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  exchange_integer(dx, id, value, kNotAPositiveInteger);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    char text[64];
    // DBL_DIG significant digits in %g form, so 0.5 shows as "0.5" with no trailing zeros.
    std::snprintf(text, sizeof text, "%.*g", DBL_DIG, value);
    ::SetWindowTextA(control, text);
    return;
  }
  const auto parsed = parse_number(control_text(control));
  if (!parsed) return dx->FailWithMessage(kNotANumber);
  value = *parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  const HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  const std::vector<HWND> group = radio_group(first);
  // -1 means no button is checked. If several are checked, the last one in group order wins.
  if (dx->m_bSaveAndValidate) value = -1;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageA(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = static_cast<int>(i);
    } else {
      ::SendMessageA(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    // A combo with an edit field yields its typed text, which need not match any item; a drop-down
    // list yields the selected item's text or empty.
    if (has_edit(control)) {
      value = control_text(control);
    } else {
      const auto index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
      value = index < 0 ? std::string() : item_text(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
    }
    return;
  }
  const LRESULT found =
      ::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
  // With no match, a combo with an edit field shows value as typed, and a drop-down list keeps its
  // current selection.
  if (found == CB_ERR && has_edit(control)) ::SetWindowTextA(control, value.c_str());
}

void DDX_LBString(CDataExchange* dx, int id, std::string& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    const auto index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    value = index < 0 ? std::string() : item_text(control, LB_GETTEXTLEN, LB_GETTEXT, index);
    return;
  }
  const LRESULT found =
      ::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
  // With no match the list box's selection is cleared rather than left on a stale item.
  if (found == LB_ERR) ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value) {
  if (dx->Failed()) return;
  const HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    ::SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
  else
    ::SendMessageA(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A control already attached is left alone, so only the first exchange subclasses it.
  if (dx->Failed() || control.m_hWnd) return;
  const HWND hwnd = dx->PrepareCtrl(id);
  // A missing control has already marked the exchange failed in PrepareCtrl; a failed attach fails
  // it here.
  if (hwnd && !control.SubclassWindow(hwnd)) dx->Fail();
}
