// The expectations of UI scripts: what a window or control shows now, and the message boxes shown.
#include <vector>

#include "automation/message_box_log.h"
#include "automation/shell_openings.h"
#include "automation/ui_script_context.h"
#include "commctrl.h"
#include "user/user.h"

namespace vwin::user {
namespace {

// Adds quotes without escaping, so failure messages show where a text starts and ends, and an
// empty text shows as "".
std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Both sides of a list comparison go through this, so order matters and ["a","b"] gives "a" "b" in
// quotes; an empty list gives "(none)", which differs from a list holding one empty item.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : " ") + quoted(item);
  return out.empty() ? "(none)" : out;
}

// The class name is compared exactly, case included, and is read into a 32-character buffer.
bool is_combo(HWND hwnd) {
  WCHAR name[32]{};
  GetClassNameW(hwnd, name, 32);
  return std::u16string(name) == u"ComboBox";
}

bool is_list_view(HWND hwnd) {
  WCHAR name[32]{};
  GetClassNameW(hwnd, name, 32);
  return std::u16string(name) == u"SysListView32";
}

// A list view gives its main item text, at most 259 characters; combo and list boxes are asked for
// the length first so the buffer holds the whole text plus its terminator.
std::string item_text(HWND control, int index) {
  if (is_list_view(control)) {
    WCHAR buffer[260]{};
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return utf8(buffer);
  }
  const bool combo = is_combo(control);
  const auto length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // A negative length (the controls' error value for a bad index) gives an empty text.
  if (length < 0) return {};
  std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1, 0);
  SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(buffer.data()));
  return utf8(buffer.data());
}

int item_count(HWND control) {
  if (is_list_view(control)) return static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
  return static_cast<int>(SendMessageW(control, is_combo(control) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// item_count is asked again on each pass.
std::vector<std::string> items(HWND control) {
  std::vector<std::string> result;
  for (int i = 0; i < item_count(control); ++i) result.push_back(item_text(control, i));
  return result;
}

// A combo box gives its one current selection; a list box without multiple selection answers
// LB_GETSELCOUNT with LB_ERR, so its single current selection is used, and otherwise every item
// whose LB_GETSEL is positive is listed.
std::vector<std::string> selection(HWND control) {
  if (is_combo(control)) {
    const auto index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    return index < 0 ? std::vector<std::string>{} : std::vector<std::string>{item_text(control, index)};
  }
  const auto selected_count = SendMessageW(control, LB_GETSELCOUNT, 0, 0);
  if (selected_count == LB_ERR) {
    const auto index = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
    return index < 0 ? std::vector<std::string>{} : std::vector<std::string>{item_text(control, index)};
  }
  std::vector<std::string> result;
  for (int i = 0; i < item_count(control); ++i)
    if (SendMessageW(control, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) result.push_back(item_text(control, i));
  return result;
}

// Messages read like "expected 'OK' to be enabled, found disabled".
void expect_equal(const std::string& what, const std::string& expected, const std::string& actual) {
  if (expected != actual) throw ScriptFailure("expected " + what + " " + expected + ", found " + actual);
}

// Any value other than checked or indeterminate reads as unchecked.
std::string check_name(LRESULT state) {
  return state == BST_CHECKED ? "checked" : state == BST_INDETERMINATE ? "indeterminate" : "unchecked";
}

// Any kind other than the check, enabled and visible words is treated as a focus check.
void expect_state(const ScriptContext& context, const std::string& kind, const std::string& target) {
  const HWND control = find_target(context, target);
  if (kind == "checked" || kind == "unchecked" || kind == "indeterminate") {
    expect_equal("'" + target + "' to be", kind, check_name(SendMessageW(control, BM_GETCHECK, 0, 0)));
  } else if (kind == "enabled" || kind == "disabled") {
    expect_equal("'" + target + "' to be", kind, IsWindowEnabled(control) ? "enabled" : "disabled");
  } else if (kind == "visible" || kind == "hidden") {
    expect_equal("'" + target + "' to be", kind, IsWindowVisible(control) ? "visible" : "hidden");
  } else {
    const HWND focus = GetFocus();
    // The focus may be on a descendant of the control, such as the edit field inside a combo box.
    if (focus != control && !IsChild(control, focus))
      throw ScriptFailure("expected the focus on '" + target + "', found it on " +
                          (focus ? quoted(utf8(window_text(focus))) : std::string("nothing")));
  }
}

// Consumes the next box not yet looked at, in the order shown: its caption must equal args[1] and
// its text args[2].
void expect_message_box(ScriptContext& context, const ScriptCommand& command) {
  const auto boxes = shown_message_boxes();
  if (boxes.size() <= context.boxes_seen)
    throw ScriptFailure("expected the message box " + quoted(command.args[1]) + " " + quoted(command.args[2]) +
                        ", but no other message box was shown");
  // boxes_seen moves on before the comparison, so a box that does not match still counts as seen.
  const ShownMessageBox& box = boxes[context.boxes_seen++];
  expect_equal("a message box with the caption", quoted(command.args[1]), quoted(utf8(box.caption)));
  expect_equal("a message box with the text", quoted(command.args[2]), quoted(utf8(box.text)));
}

// "no window T" and "no messagebox"; neither moves boxes_seen, so a later expectation can still
// check a box that was found.
void expect_no(ScriptContext& context, const ScriptCommand& command) {
  if (command.args[1] == "window") {
    if (find_top_level(command.args[2])) throw ScriptFailure("expected no window " + quoted(command.args[2]));
    return;
  }
  if (command.args[1] != "messagebox") throw ScriptFailure("expected 'no window' or 'no messagebox'");
  const auto boxes = shown_message_boxes();
  if (boxes.size() > context.boxes_seen)
    throw ScriptFailure("expected no message box, but " + quoted(utf8(boxes[context.boxes_seen].caption)) + " " +
                        quoted(utf8(boxes[context.boxes_seen].text)) + " was shown");
}

// The size test is true once anything follows "[", which spaces the arguments: ["a" "b"].
std::string quoted_arguments(const std::vector<std::string>& arguments) {
  std::string out = "[";
  for (const std::string& argument : arguments) out += (out.size() > 1 ? " " : "") + quoted(argument);
  return out + "]";
}

// "expect shell opened TARGET [ARGUMENTS...]" looks at the next opening not yet looked at (with
// arguments, the argument vector the program got); "expect shell opened nothing": there is none.
void expect_shell_opened(ScriptContext& context, const std::vector<std::string>& rest,
                         const std::vector<bool>& rest_quoted) {
  // "shell opened nothing" is recognized only with exactly two words and an unquoted "nothing".
  if (rest[0] != "opened") throw ScriptFailure("expected 'shell opened'");
  const auto openings = shell_openings();
  const bool nothing = rest.size() == 2 && rest[1] == "nothing" && !rest_quoted[1];
  if (nothing) {
    if (openings.size() > context.openings_seen)
      throw ScriptFailure("expected the shell to open nothing, but it opened " +
                          quoted(utf8(openings[context.openings_seen].target)));
    return;
  }
  if (openings.size() <= context.openings_seen)
    throw ScriptFailure("expected the shell to open " + quoted(rest[1]) + ", but it opened nothing else");
  // Each opening is consumed once, in the order the machine recorded them, and counts as seen even
  // if the comparison then fails.
  const ShellOpening& opening = openings[context.openings_seen++];
  expect_equal("the shell to open", quoted(rest[1]), quoted(utf8(opening.target)));
  // Without extra arguments only the target is checked; with them the whole argument vector must
  // match, in order and in number.
  if (rest.size() == 2) return;
  std::vector<std::string> arguments;
  for (const auto& argument : opening.arguments) arguments.push_back(utf8(argument));
  expect_equal("the arguments of " + quoted(rest[1]) + " to be",
               quoted_arguments(std::vector<std::string>(rest.begin() + 2, rest.end())), quoted_arguments(arguments));
}

}  // namespace

// Dispatches on the first argument; rest drops it, while expect_no and expect_message_box get the
// whole command and so index one place further on.
void check_expectation(ScriptContext& context, const ScriptCommand& command) {
  const std::string& kind = command.args[0];
  const std::vector<std::string> rest(command.args.begin() + 1, command.args.end());
  if (kind == "window") {
    if (!find_top_level(rest[0])) throw ScriptFailure("expected a window " + quoted(rest[0]));
  } else if (kind == "no") {
    expect_no(context, command);
  } else if (kind == "text") {
    expect_equal("the text of '" + rest[0] + "' to be", quoted(rest[1]),
                 quoted(utf8(window_text(find_target(context, rest[0])))));
  } else if (kind == "items") {
    expect_equal("the items of '" + rest[0] + "' to be", joined(std::vector<std::string>(rest.begin() + 1, rest.end())),
                 joined(items(find_target(context, rest[0]))));
  } else if (kind == "count") {
    // The count is compared as text, so an expected "03" does not match 3 items.
    expect_equal("the number of items of '" + rest[0] + "' to be", rest[1],
                 std::to_string(item_count(find_target(context, rest[0]))));
  } else if (kind == "selected") {
    expect_equal("the selection of '" + rest[0] + "' to be",
                 joined(std::vector<std::string>(rest.begin() + 1, rest.end())),
                 joined(selection(find_target(context, rest[0]))));
  } else if (kind == "messagebox") {
    expect_message_box(context, command);
  } else if (kind == "shell") {
    expect_shell_opened(context, rest, std::vector<bool>(command.quoted.begin() + 1, command.quoted.end()));
  } else {
    // Any other kind goes to expect_state with rest[0] as the control.
    expect_state(context, kind, rest[0]);
  }
}

}  // namespace vwin::user
