// The actions of UI scripts, carried out through the user simulator, and the waits.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>

#include "automation/common_dialog_answers.h"
#include "automation/message_box_log.h"
#include "automation/screenshot.h"
#include "automation/simulator.h"
#include "automation/ui_script_context.h"
#include "automation/window_dump.h"
#include "base/base.h"
#include "user/user.h"

namespace vwin::user {
namespace {

// Waits measure this in machine time from vwin::clock, so in instant mode 10000 ms can pass
// without real time passing.
constexpr std::uint64_t kDefaultTimeoutMs = 10000;

// Keys are all lower case because key_code lowers the name before the lookup, so "Tab", "TAB" and
// "tab" all give VK_TAB.
const std::map<std::string, UINT> kKeys = {
    {"tab", VK_TAB},       {"enter", VK_RETURN},    {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
    {"space", VK_SPACE},   {"back", VK_BACK},       {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},
    {"insert", VK_INSERT}, {"up", VK_UP},           {"down", VK_DOWN},      {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"home", VK_HOME},     {"end", VK_END},         {"pageup", VK_PRIOR},   {"pagedown", VK_NEXT}, {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},  {"control", VK_CONTROL}, {"alt", VK_MENU},
};

// Looked up after lowering, so "Yes" and "IDYES" both give IDYES; only tryagain and continue lack
// an "id" form.
const std::map<std::string, int> kAnswers = {{"ok", IDOK},          {"cancel", IDCANCEL},     {"abort", IDABORT},
                                             {"retry", IDRETRY},    {"ignore", IDIGNORE},     {"yes", IDYES},
                                             {"no", IDNO},          {"tryagain", IDTRYAGAIN}, {"continue", IDCONTINUE},
                                             {"idok", IDOK},        {"idcancel", IDCANCEL},   {"idyes", IDYES},
                                             {"idno", IDNO},        {"idabort", IDABORT},     {"idretry", IDRETRY},
                                             {"idignore", IDIGNORE}};

// The unsigned char cast keeps std::tolower defined for bytes above 127.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Resolves a key name, trying the named keys first, then a single letter or digit, then F1 to F12;
// anything else throws ScriptFailure.
UINT key_code(const std::string& name) {
  const std::string key = lower(name);
  auto it = kKeys.find(key);
  if (it != kKeys.end()) return it->second;
  // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" gives 'A'
  // (0x41) and "7" gives '7'; a lone "f" also ends here as 'F'.
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(key[0])));
  // "f5" gives VK_F1 + 4; "f13" is out of range and falls through to the throw.
  if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
    const int number = std::atoi(key.c_str() + 1);
    if (number >= 1 && number <= 12) return static_cast<UINT>(VK_F1 + number - 1);
  }
  throw ScriptFailure("unknown key '" + name + "'");
}

// "Shift+Tab", "Ctrl+A", "Alt+Down": the modifiers are held around the last key.
void press_chord(const std::string& chord) {
  // Every name is resolved before any key goes down, so an unknown name, or the empty piece in
  // "Ctrl++", throws without leaving a modifier held.
  std::vector<UINT> keys;
  std::size_t start = 0;
  // Splits on each '+'; the piece after the last '+' is taken with npos as its length, and the
  // loop always pushes at least one key, so keys is never empty.
  for (std::size_t plus = chord.find('+');; plus = chord.find('+', start)) {
    keys.push_back(key_code(chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  // "Ctrl+Shift+A" gives Ctrl down, Shift down, a press of A, Shift up, Ctrl up: modifiers go down
  // in order and come up in reverse.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) sim::key_down(keys[i]);
  sim::press(keys.back());
  // i starts at size-1 and is decremented before use, so the released indices run from size-2 down
  // to 0 and the last key is not released twice.
  for (std::size_t i = keys.size() - 1; i-- > 0;) sim::key_up(keys[i]);
}

// Rejects empty text and text with any character other than digits and '-', then lets atoi read
// the number.
int number_argument(const std::string& text, const char* what) {
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
    throw ScriptFailure(std::string("expected a number for ") + what + ", got '" + text + "'");
  return std::atoi(text.c_str());
}

// X and Y count from the top left of hwnd's client area and are turned into screen coordinates for
// the simulator.
POINT client_point(HWND hwnd, const std::string& x, const std::string& y) {
  POINT point{number_argument(x, "x"), number_argument(y, "y")};
  ClientToScreen(hwnd, &point);
  return point;
}

// Accepts "at X Y" (X and Y in the active window), "TARGET" (the target's center) and "TARGET X Y"
// (a point in the target's client area).
POINT mouse_point(const ScriptContext& context, const ScriptCommand& command) {
  const auto& args = command.args;
  // A quoted "at" is not this keyword; it names a control.
  if (args[0] == "at" && !command.quoted[0]) {
    if (args.size() != 3) throw ScriptFailure("'" + command.verb + " at' needs X and Y");
    const HWND window = current_window(context);
    if (!window) throw ScriptFailure("there is no window to " + command.verb + " in");
    return client_point(window, args[1], args[2]);
  }
  const HWND target = find_target(context, args[0]);
  if (args.size() == 3) return client_point(target, args[1], args[2]);
  if (args.size() != 1) throw ScriptFailure("'" + command.verb + "' takes a control, or a control and X Y");
  return sim::center_of(target);
}

// Lets machine time pass: the instant clock moves to each timer due before the end, so the timers run.
LineResult wait_for_time(ScriptContext& context, std::uint64_t duration) {
  // The start is recorded only when context.waiting is false, so each later call for the same line
  // measures from that first call.
  const std::uint64_t now = vwin::clock::now_ms();
  if (!context.waiting) {
    context.waiting = true;
    context.wait_machine_start = now;
  }
  const std::uint64_t end = context.wait_machine_start + duration;
  if (now >= end) return LineResult::done;
  // In instant mode the clock jumps to the next timer due inside the wait, or to its end: with
  // start 1000, duration 500 and a timer due at 1200, it sleeps 200, and a later call sleeps the
  // last 300.
  if (vwin::clock::mode() == vwin::clock::Mode::instant) {
    const auto due = next_timer_due(this_queue());
    // A due time at or before now, or at or after the end, is ignored and the jump goes straight
    // to the end.
    vwin::clock::sleep_ms((due && *due > now && *due < end ? *due : end) - now);
  }
  // The line is run again on a later idle pass until the end is reached.
  return LineResult::waiting;
}

// Returns done as soon as the condition holds, otherwise waiting, and throws ScriptFailure once
// more than `timeout` machine milliseconds have passed since the first waiting call.
template <typename Condition>
LineResult wait_until(ScriptContext& context, const std::string& what, std::uint64_t timeout, Condition done) {
  // The condition is tested before any start is recorded, so a condition that already holds
  // finishes the line without touching context.waiting.
  if (done()) return LineResult::done;
  if (!context.waiting) {
    context.waiting = true;
    context.wait_machine_start = vwin::clock::now_ms();
  }
  // Machine time: the idle loop moves it on while the script waits (to each timer, or a step per look).
  const std::uint64_t waited = vwin::clock::now_ms() - context.wait_machine_start;
  // Only a wait strictly longer than the timeout fails, so with 10000 the tenth second itself
  // still counts as waiting.
  if (waited > timeout) throw ScriptFailure("waited " + std::to_string(timeout) + " ms for " + what);
  return LineResult::waiting;
}

// The timeout is optional at position `index`; when absent, the default applies.
std::uint64_t timeout_argument(const ScriptCommand& command, std::size_t index) {
  return command.args.size() > index ? static_cast<std::uint64_t>(number_argument(command.args[index], "the timeout"))
                                     : kDefaultTimeoutMs;
}

// Forms: "wait window T [MS]", "wait gone T [MS]", "wait enabled|disabled T [MS]", "wait
// messagebox [MS]", and "wait MS" for a plain pause.
LineResult wait(ScriptContext& context, const ScriptCommand& command) {
  const std::string& kind = command.args[0];
  if (kind == "window")
    return wait_until(context, "the window \"" + command.args.at(1) + "\"", timeout_argument(command, 2),
                      [&] { return find_top_level(command.args[1]) != nullptr; });
  if (kind == "gone")
    return wait_until(context, "the window \"" + command.args.at(1) + "\" to go", timeout_argument(command, 2),
                      [&] { return find_top_level(command.args[1]) == nullptr; });
  // The control is looked up once, and each later pass tests the enabled state of that same
  // handle.
  if (kind == "enabled" || kind == "disabled") {
    // A control that a worker thread of the program enables or disables when its work ends.
    const HWND target = find_target(context, command.args.at(1));
    const bool enabled = kind == "enabled";
    return wait_until(context, "'" + command.args[1] + "' to be " + kind, timeout_argument(command, 2),
                      [&] { return (IsWindowEnabled(target) != FALSE) == enabled; });
  }
  // Met by any box shown beyond those already consumed by "expect messagebox"; the wait leaves
  // boxes_seen unchanged, so a later expectation can still check that box.
  if (kind == "messagebox")
    return wait_until(context, "a message box", timeout_argument(command, 1),
                      [&] { return shown_message_boxes().size() > context.boxes_seen; });
  // Any other first word is taken as the pause length, so "wait 500" lets 500 ms of machine time
  // pass.
  return wait_for_time(context, static_cast<std::uint64_t>(number_argument(kind, "the time to wait")));
}

// "select T index N" picks by position; any other form passes the second argument as item text.
void select(const ScriptContext& context, const ScriptCommand& command) {
  const HWND target = find_target(context, command.args[0]);
  // Position is used only with exactly three arguments, so "select list index" looks for an item
  // whose text is "index".
  const bool by_index = command.args.size() == 3 && command.args[1] == "index";
  const bool selected = by_index ? sim::select_item(target, number_argument(command.args[2], "the index"))
                                 : sim::select_item(target, utf16(command.args[1]));
  if (!selected) throw ScriptFailure("no item '" + command.args.back() + "' in '" + command.args[0] + "'");
}

// Only "check" and "uncheck" are tested for; any other verb reaching here gives the indeterminate
// state.
void set_check(const ScriptContext& context, const ScriptCommand& command) {
  const UINT state = command.verb == "check"     ? BST_CHECKED
                     : command.verb == "uncheck" ? BST_UNCHECKED
                                                 : BST_INDETERMINATE;
  if (!sim::set_checked(find_target(context, command.args[0]), state))
    throw ScriptFailure("'" + command.args[0] + "' does not take the state " + command.verb);
}

// Clicks the middle of the active window's close box rather than sending a close message, so the
// program sees the same mouse input a person would give.
void close_window(const ScriptContext& context) {
  const HWND window = current_window(context);
  if (!window) throw ScriptFailure("there is no window to close");
  // The close box comes relative to the window's top left, so its middle is offset by the window
  // rectangle: frame left 100, top 50 and box {200,5,220,25} give a click at (310,65).
  const RECT box = nonclient_layout(window).close_button;
  if (IsRectEmpty(&box)) throw ScriptFailure("the window has no close box");
  RECT frame{};
  GetWindowRect(window, &frame);
  sim::click_at(POINT{frame.left + (box.left + box.right) / 2, frame.top + (box.top + box.bottom) / 2});
}

// Relative names are taken from the script's folder, absolute names as they are.
std::filesystem::path script_file(const ScriptContext& context, const std::string& name) {
  const std::filesystem::path path(name);
  return path.is_absolute() ? path : context.script->folder / path;
}

// "screenshot FILE" pictures the active window and "screenshot TARGET FILE"; the file is always
// the last argument.
void screenshot(const ScriptContext& context, const ScriptCommand& command) {
  const HWND window = command.args.size() == 2 ? find_target(context, command.args[0]) : current_window(context);
  if (!window) throw ScriptFailure("there is no window to take a picture of");
  std::string error;
  if (!save_screenshot(window, script_file(context, command.args.back()), error)) throw ScriptFailure(error);
}

// With no argument the tree goes to standard output; with no active window the dump is "(no
// window)".
void dump(const ScriptContext& context, const ScriptCommand& command) {
  const HWND window = current_window(context);
  const std::string tree = window ? dump_window_tree(window) : std::string("(no window)\n");
  if (command.args.empty()) {
    std::cout << tree << std::flush;
    return;
  }
  std::ofstream out(script_file(context, command.args[0]));
  out << tree;
  // Testing the stream after writing catches both a file that could not be opened and a failed
  // write.
  if (!out) throw ScriptFailure("cannot write " + command.args[0]);
}

// "answer file PATH [TYPE]", "answer folder PATH", "answer file cancel": the next common dialog's answer.
void answer_common_dialog(const ScriptContext& context, const ScriptCommand& command) {
  // Only "file" and "folder" reach here, so anything that is not "file" means the folder browser.
  const bool file = command.args[0] == "file";
  CommonDialogAnswer answer;
  // Only an unquoted "cancel" cancels, leaving the path empty; a quoted "cancel" is a path named
  // cancel.
  const bool cancel = command.args[1] == "cancel" && !command.quoted[1];
  if (!cancel) answer.path = utf16(command.args[1]);
  if (command.args.size() == 3) answer.file_type = utf16(command.args[2]);
  answer.source = context.script->file + ":" + std::to_string(command.line);
  queue_common_dialog_answer(file ? CommonDialogKind::open_file : CommonDialogKind::browse_folder, std::move(answer));
}

// An unquoted "file" or "folder" queues a common-dialog answer; any other word is a message-box
// answer looked up case-insensitively.
void answer(const ScriptContext& context, const ScriptCommand& command) {
  if ((command.args[0] == "file" || command.args[0] == "folder") && !command.quoted[0])
    return answer_common_dialog(context, command);
  auto it = kAnswers.find(lower(command.args[0]));
  if (it == kAnswers.end()) throw ScriptFailure("unknown message box answer '" + command.args[0] + "'");
  queue_message_box_answer(it->second);
}

// "menu "Item"", "menu "Sub>Item"": a choice in the open menu; "menu cancel" closes it.
void choose_in_menu(const ScriptCommand& command) {
  // "menu cancel" closes the open menu only when cancel is unquoted; a quoted "cancel" is an item
  // name.
  if (command.args[0] == "cancel" && !command.quoted[0]) {
    if (!sim::dismiss_menu()) throw ScriptFailure("there is no open menu");
    return;
  }
  if (!sim::choose_menu_item(utf16(command.args[0])))
    throw ScriptFailure("no open menu with a usable item \"" + command.args[0] + "\"");
}

// The verb picks the mouse action; "hover" is the only verb left for the final branch and only
// moves the pointer.
void mouse_action(ScriptContext& context, const ScriptCommand& command) {
  const POINT point = mouse_point(context, command);
  if (command.verb == "click")
    sim::click_at(point);
  else if (command.verb == "rightclick")
    sim::right_click_at(point);
  else if (command.verb == "dblclick")
    sim::double_click_at(point);
  else
    sim::move_to(point);
}

}  // namespace

// Only "wait" and "window" can return waiting; every other verb acts once and returns done, and a
// failure throws ScriptFailure.
LineResult run_action(ScriptContext& context, const ScriptCommand& command) {
  const std::string& verb = command.verb;
  if (verb == "wait") return wait(context, command);
  // Waits until a top-level window with this title exists and is the window the script acts on.
  if (verb == "window") {
    return wait_until(context, "the window \"" + command.args[0] + "\" to be active", kDefaultTimeoutMs, [&] {
      const HWND window = find_top_level(command.args[0]);
      return window && window == current_window(context);
    });
  }
  // For sysmenu, slide and tab the action runs inside the condition; when it succeeds the
  // condition is false, the later verb tests all fail, and the line ends as done.
  if (verb == "click" || verb == "dblclick" || verb == "hover" || verb == "rightclick")
    mouse_action(context, command);
  else if (verb == "type" && command.args.size() == 2)
    sim::type_into(find_target(context, command.args[0]), utf16(command.args[1]));
  else if (verb == "type")
    sim::type(utf16(command.args[0]));
  else if (verb == "key")
    for (const std::string& chord : command.args) press_chord(chord);
  else if (verb == "hold")
    sim::key_down(key_code(command.args[0]));
  else if (verb == "release")
    sim::key_up(key_code(command.args[0]));
  else if (verb == "select")
    select(context, command);
  else if (verb == "check" || verb == "uncheck" || verb == "indeterminate")
    set_check(context, command);
  else if (verb == "menu")
    choose_in_menu(command);
  else if (verb == "sysmenu" && !sim::choose_system_menu_item(current_window(context), utf16(command.args[0])))
    throw ScriptFailure("no system menu item \"" + command.args[0] + "\"");
  else if (verb == "slide" && !sim::drag_trackbar(find_target(context, command.args[0]), std::stoi(command.args[1])))
    throw ScriptFailure("the trackbar " + command.args[0] + " cannot show " + command.args[1]);
  else if (verb == "tab" && !sim::select_tab(current_window(context), utf16(command.args[0])))
    throw ScriptFailure("no tab \"" + command.args[0] + "\"");
  else if (verb == "close")
    close_window(context);
  else if (verb == "answer")
    answer(context, command);
  else if (verb == "screenshot")
    screenshot(context, command);
  else if (verb == "dump")
    dump(context, command);
  else if (verb == "echo")
    std::cout << command.args[0] << std::endl;
  else if (verb == "expect")
    check_expectation(context, command);
  // A verb not handled above does nothing and the line counts as done.
  return LineResult::done;
}

}  // namespace vwin::user
