// Creating a dialog from its template: the template font and base units, the dialog window sized from
// dialog units, WM_SETFONT, the controls with their fonts, the default button, WM_INITDIALOG and the
// first focus, and showing it.
#include "user/dialog_create.h"

#include "errhandlingapi.h"
#include "user/dialog.h"
#include "user/dialog_template.h"
#include "user/dialog_units.h"
#include "user/messages.h"
#include "user/metrics.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_life.h"
#include "winerror.h"

namespace vwin::user {
namespace {

// The style and extended style for the dialog window itself, derived from the template's styles.
struct Frame {
  DWORD style = 0;
  DWORD ex_style = 0;
};

Frame dialog_frame(const DialogTemplate& dialog) {
  // WS_VISIBLE is removed so the dialog stays hidden while its controls are created and
  // WM_INITDIALOG runs; it is shown afterwards by create_dialog or by the modal loop.
  Frame frame{dialog.style & ~static_cast<DWORD>(WS_VISIBLE), dialog.ex_style};
  if (dialog.style & DS_MODALFRAME) frame.ex_style |= WS_EX_DLGMODALFRAME;
  if (dialog.style & DS_CONTEXTHELP) frame.ex_style |= WS_EX_CONTEXTHELP;
  // A DS_CONTROL dialog loses its caption and system menu and gains WS_EX_CONTROLPARENT, so
  // keyboard navigation in an enclosing dialog walks into its controls.
  if (dialog.style & DS_CONTROL) {
    frame.style &= ~(WS_CAPTION | WS_SYSMENU);
    frame.ex_style |= WS_EX_CONTROLPARENT;
  }
  return frame;
}

// The window rectangle: the client area from dialog units, framed, placed relative to the owner's client
// area (or the parent's for child dialogs), centred with DS_CENTER, and kept on the screen.
RECT dialog_rect(const DialogTemplate& dialog, const Frame& frame, const BaseUnits& units, HWND owner) {
  // Gives the client rectangle in pixels; AdjustWindowRectEx then grows it to the full window size
  // for these styles.
  RECT rect = dialog_units_to_pixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
  AdjustWindowRectEx(&rect, frame.style, FALSE, frame.ex_style);
  // Child dialogs keep coordinates relative to their parent, with no offset, centring or screen
  // clamp.
  if (frame.style & WS_CHILD) return rect;
  // With DS_ABSALIGN the template coordinates are taken as screen coordinates; otherwise they are
  // offset by the owner's client origin.
  if (owner && !(dialog.style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    OffsetRect(&rect, origin.x, origin.y);
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // DS_CENTERMOUSE is handled the same way as DS_CENTER, centred on the screen.
  if (dialog.style & (DS_CENTER | DS_CENTERMOUSE)) {
    rect.left = (screen_width() - width) / 2;
    rect.top = (screen_height() - height) / 2;
  }
  // Keeps the window on screen. On a 1024-pixel-wide screen with a width of 300, a left of 900
  // becomes min(900, 724) = 724, and a left of -20 becomes 0. A window wider than the screen ends
  // up at 0.
  rect.left = std::max(0, std::min<LONG>(rect.left, screen_width() - width));
  rect.top = std::max(0, std::min<LONG>(rect.top, screen_height() - height));
  return RECT{rect.left, rect.top, rect.left + width, rect.top + height};
}

std::u16string item_class(const DialogItemTemplate& item) {
  if (item.class_name.ordinal) {
    const char16_t* name = predefined_class_name(item.class_name.ordinal);
    // Ordinals with no predefined class name fall back to Static.
    return name ? name : u"Static";
  }
  return item.class_name.name;
}

std::u16string item_title(const DialogItemTemplate& item) {
  // An ordinal title is kept in its two-character form: 0xFFFF followed by the ordinal.
  if (item.title.ordinal) return std::u16string{u'\xFFFF', static_cast<char16_t>(item.title.ordinal)};
  return item.title.name;
}

// Creates the controls; false when one fails and the template does not allow that.
bool create_controls(HWND dlg, const DialogTemplate& dialog, const BaseUnits& units, HINSTANCE instance, HFONT font) {
  HWND default_button = nullptr;
  for (const DialogItemTemplate& item : dialog.items) {
    const RECT rect = dialog_units_to_pixels(units, item.x, item.y, item.cx, item.cy);
    const std::u16string class_name = item_class(item);
    const std::u16string title = item_title(item);
    // Every control gets WS_CHILD and WS_EX_NOPARENTNOTIFY. The item id is passed in the menu
    // slot, which is where a child window takes its id.
    CreateParams params{item.ex_style | static_cast<DWORD>(WS_EX_NOPARENTNOTIFY),
                        class_name.c_str(),
                        title.c_str(),
                        item.style | static_cast<DWORD>(WS_CHILD),
                        rect.left,
                        rect.top,
                        rect.right - rect.left,
                        rect.bottom - rect.top,
                        dlg,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                        instance,
                        const_cast<BYTE*>(item.creation_data)};
    const HWND control = create_window(params, Charset::unicode);
    if (!control) {
      // With DS_NOFAILCREATE a control that fails is skipped and the rest are still created.
      // Without it, the false return makes create_dialog destroy the dialog.
      if (dialog.style & DS_NOFAILCREATE) continue;
      return false;
    }
    // Sent with no redraw, because the dialog is still hidden at this point.
    if (font) send_message(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Only the last control that answers DLGC_DEFPUSHBUTTON keeps the default look: each earlier
    // one is reset to BS_PUSHBUTTON, and default_id ends up holding the last one's id.
    if (send_message(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      if (default_button) send_message(default_button, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
      default_button = control;
      dialog_info(dlg)->default_id = static_cast<UINT>(item.id);
    }
  }
  return true;
}

// A nonzero WM_INITDIALOG result hands focus to the dialog manager: the first tab stop gets it,
// with an edit's text selected. If there is no tab stop, a top-level dialog takes the focus
// itself. A zero result means the procedure placed the focus, so nothing changes.
void set_first_focus(HWND dlg, bool child, LRESULT init_result) {
  const HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // IsWindow guards against a dialog procedure that destroyed the dialog.
  if (init_result && IsWindow(dlg) && first) {
    if (send_message(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) send_message(first, EM_SETSEL, 0, -1);
    SetFocus(first);
  } else if (init_result && !child) {
    SetFocus(dlg);
  }
}

}  // namespace

HWND create_dialog(HINSTANCE instance, const void* template_data, HWND owner, const ProcRef& dialog_proc,
                   LPARAM param) {
  const auto dialog = parse_dialog_template(template_data);
  // An unparsable template is the only failure here that sets a last error.
  if (!dialog) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (owner && !get_window(owner)) return nullptr;
  // The font may be null; in that case neither the dialog nor its controls receive WM_SETFONT.
  HFONT font = create_template_font(*dialog);
  const BaseUnits units = base_units_of(font);
  const Frame frame = dialog_frame(*dialog);
  const RECT rect = dialog_rect(*dialog, frame, units, owner);
  std::u16string class_name = dialog->class_name.empty() ? std::u16string() : dialog->class_name.name;
  // class_name must outlive create_window because only its character pointer goes into params.
  const void* window_class = class_name.empty() ? static_cast<const void*>(WC_DIALOG) : class_name.c_str();
  // param is passed both as the creation parameter and, later, as the lParam of WM_INITDIALOG.
  CreateParams params{frame.ex_style,
                      window_class,
                      dialog->title.c_str(),
                      frame.style,
                      rect.left,
                      rect.top,
                      rect.right - rect.left,
                      rect.bottom - rect.top,
                      owner,
                      nullptr,
                      instance,
                      reinterpret_cast<LPVOID>(param)};
  const HWND dlg = create_window(params, Charset::unicode);
  // The font is deleted only on this path; once the window exists, owns_font hands it to the
  // dialog info.
  if (!dlg) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  {
    // dialog_info takes the user lock itself, so it is called before this lock is taken.
    DialogInfo* info = dialog_info(dlg);
    UserLock lock(user_mutex());
    info->dialog_proc = dialog_proc;
    info->font = font;
    info->owns_font = font != nullptr;
    info->base_x = units.x;
    info->base_y = units.y;
    // Cleared before the controls are built; create_controls sets it when it finds a default push
    // button.
    info->default_id = 0;
  }
  // For an ANSI dialog procedure, a window still using DefDlgProcW is switched to DefDlgProcA. A
  // window class with its own procedure is left untouched.
  if (!is_unicode(dialog_proc.charset)) {
    UserLock lock(user_mutex());
    if (WindowPtr window = find_window(dlg); window && window->proc == DefDlgProcW) {
      window->proc = DefDlgProcA;
      window->proc_unicode = false;
    }
  }
  // The dialog receives its font before any control exists; each control then receives the same
  // font as it is created.
  if (font) send_message(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!create_controls(dlg, *dialog, units, instance, font)) {
    DestroyWindow(dlg);
    return nullptr;
  }
  const HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // wParam is the first tab stop, which the procedure's answer decides whether to focus.
  const LRESULT init = send_message(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The dialog procedure may destroy the dialog while handling WM_INITDIALOG; the caller then gets
  // nullptr.
  if (!IsWindow(dlg)) return nullptr;
  set_first_focus(dlg, frame.style & WS_CHILD, init);
  // Honours the template's WS_VISIBLE now; otherwise a modal dialog is shown by the loop when the
  // queue first empties, and a modeless one stays hidden.
  if ((dialog->style & WS_VISIBLE) && IsWindow(dlg) && !(GetWindowLongW(dlg, GWL_STYLE) & WS_VISIBLE))
    ShowWindow(dlg, SW_SHOWNORMAL);
  return IsWindow(dlg) ? dlg : nullptr;
}

}  // namespace vwin::user
