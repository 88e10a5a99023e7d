/*
 * Records a window's messages by swapping its procedure for recording_proc, which notes each
 * message for the owning recorder and then forwards it to the procedure it replaced. A
 * process-wide table maps each watched window to that previous procedure and its recorder. The
 * table entry is dropped at WM_NCDESTROY, or when the recorder is destroyed, which also puts the
 * old procedure back on windows that still exist. A separate window class records straight into
 * the newest recorder, for messages sent before a window can be watched. matches() compares a
 * window's filtered records with an expected sequence, letting optional entries be skipped.
 */
#include "message_recorder.h"

#include <map>
#include <sstream>

namespace vwin::user::testing {
namespace {

// The procedure that was replaced, and the recorder that receives this window's messages.
struct Watch {
  WNDPROC previous;
  MessageRecorder* recorder;
};

// A function-local static, so the table exists before the first watch. It is shared by every
// recorder in the process.
std::map<HWND, Watch>& watches() {
  static std::map<HWND, Watch> table;
  return table;
}

LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto it = watches().find(hwnd);
  // A window that is no longer in the table still gets default handling.
  if (it == watches().end()) return DefWindowProcW(hwnd, message, wparam, lparam);
  // A copy, because erasing the entry below would destroy the map's value before the forward call
  // uses it.
  const Watch watch = it->second;
  watch.recorder->record(Recorded{hwnd, message, wparam, lparam});
  // WM_NCDESTROY is the window's last message. After it the table has no entry for the window, so
  // the destructor never tries to restore a procedure on it.
  if (message == WM_NCDESTROY) watches().erase(hwnd);
  return CallWindowProcW(watch.previous, hwnd, message, wparam, lparam);
}

// Names for message_name. A message not listed here is printed in hex.
constexpr std::pair<UINT, const char*> kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {BM_GETCHECK, "BM_GETCHECK"},
    {BM_SETCHECK, "BM_SETCHECK"},
    {BM_GETSTATE, "BM_GETSTATE"},
    {BM_SETSTATE, "BM_SETSTATE"},
    {BM_SETSTYLE, "BM_SETSTYLE"},
    {BM_CLICK, "BM_CLICK"},
    {EM_SETSEL, "EM_SETSEL"},
    {EM_REPLACESEL, "EM_REPLACESEL"},
    {EM_LIMITTEXT, "EM_LIMITTEXT"},
    {WM_DRAWITEM, "WM_DRAWITEM"},
    {WM_HELP, "WM_HELP"},
};

// Prints both parameters in decimal, with no check of which ones matter.
std::string describe(const Recorded& entry) {
  std::ostringstream out;
  out << message_name(entry.message) << "(wp=" << entry.wparam << ", lp=" << entry.lparam << ")";
  return out.str();
}

// Prints only the parameters the expectation checks, and marks optional entries.
std::string describe(const Expected& entry) {
  std::ostringstream out;
  out << message_name(entry.message);
  if (entry.flags & kWparam) out << "(wp=" << entry.wparam << ")";
  if (entry.flags & kLparam) out << "(lp=" << entry.lparam << ")";
  if (entry.flags & kOptional) out << " [optional]";
  return out.str();
}

// A null expected window matches any window. wParam and lParam are compared only when their flag
// is set.
bool same(const Expected& expected, const Recorded& actual) {
  if (expected.message != actual.message) return false;
  if (expected.hwnd && expected.hwnd != actual.hwnd) return false;
  if ((expected.flags & kWparam) && expected.wparam != actual.wparam) return false;
  if ((expected.flags & kLparam) && expected.lparam != actual.lparam) return false;
  return true;
}

// The most recently constructed recorder. When it is destroyed this becomes nullptr, not the
// recorder made before it, so class-recorded messages stop until a new recorder is made.
MessageRecorder*& newest() {
  static MessageRecorder* recorder = nullptr;
  return recorder;
}

// Unlike recording_proc, this forwards only to DefWindowProcW, because windows of this class have
// no procedure of their own.
LRESULT CALLBACK recording_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (newest()) newest()->record(Recorded{hwnd, message, wparam, lparam});
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

// Registered once per process. A failed registration gives nullptr on every call.
const WCHAR* recording_class() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recording_class_proc;
    // COLOR_WINDOW + 1 follows the Win32 convention for using a system colour index as the class
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"VwinTestRecording";
    return RegisterClassExW(&wc) != 0;
  }();
  return registered ? u"VwinTestRecording" : nullptr;
}

MessageRecorder::MessageRecorder() {
  newest() = this;
}

// Stops being the newest recorder, then unhooks every window it watches. The old procedure is
// restored only on windows that still exist, and each entry is erased either way.
MessageRecorder::~MessageRecorder() {
  if (newest() == this) newest() = nullptr;
  for (auto it = watches().begin(); it != watches().end();) {
    if (it->second.recorder != this) {
      ++it;
      continue;
    }
    if (IsWindow(it->first))
      SetWindowLongPtrW(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    // erase returns the next iterator, which keeps the walk valid while removing entries.
    it = watches().erase(it);
  }
}

void MessageRecorder::watch(HWND hwnd) {
  // SetWindowLongPtrW returns the procedure it replaced, which recording_proc forwards to.
  const auto previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
  watches()[hwnd] = Watch{previous, this};
}

void MessageRecorder::ignore(std::initializer_list<UINT> messages) {
  ignored_.insert(messages);
}

// The filter is applied when records are read in of(), so it also hides messages recorded before
// this call.
void MessageRecorder::only(std::initializer_list<UINT> messages) {
  only_.insert(messages);
}

std::vector<Recorded> MessageRecorder::of(HWND hwnd) const {
  std::vector<Recorded> result;
  // An ignored message is left out even when it is listed in only_. An empty only_ lets every
  // message through.
  for (const Recorded& entry : records_)
    if ((!hwnd || entry.hwnd == hwnd) && !ignored_.count(entry.message) &&
        (only_.empty() || only_.count(entry.message)))
      result.push_back(entry);
  return result;
}

::testing::AssertionResult MessageRecorder::matches(const std::vector<Expected>& expected, HWND hwnd) const {
  // Walks the expected list against the records in order. A matching entry consumes one record. A
  // non-matching optional entry is skipped without consuming one. For example, expected {A, B
  // optional, C} against records {A, C} succeeds. Any record left over after the list ends is a
  // failure.
  const std::vector<Recorded> actual = of(hwnd);
  std::size_t at = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (at < actual.size() && same(expected[i], actual[at])) {
      ++at;
      continue;
    }
    if (expected[i].flags & kOptional) continue;
    std::ostringstream out;
    // The failure message names the index of the expected entry, what was found instead, and the
    // full filtered record list.
    out << "message " << i << ": expected " << describe(expected[i]) << ", got "
        << (at < actual.size() ? describe(actual[at]) : std::string("nothing")) << "\nrecorded:";
    for (const Recorded& entry : actual) out << "\n  " << describe(entry);
    return ::testing::AssertionFailure() << out.str();
  }
  if (at != actual.size()) {
    std::ostringstream out;
    out << "unexpected " << describe(actual[at]) << " after the expected sequence";
    return ::testing::AssertionFailure() << out.str();
  }
  return ::testing::AssertionSuccess();
}

// Linear search of kNames. For example, WM_USER comes out as "0x400".
std::string message_name(UINT message) {
  for (const auto& [value, name] : kNames)
    if (value == message) return name;
  std::ostringstream out;
  out << "0x" << std::hex << message;
  return out.str();
}

// Checks only wParam, so the control handle in lParam may be anything.
Expected command(int id, WORD code) {
  return Expected{WM_COMMAND, kWparam, MAKEWPARAM(id, code), 0};
}

}  // namespace vwin::user::testing
