// Finding what a script line names: top-level windows by title, the current window, and controls by id
// (a number, "#number" or IDOK-style names) or by text (mnemonic ampersands left out).
#include <cstdlib>
#include <map>

#include "automation/ui_script_context.h"
#include "base/base.h"
#include "processthreadsapi.h"
#include "user/user.h"

namespace vwin::user {
namespace {

// Dialog result names that a script may use for a control id instead of its number.
const std::map<std::string, int> kIdNames = {{"IDOK", IDOK},
                                             {"IDCANCEL", IDCANCEL},
                                             {"IDABORT", IDABORT},
                                             {"IDRETRY", IDRETRY},
                                             {"IDIGNORE", IDIGNORE},
                                             {"IDYES", IDYES},
                                             {"IDNO", IDNO},
                                             {"IDCLOSE", IDCLOSE},
                                             {"IDHELP", IDHELP},
                                             {"IDTRYAGAIN", IDTRYAGAIN},
                                             {"IDCONTINUE", IDCONTINUE}};

// Drops each ampersand that has a character after it and keeps that character, so "&Save" gives
// "Save" and "&&" gives "&"; a trailing ampersand stays.
std::u16string without_mnemonics(const std::u16string& text) {
  std::u16string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// A control id: "1001", "#1001" or "IDOK"; -1 when the target is a text.
int id_of(const std::string& target) {
  // Known names are looked up first; otherwise an optional leading # is dropped and the rest must
  // be all digits, so "#" alone or "12a" gives -1.
  auto name = kIdNames.find(target);
  if (name != kIdNames.end()) return name->second;
  const std::string digits = !target.empty() && target[0] == '#' ? target.substr(1) : target;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(digits.c_str());
}

template <typename Match>
HWND search(HWND parent, Match match) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (match(child)) return child;
    if (HWND found = search(child, match)) return found;
  }
  return nullptr;
}

// EnumThreadWindows callback: appends each window to the vector passed in lparam and returns TRUE
// so the enumeration goes on.
BOOL CALLBACK collect(HWND hwnd, LPARAM lparam) {
  reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::u16string utf16(const std::string& text) {
  return to_utf16(text);
}
std::string utf8(const std::u16string& text) {
  return to_utf8(text);
}

// Only windows of the calling thread are looked at, hidden ones are skipped, and the title must
// match exactly, ampersands included.
HWND find_top_level(const std::string& title) {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  const std::u16string wanted = utf16(title);
  for (HWND hwnd : windows)
    if (IsWindowVisible(hwnd) && window_text(hwnd) == wanted) return hwnd;
  return nullptr;
}

// The context is not used; the active window is preferred, and the foreground window is the
// fallback.
HWND current_window(const ScriptContext&) {
  if (HWND active = GetActiveWindow()) return active;
  return GetForegroundWindow();
}

// Searches the current window's descendants by id when the target reads as one, otherwise by text.
// Throws ScriptFailure when there is no window or no match.
HWND find_target(const ScriptContext& context, const std::string& target) {
  const HWND window = current_window(context);
  if (!window) throw ScriptFailure("there is no window to find '" + target + "' in");
  const int id = id_of(target);
  HWND found = nullptr;
  if (id >= 0) {
    found = search(window, [&](HWND hwnd) { return GetDlgCtrlID(hwnd) == id; });
  } else {
    // Both sides lose their mnemonics, so the targets "Save" and "&Save" both match a button
    // titled "&Save".
    const std::u16string wanted = utf16(target);
    found =
        search(window, [&](HWND hwnd) { return without_mnemonics(window_text(hwnd)) == without_mnemonics(wanted); });
  }
  if (!found) throw ScriptFailure("no control '" + target + "' in the window \"" + utf8(window_text(window)) + "\"");
  return found;
}

}  // namespace vwin::user
