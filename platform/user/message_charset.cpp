// Conversion of messages between the ANSI and UTF-16 forms for procedures of the other character set.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/base.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_proc.h"

namespace vwin::user {
namespace {

// How a message carries text: an input string, an output buffer with or without a size, a length,
// one character, a CREATESTRUCT, or an EM_GETLINE buffer whose first word holds the capacity.
enum class TextRole { none, input, output_sized, output_unsized, length, character, create, line };

// Messages inside this range count as list box messages; everything else reaching keeps_strings is
// treated as a combo box message.
bool is_list_message(UINT message) {
  return message >= LB_ADDSTRING && message <= LB_INITSTORAGE;
}

// Owner-drawn list and combo boxes without LBS_HASSTRINGS keep item data instead of strings.
bool keeps_strings(HWND hwnd, UINT message) {
  // An unknown window is assumed to keep strings, so its text is still converted.
  UserLock lock(user_mutex());
  WindowPtr window = find_window(hwnd);
  if (!window) return true;
  if (is_list_message(message))
    return !(window->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (window->style & LBS_HASSTRINGS);
  return !(window->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (window->style & CBS_HASSTRINGS);
}

// List and combo string messages are converted only when the control keeps strings; otherwise
// lparam is item data and passes through unchanged.
TextRole role_of(HWND hwnd, UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
      return TextRole::input;
    case WM_GETTEXT:
      return TextRole::output_sized;
    case WM_GETTEXTLENGTH:
      return TextRole::length;
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
      return TextRole::character;
    case WM_NCCREATE:
    case WM_CREATE:
      return TextRole::create;
    case EM_GETLINE:
      return TextRole::line;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
    case LB_DIR:
    case LB_ADDFILE:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_DIR:
      return keeps_strings(hwnd, message) ? TextRole::input : TextRole::none;
    case LB_GETTEXT:
    case CB_GETLBTEXT:
      return keeps_strings(hwnd, message) ? TextRole::output_unsized : TextRole::none;
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN:
      return keeps_strings(hwnd, message) ? TextRole::length : TextRole::none;
    default:
      return TextRole::none;
  }
}

// output_unsized needs the length first; any other message asks WM_GETTEXTLENGTH.
UINT length_message_for(UINT message) {
  if (message == LB_GETTEXT) return LB_GETTEXTLEN;
  if (message == CB_GETLBTEXT) return CB_GETLBTEXTLEN;
  return WM_GETTEXTLENGTH;
}

// A dialog item's title may be a resource ordinal: 0xFFFF and the id, kept as they are.
bool is_wide_ordinal(const WCHAR* text) {
  return text && text[0] == 0xFFFF;
}
bool is_ansi_ordinal(const char* text) {
  return text && static_cast<unsigned char>(text[0]) == 0xFF;
}

// An ANSI ordinal is 0xFF followed by the id in two little-endian bytes. It is rebuilt as 0xFFFF
// and the id rather than converted as text.
std::u16string widen(const char* text) {
  if (is_ansi_ordinal(text))
    return std::u16string{u'\xFFFF', static_cast<char16_t>(static_cast<unsigned char>(text[1]) |
                                                           (static_cast<unsigned char>(text[2]) << 8))};
  return ansi_to_wide(text ? text : "");
}

std::string narrow(const WCHAR* text) {
  if (is_wide_ordinal(text))
    return std::string{'\xFF', static_cast<char>(text[1] & 0xFF), static_cast<char>(text[1] >> 8)};
  return wide_to_ansi(wview(text));
}

// Only the listed active code pages are treated as double-byte.
bool double_byte_code_page() {
  const UINT page = active_code_page();
  return page == 932 || page == 936 || page == 949 || page == 950;
}

// A DBCS lead byte sent alone waits for its trail byte, per thread.
thread_local int t_pending_lead = -1;

// Example on a double-byte page: byte 0x82 is stored and the call returns 0 without reaching the
// procedure. The next byte joins it, and the pair converts to one UTF-16 unit, which is delivered.
// Only the first unit of the conversion is forwarded, or 0 if there is none.
LRESULT char_to_wide_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto byte = static_cast<unsigned char>(wparam & 0xFF);
  std::string bytes;
  if (t_pending_lead >= 0) bytes.push_back(static_cast<char>(t_pending_lead));
  bytes.push_back(static_cast<char>(byte));
  t_pending_lead = -1;
  if (double_byte_code_page() && bytes.size() == 1 && byte >= 0x81 && byte <= 0xFE) {
    t_pending_lead = byte;
    return 0;
  }
  const std::u16string wide = ansi_to_wide(bytes);
  return proc.proc(hwnd, message, wide.empty() ? 0 : wide[0], lparam);
}

// One unit may become two bytes on a double-byte page. Each byte goes in its own call, and the
// last result is returned. If the conversion is empty, the procedure is not called and 0 is
// returned.
LRESULT char_to_ansi_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const char16_t unit = static_cast<char16_t>(wparam & 0xFFFF);
  const std::string bytes = wide_to_ansi(std::u16string_view(&unit, 1));
  LRESULT result = 0;
  for (char byte : bytes) result = proc.proc(hwnd, message, static_cast<unsigned char>(byte), lparam);
  return result;
}

// Copies the whole structure bitwise, then points the name and class at converted strings that
// live until the call returns. A class given as an atom (IS_INTRESOURCE) is passed on unchanged,
// and a null name stays null.
template <typename To, typename From, typename Convert>
LRESULT call_with_create(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Convert convert) {
  const auto* from = reinterpret_cast<const From*>(lparam);
  if (!from) return proc.proc(hwnd, message, wparam, lparam);
  To to;
  std::memcpy(static_cast<void*>(&to), from, sizeof(To));
  auto name = convert(from->lpszName);
  to.lpszName = from->lpszName ? name.c_str() : nullptr;
  auto class_name = IS_INTRESOURCE(from->lpszClass) ? decltype(name){} : convert(from->lpszClass);
  if (IS_INTRESOURCE(from->lpszClass))
    to.lpszClass = reinterpret_cast<decltype(to.lpszClass)>(from->lpszClass);
  else
    to.lpszClass = class_name.c_str();
  return proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(&to));
}

// Copies converted output text into the caller's buffer of `capacity` units (0: unknown, large enough).
template <typename Char>
LRESULT copy_out(const std::basic_string<Char>& text, Char* buffer, std::size_t capacity, bool terminate) {
  // With terminate, at most capacity−1 units are copied before the zero. For example, capacity 5
  // and an 8-unit text copy 4, write 0 at index 4 and return 4. The count never includes the
  // terminator.
  if (!buffer) return 0;
  std::size_t count = text.size();
  if (capacity) count = std::min(count, terminate ? capacity - 1 : capacity);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), buffer);
  if (terminate) buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

// wparam and lparam are in the caller's ANSI terms. Results returned to the caller are ANSI
// counts, not the wide procedure's.
LRESULT ansi_caller_wide_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                              TextRole role) {
  auto* ansi_buffer = reinterpret_cast<char*>(lparam);
  switch (role) {
    case TextRole::input: {
      if (!lparam) return proc.proc(hwnd, message, wparam, lparam);
      const std::u16string wide = widen(reinterpret_cast<const char*>(lparam));
      return proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    case TextRole::create:
      return call_with_create<CREATESTRUCTW, CREATESTRUCTA>(proc, hwnd, message, wparam, lparam, widen);
    case TextRole::character:
      return char_to_wide_proc(proc, hwnd, message, wparam, lparam);
    case TextRole::output_sized: {
      if (wparam == 0 || !ansi_buffer) return 0;
      // Each ANSI character takes at least one byte, so wparam wide units hold anything that can
      // fit the caller's wparam bytes; the result is cut back to wparam.
      std::vector<WCHAR> wide(wparam + 1, 0);
      proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(wide.data()));
      return copy_out(wide_to_ansi(wview(wide.data())), ansi_buffer, wparam, true);
    }
    case TextRole::output_unsized: {
      // The length is asked first so the wide buffer fits. Negative answers such as LB_ERR are
      // returned unchanged, and the caller's buffer size is unknown, so no capacity limit applies.
      const LRESULT length = proc.proc(hwnd, length_message_for(message), wparam, 0);
      if (length < 0) return length;
      std::vector<WCHAR> wide(static_cast<std::size_t>(length) + 1, 0);
      const LRESULT got = proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(wide.data()));
      if (got < 0) return got;
      return copy_out(wide_to_ansi(wview(wide.data())), ansi_buffer, 0, true);
    }
    case TextRole::line: {
      if (!ansi_buffer) return 0;
      // The capacity word is copied into the wide buffer's first unit. The converted line is
      // copied back without a terminator, because EM_GETLINE returns none.
      WORD capacity = 0;
      std::memcpy(&capacity, ansi_buffer, sizeof(WORD));
      std::vector<WCHAR> wide(static_cast<std::size_t>(capacity) + 1, 0);
      wide[0] = capacity;
      const LRESULT got = proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(wide.data()));
      const std::string text = wide_to_ansi(std::u16string_view(wide.data(), static_cast<std::size_t>(got)));
      return copy_out(text, ansi_buffer, capacity, false);
    }
    case TextRole::length: {
      // An ANSI length may take two bytes per character; the platform allows a larger answer.
      const LRESULT length = proc.proc(hwnd, message, wparam, lparam);
      // Example: a wide length of 10 answers 20 on a double-byte page and 10 otherwise.
      return length > 0 && double_byte_code_page() ? length * 2 : length;
    }
    case TextRole::none:
      break;
  }
  return proc.proc(hwnd, message, wparam, lparam);
}

LRESULT wide_caller_ansi_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                              TextRole role) {
  auto* wide_buffer = reinterpret_cast<WCHAR*>(lparam);
  switch (role) {
    case TextRole::input: {
      if (!lparam) return proc.proc(hwnd, message, wparam, lparam);
      const std::string ansi = narrow(reinterpret_cast<const WCHAR*>(lparam));
      return proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    case TextRole::create:
      return call_with_create<CREATESTRUCTA, CREATESTRUCTW>(proc, hwnd, message, wparam, lparam, narrow);
    case TextRole::character:
      return char_to_ansi_proc(proc, hwnd, message, wparam, lparam);
    case TextRole::output_sized: {
      if (wparam == 0 || !wide_buffer) return 0;
      // Each wide unit may need two ANSI bytes, so 2×wparam+1 bytes are given. Example: wparam 10
      // gives 21 bytes, and that size is what the procedure is told.
      std::vector<char> ansi(wparam * 2 + 1, 0);
      proc.proc(hwnd, message, wparam * 2 + 1, reinterpret_cast<LPARAM>(ansi.data()));
      return copy_out(ansi_to_wide(ansi.data()), wide_buffer, wparam, true);
    }
    case TextRole::output_unsized: {
      const LRESULT length = proc.proc(hwnd, length_message_for(message), wparam, 0);
      if (length < 0) return length;
      std::vector<char> ansi(static_cast<std::size_t>(length) + 1, 0);
      const LRESULT got = proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(ansi.data()));
      if (got < 0) return got;
      return copy_out(ansi_to_wide(ansi.data()), wide_buffer, 0, true);
    }
    case TextRole::line: {
      if (!wide_buffer) return 0;
      const WORD capacity = wide_buffer[0];
      // The capacity in units is doubled for bytes. Two extra bytes ensure the capacity word
      // itself fits even when the capacity is 0.
      std::vector<char> ansi(static_cast<std::size_t>(capacity) * 2 + 2, 0);
      const WORD ansi_capacity = static_cast<WORD>(capacity * 2);
      std::memcpy(ansi.data(), &ansi_capacity, sizeof(WORD));
      const LRESULT got = proc.proc(hwnd, message, wparam, reinterpret_cast<LPARAM>(ansi.data()));
      const std::u16string text = ansi_to_wide(std::string_view(ansi.data(), static_cast<std::size_t>(got)));
      return copy_out(text, wide_buffer, capacity, false);
    }
    // An ANSI length is never smaller than the matching wide one, so it passes through as an
    // allowed upper bound.
    case TextRole::length:
    case TextRole::none:
      break;
  }
  return proc.proc(hwnd, message, wparam, lparam);
}

}  // namespace

// A null procedure answers 0. When the charsets match, the message goes straight through.
// Otherwise sent_as picks the direction: a Unicode sender goes to the ANSI-procedure path, an ANSI
// sender to the wide-procedure path.
LRESULT call_proc(const ProcRef& proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Charset sent_as) {
  if (!proc.proc) return 0;
  if (proc.charset == sent_as) return proc.proc(hwnd, message, wparam, lparam);
  const TextRole role = role_of(hwnd, message);
  if (is_unicode(sent_as)) return wide_caller_ansi_proc(proc, hwnd, message, wparam, lparam, role);
  return ansi_caller_wide_proc(proc, hwnd, message, wparam, lparam, role);
}

}  // namespace vwin::user
