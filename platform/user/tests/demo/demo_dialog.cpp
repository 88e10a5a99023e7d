// vwin-demo-dialog: a small printer-settings dialog from the test resources, for showing and testing
// UI scripts with `vwin run`. It runs on the machine named by VWIN_MACHINE (./machine by default),
// prints the values it ends with, and exits with the dialog's result (1 OK, 2 Cancel).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base.h"
#include "libloaderapi.h"
#include "machine/machine.h"
#include "user/dialog_init.h"
#include "user_test_ids.h"
#include "winuser.h"

namespace {

// Reads at most 255 characters plus the terminator, so longer text is cut off. The zeroed buffer
// gives an empty string when nothing is copied.
std::u16string item_text(HWND dialog, int id) {
  WCHAR buffer[256]{};
  GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

// LB_GETCURSEL gives a negative index (LB_ERR) when no port is selected, which maps to an empty
// string.
std::u16string selected_port(HWND dialog) {
  const LRESULT index = SendDlgItemMessageW(dialog, IDC_PORTS, LB_GETCURSEL, 0, 0);
  if (index < 0) return u"";
  WCHAR buffer[64]{};
  SendDlgItemMessageW(dialog, IDC_PORTS, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Nothing in initialize selects a port, so until one is picked the summary ends in " / " with no
// port.
std::u16string summary(HWND dialog) {
  return item_text(dialog, IDC_NAME) + u" / " + item_text(dialog, IDC_MODEL) + u" / " + selected_port(dialog);
}

// At WM_INITDIALOG, lparam is the summary text passed by on_command. It stays valid because
// DialogBoxParamW does not return until this dialog ends.
INT_PTR CALLBACK details_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, IDC_SUMMARY, reinterpret_cast<const WCHAR*>(lparam));
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

void initialize(HWND dialog) {
  vwin::user::apply_dialog_init(dialog, nullptr, MAKEINTRESOURCEW(IDD_DEMO));
  // Selects the first model. The ports are then added in the listed order with none selected.
  SendDlgItemMessageW(dialog, IDC_MODEL, CB_SETCURSEL, 0, 0);
  for (const WCHAR* port : {u"LPT1:", u"COM1:", u"USB001", u"FILE:"})
    SendDlgItemMessageW(dialog, IDC_PORTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
  SetDlgItemTextW(dialog, IDC_NAME, u"Receipt Printer");
  SendMessageW(dialog, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP))));
}

void report(HWND dialog) {
  // default prints IsDlgButtonChecked's state: 1 for checked, 0 for unchecked.
  std::printf("name=%s model=%s port=%s default=%u\n", vwin::to_utf8(item_text(dialog, IDC_NAME)).c_str(),
              vwin::to_utf8(item_text(dialog, IDC_MODEL)).c_str(), vwin::to_utf8(selected_port(dialog)).c_str(),
              IsDlgButtonChecked(dialog, IDC_CHECK));
}

void on_command(HWND dialog, int id) {
  if (id == IDC_DETAILS) {
    const std::u16string text = summary(dialog);
    DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO_DETAILS), dialog, details_proc,
                    reinterpret_cast<LPARAM>(text.c_str()));
  } else if (id == IDOK) {
    // An empty name only warns and keeps the dialog open.
    if (item_text(dialog, IDC_NAME).empty()) {
      MessageBoxW(dialog, u"Please enter a printer name.", u"Demo Printer Settings", MB_OK | MB_ICONWARNING);
      return;
    }
    const std::u16string saved = u"Settings saved for " + item_text(dialog, IDC_NAME) + u".";
    MessageBoxW(dialog, saved.c_str(), u"Demo Printer Settings", MB_OK | MB_ICONINFORMATION);
    // Reported before EndDialog, while the controls can still be read.
    report(dialog);
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    // Cancel (and Escape, which the dialog manager sends as IDCANCEL) ends the dialog only on Yes.
    // No leaves it open.
    if (MessageBoxW(dialog, u"Discard the changes?", u"Demo Printer Settings", MB_YESNO | MB_ICONQUESTION) == IDYES)
      EndDialog(dialog, IDCANCEL);
  }
}

INT_PTR CALLBACK demo_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      initialize(dialog);
      // Returning TRUE lets the dialog manager give focus to its default first control.
      return TRUE;
    case WM_COMMAND:
      on_command(dialog, LOWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int main() {
  const char* machine = std::getenv("VWIN_MACHINE");
  vwin::ProcessOptions options;
  // An empty VWIN_MACHINE counts as unset.
  options.machine_root = machine && *machine ? machine : "machine";
  options.bitness = vwin::Bitness::b32;
  std::string error;
  // Short-circuits, so the process is attached only once the machine is open. Either failure
  // leaves its reason in error.
  if (!vwin::Machine::open_or_create(options.machine_root, error) || !vwin::attach_process(options, error)) {
    std::fprintf(stderr, "vwin-demo-dialog: %s\n", error.c_str());
    // 100 keeps setup failures apart from the dialog's own results.
    return 100;
  }
  // The value passed to EndDialog, such as 1 for OK or 2 for Cancel, becomes the exit code.
  return static_cast<int>(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0));
}
