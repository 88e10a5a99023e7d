// MessageBox. Without a person at the machine the box goes to automation, which records it and answers
// it (or shows it for the script that drives the thread); without automation it takes its default button.
#include <vector>

#include "base/base.h"
#include "user/automation_hooks.h"
#include "user/dialog_create.h"
#include "user/message_box_layout.h"

namespace vwin::user {
namespace {

int show(HWND owner, const MessageBoxSpec& spec, const std::function<void(HWND)>& opened) {
  const std::vector<BYTE> dialog = message_box_template(spec);
  const ProcRef proc{reinterpret_cast<WNDPROC>(message_box_proc), Charset::unicode};
  const HWND box = create_dialog(nullptr, dialog.data(), owner, proc, reinterpret_cast<LPARAM>(&spec));
  if (!box) return spec.buttons[spec.default_button];
  opened(box);
  return static_cast<int>(run_modal_dialog(box, owner));
}

}  // namespace

int message_box(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  const MessageBoxSpec spec = message_box_spec(text, caption.empty() ? u"Error" : caption, type);
  MessageBoxRequest request{spec.caption, spec.text, type, spec.buttons, spec.buttons[spec.default_button], {}};
  request.show = [owner, &spec](const std::function<void(HWND)>& opened) { return show(owner, spec, opened); };
  return answer_message_box(request);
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
