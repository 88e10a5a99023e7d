// The Static class: text (left, centred, right, simple), icons and bitmaps (from the dialog resource or
// STM_SETIMAGE), filled and framed rectangles, etched lines and frames, and owner-drawn statics.
// Without SS_NOTIFY a static lets mouse clicks through to what lies under it.
#include "user/classic_draw.h"
#include "user/control.h"
#include "user/def_window_proc.h"
#include "user/icons.h"
#include "user/messages.h"
#include "user/module_instance.h"
#include "user/system_classes.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

// Per-window state reached through control_of. The font is whatever WM_SETFONT last stored, and
// null lets font_or_system pick the system font. The image is the current icon or bitmap, and
// image_type tells painting and STM_GETIMAGE how to treat it. Nothing in this file deletes the
// image: set_image hands the previous handle back to its caller.
struct StaticState : ControlState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

// Only the bits under SS_TYPEMASK are kept, because the kinds are values within one field and not
// separate flags, so SS_ICON | SS_NOTIFY still gives SS_ICON.
UINT kind_of(HWND hwnd) {
  return control_style(hwnd) & SS_TYPEMASK;
}

// With SS_CENTERIMAGE or SS_REALSIZECONTROL, set_image leaves the window's size alone; otherwise
// the control is resized to fit its image.
bool keeps_size(DWORD style) {
  return style & (SS_CENTERIMAGE | SS_REALSIZECONTROL);
}

// Returns {0, 0} when the icon's size is unknown, or when the bitmap handle is null or GetObjectW
// fails. set_image then does not resize, and paint_image blits nothing of width zero.
SIZE image_size(HANDLE image, UINT type) {
  SIZE size{};
  if (type == IMAGE_ICON) {
    int width = 0, height = 0;
    if (icon_size(static_cast<HICON>(image), width, height)) size = SIZE{width, height};
    return size;
  }
  BITMAP bitmap{};
  if (image && GetObjectW(image, sizeof(bitmap), &bitmap)) size = SIZE{bitmap.bmWidth, bitmap.bmHeight};
  return size;
}

// Stores the new image and type, fits the window to it, and returns the previous handle, which
// STM_SETIMAGE passes back. For example, setting an 8 x 8 bitmap and then a 4 x 4 one returns the
// first handle on the second call and leaves a client area 4 wide.
HANDLE set_image(HWND hwnd, StaticState& state, UINT type, HANDLE image) {
  HANDLE old = state.image;
  state.image = image;
  state.image_type = type;
  const SIZE size = image_size(image, type);
  // The cx > 0 guard keeps a zero-sized or unreadable image from shrinking the control to nothing.
  // A null image keeps the current size.
  if (image && !keeps_size(control_style(hwnd)) && size.cx > 0)
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The window is invalidated even for a null image, so the old picture is painted over.
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

// An icon or bitmap static named by its dialog item: an ordinal or a resource name of the module.
void load_named_image(HWND hwnd, StaticState& state, const CREATESTRUCTW* cs) {
  // Without a name nothing is loaded and the control stays blank, apart from its background.
  if (!cs || !cs->lpszName || !cs->lpszName[0]) return;
  // A first character of 0xFFFF marks the ordinal form of a dialog item's text; the ordinal is in
  // the next WCHAR.
  const WCHAR* name = cs->lpszName[0] == 0xFFFF ? MAKEINTRESOURCEW(cs->lpszName[1]) : cs->lpszName;
  const HINSTANCE instance = cs->hInstance ? cs->hInstance : program_instance();
  // A failed load leaves the state untouched, so there is no image and no resize.
  if (kind_of(hwnd) == SS_ICON) {
    if (HICON icon = LoadIconW(instance, name)) set_image(hwnd, state, IMAGE_ICON, icon);
  } else if (HBITMAP bitmap = LoadBitmapW(instance, name)) {
    set_image(hwnd, state, IMAGE_BITMAP, bitmap);
  }
}

// Maps the static's kind to DrawTextW flags. Left, centred and right text wraps at words;
// SS_SIMPLE is one unclipped line; SS_LEFTNOWORDWRAP is left-aligned without DT_WORDBREAK. The
// default branch covers SS_LEFT and any other kind that paint_static sends to paint_text.
UINT text_format(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      format |= DT_LEFT | DT_SINGLELINE | DT_NOCLIP;
      break;
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // Vertical centring in DrawTextW needs DT_SINGLELINE, so SS_CENTERIMAGE on a text static also
  // stops its lines from wrapping.
  if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
  // The ellipsis styles are values within SS_ELLIPSISMASK, so each is tested for equality rather
  // than as a bit.
  if ((style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  if ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS;
  if ((style & SS_ELLIPSISMASK) == SS_WORDELLIPSIS) format |= DT_WORD_ELLIPSIS;
  return format;
}

// The background is filled with the brush control_brush yields for WM_CTLCOLORSTATIC, and the text
// is drawn in transparent mode so it does not paint a second background over that fill. A disabled
// control switches to grey text after the brush is chosen. The mode and font are put back
// afterwards because the DC may be the parent's (the class registers with CS_PARENTDC).
void paint_text(HWND hwnd, const StaticState& state, HDC hdc, const RECT& client) {
  FillRect(hdc, &client, control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(state.font));
  const std::u16string text = window_text(hwnd);
  RECT area = client;
  const int mode = SetBkMode(hdc, TRANSPARENT);
  if (!control_enabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, text_format(control_style(hwnd)));
  SetBkMode(hdc, mode);
  SelectObject(hdc, old_font);
}

void paint_image(HWND hwnd, const StaticState& state, HDC hdc, const RECT& client) {
  FillRect(hdc, &client, control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
  if (!state.image) return;
  // The image is drawn at the top-left, or centred with SS_CENTERIMAGE. For example, a 32 x 32
  // icon in a 100 x 50 client area is drawn at ((100-32)/2, (50-32)/2) = (34, 9); an image larger
  // than the client gets negative offsets and is cropped on both sides.
  const SIZE size = image_size(state.image, state.image_type);
  const bool centred = control_style(hwnd) & SS_CENTERIMAGE;
  const int x = centred ? (client.right - size.cx) / 2 : 0;
  const int y = centred ? (client.bottom - size.cy) / 2 : 0;
  if (state.image_type == IMAGE_ICON) {
    draw_icon(hdc, x, y, static_cast<HICON>(state.image));
    return;
  }
  HDC memory = CreateCompatibleDC(hdc);
  // The bitmap is selected out again before DeleteDC, so it is not left selected into a deleted
  // DC.
  HGDIOBJ old = SelectObject(memory, state.image);
  BitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// The parent draws the control through WM_DRAWITEM. The struct lives on this stack frame and is
// valid only during the send. itemID stays zero, and itemState carries only ODS_DISABLED. The
// brush that control_brush returns is not used here.
void paint_owner_drawn(HWND hwnd, HDC hdc, const RECT& client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(control_id(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = control_enabled(hwnd) ? 0 : ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = hdc;
  item.rcItem = client;
  control_brush(hwnd, hdc, WM_CTLCOLORSTATIC);
  send_message(control_parent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paint_static(HWND hwnd, const StaticState& state, HDC hdc, RECT client) {
  // The rectangle kinds fill the whole client area with a 3D system colour, the frame kinds
  // outline it one pixel wide, and the etched kinds draw an etched edge on the top, on the left or
  // all around. SS_USERITEM and SS_ENHMETAFILE get only the background. Every kind not listed is
  // painted as text.
  switch (kind_of(hwnd)) {
    case SS_ICON:
    case SS_BITMAP:
      return paint_image(hwnd, state, hdc, client);
    case SS_BLACKRECT:
      return fill_sys(hdc, client, COLOR_3DDKSHADOW);
    case SS_GRAYRECT:
      return fill_sys(hdc, client, COLOR_3DSHADOW);
    case SS_WHITERECT:
      return fill_sys(hdc, client, COLOR_3DHILIGHT);
    case SS_BLACKFRAME:
      FrameRect(hdc, &client, GetSysColorBrush(COLOR_3DDKSHADOW));
      return;
    case SS_GRAYFRAME:
      FrameRect(hdc, &client, GetSysColorBrush(COLOR_3DSHADOW));
      return;
    case SS_WHITEFRAME:
      FrameRect(hdc, &client, GetSysColorBrush(COLOR_3DHILIGHT));
      return;
    case SS_ETCHEDHORZ:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_LEFT);
      return;
    case SS_ETCHEDFRAME:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT);
      return;
    case SS_OWNERDRAW:
      return paint_owner_drawn(hwnd, hdc, client);
    case SS_USERITEM:
    case SS_ENHMETAFILE:
      FillRect(hdc, &client, control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
      return;
    default:
      return paint_text(hwnd, state, hdc, client);
  }
}

// A sunken static takes the static edge before its frame is first measured.
LRESULT on_nc_create(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The extended style is added before the default procedure runs, so the frame is measured with
  // the edge. A 120 x 20 sunken static gets a client area of 118 x 18.
  if (control_style(hwnd) & SS_SUNKEN)
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
  return default_window_proc(hwnd, message, wparam, lparam);
}

LRESULT on_create(HWND hwnd, StaticState& state, const CREATESTRUCTW* cs) {
  const UINT kind = kind_of(hwnd);
  // Returns 0 whether or not the image loaded, so creation goes on with an empty icon or bitmap
  // static.
  if (kind == SS_ICON || kind == SS_BITMAP) load_named_image(hwnd, state, cs);
  return 0;
}

LRESULT on_image_message(HWND hwnd, StaticState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(
          set_image(hwnd, state, static_cast<UINT>(wparam), reinterpret_cast<HANDLE>(lparam)));
    case STM_GETIMAGE:
      // A handle is returned only when the requested type matches the stored one; asking for
      // IMAGE_BITMAP while an icon is stored gives 0.
      return state.image_type == wparam ? reinterpret_cast<LRESULT>(state.image) : 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(set_image(hwnd, state, IMAGE_ICON, reinterpret_cast<HANDLE>(wparam)));
    default:
      // Reached only for STM_GETICON, which gives the image only when it is an icon.
      return state.image_type == IMAGE_ICON ? reinterpret_cast<LRESULT>(state.image) : 0;
  }
}

LRESULT on_click(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // STN_CLICKED or STN_DBLCLK goes to the parent only with SS_NOTIFY. The default procedure still
  // runs afterwards.
  if (control_style(hwnd) & SS_NOTIFY) notify_parent(hwnd, message == WM_LBUTTONDBLCLK ? STN_DBLCLK : STN_CLICKED);
  return default_window_proc(hwnd, message, wparam, lparam);
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto control = control_of<StaticState>(hwnd);
  // A window with no StaticState attached gets the default behaviour for every message.
  if (!control) return default_window_proc(hwnd, message, wparam, lparam);
  StaticState& state = *control;
  switch (message) {
    case WM_NCCREATE:
      return on_nc_create(hwnd, message, wparam, lparam);
    case WM_CREATE:
      return on_create(hwnd, state, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    case WM_NCHITTEST:
      // HTTRANSPARENT makes hit testing pass to the window underneath, so a click on a plain label
      // reaches the parent as its own WM_LBUTTONDOWN.
      if (!(control_style(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      return default_window_proc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      // Erasing is reported as done without drawing anything; the kinds that fill their background
      // do so in WM_PAINT.
      return 1;
    case WM_PAINT:
      paint_control(hwnd, [&](HDC hdc, const RECT& client) { paint_static(hwnd, state, hdc, client); });
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return on_click(hwnd, message, wparam, lparam);
    case WM_ENABLE:
      // The control is repainted so that text switches to or from the grey disabled colour.
      if (control_style(hwnd) & SS_NOTIFY) notify_parent(hwnd, wparam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint this invalidation causes reads
      // the new text.
      const LRESULT result = default_window_proc(hwnd, message, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      // A nonzero lparam asks for a redraw; otherwise the new font shows only at the next paint.
      if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case STM_SETIMAGE:
    case STM_GETIMAGE:
    case STM_SETICON:
    case STM_GETICON:
      return on_image_message(hwnd, state, message, wparam, lparam);
    default:
      return default_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace vwin::user
