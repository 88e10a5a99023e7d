/*
 * Test helpers for driving windows on the test's own thread. StepRunner installs itself as the
 * idle hook of the thread's message queue in its constructor and removes itself in its destructor.
 * Each idle moment therefore runs one step, including idle moments inside modal loops that a step
 * opened. Once the steps run out, each further idle call records a failure and ends the leftover
 * window, giving up after kEndAttempts calls. The free functions read controls through their
 * window messages, and click_tab sends a simulated mouse click.
 */
#include "sheet_steps.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "commctrl.h"
#include "prsht.h"
#include "user/user.h"
#include "winuser.h"

namespace vwin::testing {
namespace {

// How often the runner tries to end what is still open after the last step.
constexpr int kEndAttempts = 5;

}  // namespace

StepRunner::StepRunner(std::vector<Step> steps, std::function<HWND()> left_open)
    : steps_(std::move(steps)), left_open_(std::move(left_open)) {
  // The hook captures `this`; copying is deleted, and the destructor clears the hook, so the queue
  // never holds a pointer to a different or destroyed runner.
  user::this_queue().idle_hook = [this] { return run_next(); };
}

StepRunner::~StepRunner() {
  user::this_queue().idle_hook = nullptr;
}

bool StepRunner::run_next() {
  // next_ is advanced before the step is called, so a step that opens a modal dialog lets the next
  // idle call run the following step instead of repeating this one.
  if (next_ < steps_.size()) {
    steps_[next_++]();
    return true;
  }
  // This is recorded on every idle call past the last step, not only the first.
  ADD_FAILURE() << "the steps ended while the sheet was still open";
  // With kEndAttempts at 5, the sixth idle call after the steps end returns false without trying
  // to end anything.
  if (++idle_after_end_ > kEndAttempts) return false;
  const HWND open = left_open_ ? left_open_() : nullptr;
  // The window from left_open is preferred; the active window is used only when it gives nullptr.
  if (HWND window = open ? open : GetActiveWindow()) EndDialog(window, -2);
  return true;
}

std::u16string window_text(HWND window) {
  WCHAR text[2048] = {};
  const int length = GetWindowTextW(window, text, 2048);
  // GetWindowTextW returns 0 on failure or for empty text, so both cases give an empty string;
  // longer text is cut to the 2048-character buffer.
  return std::u16string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::vector<std::u16string> combo_entries(HWND combo) {
  std::vector<std::u16string> entries;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

std::u16string combo_selection(HWND combo) {
  // CB_GETCURSEL gives -1 when nothing is selected; the buffer then stays zeroed and the result is
  // empty.
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  WCHAR text[256] = {};
  if (index >= 0) SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::u16string> tab_titles(HWND sheet) {
  const HWND tab = PropSheet_GetTabControl(sheet);
  std::vector<std::u16string> titles;
  const LRESULT count = SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    WCHAR text[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    titles.emplace_back(text);
  }
  return titles;
}

void click_tab(HWND sheet, int index) {
  const HWND tab = PropSheet_GetTabControl(sheet);
  RECT rect{};
  SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  // This is the centre of the tab's rectangle in the tab control's client coordinates. For
  // example, a rectangle of 0,0 to 60,20 gives (30,10), which is then converted to screen
  // coordinates for the click.
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(tab, &point);
  user::sim::click_at(point);
}

HWND tooltip_of(HWND owner) {
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{owner};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        WCHAR name[64] = {};
        GetClassNameW(window, name, 64);
        // Only top-level windows are enumerated. Returning FALSE stops at the first tooltip owned
        // by `owner`, and search.found stays nullptr when none matches.
        if (GetWindow(window, GW_OWNER) != s->owner || std::u16string_view(name) != TOOLTIPS_CLASSW) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::u16string tip_text(HWND tip, HWND control) {
  std::u16string text(4096, u'\0');
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = control;
  tool.lpszText = text.data();
  // wParam gives the buffer size in characters. Taking c_str() cuts the string at the first null,
  // so the result holds only the copied text, or "" when nothing was copied.
  SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  return text.c_str();
}

}  // namespace vwin::testing
