// MessageBox. Without a person at the machine the box is recorded and logged, then answered by the
// answer a UI script queued for it, or shown for the script that drives the thread to look at and
// answer, or else answered with its default button.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/base.h"
#include "user/dialog_create.h"
#include "user/message_box_layout.h"
#include "user/message_box_log.h"
#include "user/run_log.h"

namespace vwin::user {
namespace {

std::string style_text(UINT style) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", style);
  return buffer;
}

const char* answer_name(int answer) {
  static const char* const kNames[] = {"0",     "IDOK", "IDCANCEL", "IDABORT", "IDRETRY",    "IDIGNORE",
                                       "IDYES", "IDNO", "IDCLOSE",  "IDHELP",  "IDTRYAGAIN", "IDCONTINUE"};
  return answer >= 0 && answer <= 11 ? kNames[answer] : "?";
}

int show(HWND owner, const MessageBoxSpec& spec) {
  const std::vector<BYTE> dialog = message_box_template(spec);
  const ProcRef proc{reinterpret_cast<WNDPROC>(message_box_proc), Charset::unicode};
  const HWND box = create_dialog(nullptr, dialog.data(), owner, proc, reinterpret_cast<LPARAM>(&spec));
  if (!box) return spec.buttons[spec.default_button];
  message_box_opened(box, spec.buttons[spec.default_button]);
  const auto answer = static_cast<int>(run_modal_dialog(box, owner));
  message_box_closed(box);
  return answer;
}

}  // namespace

int message_box(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  const MessageBoxSpec spec = message_box_spec(text, caption.empty() ? u"Error" : caption, type);
  const std::size_t index = record_message_box(ShownMessageBox{spec.caption, spec.text, type, 0});
  log_event("messagebox: caption=\"" + to_utf8(spec.caption) + "\" text=\"" + to_utf8(spec.text) +
            "\" style=" + style_text(type));
  int answer = spec.buttons[spec.default_button];
  if (auto queued = take_message_box_answer()) {
    if (std::find(spec.buttons.begin(), spec.buttons.end(), *queued) != spec.buttons.end()) answer = *queued;
  } else if (script_drives_thread()) {
    answer = show(owner, spec);
  }
  record_message_box_answer(index, answer);
  log_event(std::string("messagebox answered: ") + answer_name(answer));
  return answer;
}

}  // namespace vwin::user

extern "C" {

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return vwin::user::message_box(hWnd, vwin::wview(lpText), lpCaption ? vwin::wview(lpCaption) : u"Error", uType);
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  const std::u16string text = vwin::ansi_to_wide(lpText ? lpText : "");
  const std::u16string caption = lpCaption ? vwin::ansi_to_wide(lpCaption) : u"Error";
  return vwin::user::message_box(hWnd, text, caption, uType);
}

int WINAPI MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD) {
  return MessageBoxW(hWnd, lpText, lpCaption, uType);
}

int WINAPI MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD) {
  return MessageBoxA(hWnd, lpText, lpCaption, uType);
}

}  // extern "C"
