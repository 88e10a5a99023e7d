/*
 * Paints each kind of Button in the classic look into the DC given by the paint path, with the
 * button's font selected for the whole paint and restored afterwards. Push buttons, the default
 * case, and check or radio buttons with BS_PUSHLIKE share paint_push: a 3D frame, content that
 * sinks when pushed, and a focus rectangle. Plain check and radio buttons draw a 13-pixel box
 * beside their label, and group boxes draw an etched frame broken by the caption. Owner-drawn
 * buttons hand a DRAWITEMSTRUCT to the parent. Colours come through control_brush, called with
 * WM_CTLCOLORBTN or WM_CTLCOLORSTATIC before each kind draws.
 */
#include "user/button_paint.h"

#include "user/classic_draw.h"
#include "user/control.h"
#include "user/icons.h"
#include "user/messages.h"
#include "user/window_text.h"

namespace vwin::user {
namespace {

constexpr int kBoxSize = 13;

UINT horizontal_format(DWORD style, UINT fallback) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask yields left, right, centre or neither.
  // Neither uses the kind's default: centre for push buttons, left for check boxes.
  switch (style & BS_CENTER) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    case BS_CENTER:
      return DT_CENTER;
    default:
      return fallback;
  }
}

UINT text_format(DWORD style, UINT horizontal_default) {
  UINT format = horizontal_format(style, horizontal_default);
  // Multi-line text wraps and stays at the top; the vertical style bits are ignored then.
  if (style & BS_MULTILINE) return format | DT_WORDBREAK;
  // BS_VCENTER is BS_TOP and BS_BOTTOM together; neither bit, or both, centres the single line.
  switch (style & BS_VCENTER) {
    case BS_TOP:
      return format | DT_TOP | DT_SINGLELINE;
    case BS_BOTTOM:
      return format | DT_BOTTOM | DT_SINGLELINE;
    default:
      return format | DT_VCENTER | DT_SINGLELINE;
  }
}

// Centres the image in area. For example, a 16x16 icon in an area 0..75 wide and 0..23 high goes
// at (29, 3). An image whose size cannot be read is not drawn.
void paint_image(HDC hdc, const ButtonState& state, const RECT& area) {
  if (state.image_type == IMAGE_ICON) {
    int width = 0, height = 0;
    if (!icon_size(static_cast<HICON>(state.image), width, height)) return;
    draw_icon(hdc, (area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2,
              static_cast<HICON>(state.image));
    return;
  }
  BITMAP bitmap{};
  if (!GetObjectW(state.image, sizeof(bitmap), &bitmap)) return;
  HDC memory = CreateCompatibleDC(hdc);
  // The old object is put back into the memory DC before the DC is deleted.
  HGDIOBJ old = SelectObject(memory, state.image);
  BitBlt(hdc, (area.left + area.right - bitmap.bmWidth) / 2, (area.top + area.bottom - bitmap.bmHeight) / 2,
         bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void paint_push(HWND hwnd, const ButtonState& state, HDC hdc, RECT rect) {
  const DWORD style = control_style(hwnd);
  control_brush(hwnd, hdc, WM_CTLCOLORBTN);
  const bool is_default = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // A default push button gets an extra one-pixel outline, and its 3D frame is drawn one pixel
  // inside it.
  if (is_default) {
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    rect = inset(rect, 1);
  }
  DrawFrameControl(hdc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (state.pushed ? DFCS_PUSHED : 0));
  // Content sits 2 pixels inside the frame and moves one pixel down and right while pushed, so the
  // label appears to sink.
  RECT content = inset(rect, 2);
  if (state.pushed) OffsetRect(&content, 1, 1);
  // An image is drawn only when one is set and the style has BS_BITMAP or BS_ICON; otherwise the
  // label text is drawn.
  if (state.image && (style & (BS_BITMAP | BS_ICON))) {
    paint_image(hdc, state, content);
  } else {
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    draw_control_text(hdc, window_text(hwnd), content, text_format(style, DT_CENTER), control_enabled(hwnd));
  }
  if (state.focused) {
    // The focus rectangle is not moved with the pushed content.
    const RECT focus = inset(rect, 2);
    DrawFocusRect(hdc, &focus);
  }
}

void paint_check(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
  const DWORD style = control_style(hwnd);
  const UINT type = style & BS_TYPEMASK;
  FillRect(hdc, &client, control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  const bool left_text = style & BS_LEFTTEXT;
  // The box is centred vertically: a client 20 high gives top (20 - 13) / 2 = 3 and a box from 3
  // to 16. With BS_LEFTTEXT the box sits at the right edge and the text ends 4 pixels before it.
  const int box_top = client.top + (client.bottom - client.top - kBoxSize) / 2;
  RECT box{left_text ? client.right - kBoxSize : client.left, box_top, 0, box_top + kBoxSize};
  box.right = box.left + kBoxSize;
  UINT frame = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (state.check == BST_CHECKED) frame |= DFCS_CHECKED;
  // Indeterminate draws as checked, marked with DFCS_BUTTON3STATE.
  if (state.check == BST_INDETERMINATE) frame |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (state.pushed) frame |= DFCS_PUSHED;
  if (!control_enabled(hwnd)) frame |= DFCS_INACTIVE;
  DrawFrameControl(hdc, &box, DFC_BUTTON, frame);
  RECT text = client;
  if (left_text)
    text.right = box.left - 4;
  else
    text.left = box.right + 4;
  const std::u16string label = window_text(hwnd);
  // In the text colour the parent's WM_CTLCOLORSTATIC answer left in the DC.
  draw_control_text(hdc, label, text, text_format(style, DT_LEFT), control_enabled(hwnd));
  if (!state.focused || label.empty()) return;
  RECT measured = text;
  // Measures the label with DT_CALCRECT so the focus rectangle frames only the text, one pixel
  // around it and centred vertically in the text area.
  DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &measured, text_format(style, DT_LEFT) | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  RECT focus{measured.left - 1, (text.top + text.bottom - height) / 2 - 1, measured.right + 1, 0};
  focus.bottom = focus.top + height + 2;
  DrawFocusRect(hdc, &focus);
}

void paint_group(HWND hwnd, HDC hdc, const RECT& client) {
  HBRUSH brush = control_brush(hwnd, hdc, WM_CTLCOLORSTATIC);
  const std::u16string label = window_text(hwnd);
  // The height of a sample string gives the line height. The etched frame starts about halfway
  // down the caption, so its top line runs through the text.
  const SIZE size = text_size(hdc, u"Xy");
  RECT frame = client;
  frame.top += size.cy / 2 - 1;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  RECT text{client.left + 8, client.top, client.right - 8, client.top + size.cy};
  RECT measured = text;
  DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &measured, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
  // The background behind the caption extends 2 pixels past each side and is clipped to the text
  // area. Filling it erases the frame line under the caption before the text is drawn.
  RECT background{measured.left - 2, text.top, std::min(measured.right + 2, text.right), text.bottom};
  FillRect(hdc, &background, brush);
  draw_control_text(hdc, label, text, DT_SINGLELINE | DT_LEFT | DT_TOP, control_enabled(hwnd));
}

void paint_owner_drawn(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(control_id(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  // The parent draws everything; the item state is built from the pushed, focused and enabled
  // flags.
  item.itemState =
      (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) | (control_enabled(hwnd) ? 0 : ODS_DISABLED);
  item.hwndItem = hwnd;
  item.hDC = hdc;
  item.rcItem = client;
  control_brush(hwnd, hdc, WM_CTLCOLORBTN);
  send_message(control_parent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void paint_button(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(state.font));
  const DWORD style = control_style(hwnd);
  switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
      paint_group(hwnd, hdc, client);
      break;
    case BS_OWNERDRAW:
      paint_owner_drawn(hwnd, state, hdc, client);
      break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      if (style & BS_PUSHLIKE) {
        // A push-like box draws as a push button that stays down while checked. A copy is changed,
        // so the real pushed flag is untouched.
        ButtonState pushed_like = state;
        pushed_like.pushed = state.pushed || state.check;
        paint_push(hwnd, pushed_like, hdc, client);
      } else {
        paint_check(hwnd, state, hdc, client);
      }
      break;
    default:
      paint_push(hwnd, state, hdc, client);
      break;
  }
  SelectObject(hdc, old_font);
}

}  // namespace vwin::user
