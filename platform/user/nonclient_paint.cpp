/*
 * Paints a window's non-client area into a window DC. paint_nonclient first copies the window's
 * style, activation, icon, title and size under the user lock. It then paints, without the lock,
 * the frame lines, the caption when the style has both caption bits, a sunken client edge and the
 * scroll bars. Positions come from nonclient_layout. set_caption_active and redraw_frame do no
 * painting: they only set frame_pending, which BeginPaint turns into a WM_NCPAINT.
 */
#include "user/nonclient_paint.h"

#include "user/classic_draw.h"
#include "user/nonclient.h"
#include "user/scroll_bars.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_surface.h"

namespace vwin::user {
namespace {

// A copy of the window fields that painting needs, so drawing runs without holding the user lock;
// window holds only the size, at origin 0,0.
struct FrameFacts {
  DWORD style = 0;
  DWORD ex_style = 0;
  bool active = false;
  HICON icon = nullptr;
  std::u16string title;
  RECT window{};
};

FrameFacts frame_facts(HWND hwnd) {
  UserLock lock(user_mutex());
  FrameFacts facts;
  WindowPtr window = find_window(hwnd);
  // When hwnd names no window, the facts stay all default: style 0, no icon, empty title and empty
  // rectangle.
  if (!window) return facts;
  facts.style = window->style;
  facts.ex_style = window->ex_style;
  facts.active = window->caption_active;
  // Icon order: the window's small icon, then its big icon, then the class's small icon, then the
  // class icon; it can end null, and the caption then draws no icon.
  facts.icon = window->icon_small ? window->icon_small : window->icon_big;
  if (!facts.icon)
    facts.icon = window->window_class->icon_small ? window->window_class->icon_small : window->window_class->icon;
  facts.title = window->text;
  // Window coordinates start at 0,0, e.g. window_rect {100,50,400,250} gives {0,0,300,200}.
  facts.window = RECT{0, 0, window->window_rect.right - window->window_rect.left,
                      window->window_rect.bottom - window->window_rect.top};
  return facts;
}

void ring(HDC hdc, RECT& rect, int color_index) {
  // Draws a one-pixel outline and shrinks rect by one pixel on each side, so successive rings nest
  // inward.
  FrameRect(hdc, &rect, GetSysColorBrush(color_index));
  rect = inset(rect, 1);
}

// The frame lines, from the outside in, as frame_insets counts them.
RECT paint_frame(HDC hdc, const FrameFacts& facts) {
  RECT rect = facts.window;
  const DWORD style = facts.style, ex_style = facts.ex_style;
  // A static edge without the modal-frame bit gets a thin sunken edge, and modal, thick or dialog
  // frames get the raised edge. BF_ADJUST moves rect inside whatever was drawn, so the rings below
  // start there.
  if ((ex_style & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    DrawEdge(hdc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  else if ((ex_style & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
    DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
  if (style & WS_THICKFRAME) ring(hdc, rect, facts.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
  // WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a captioned window gets the
  // face-coloured ring here, not the frame colour.
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (ex_style & WS_EX_DLGMODALFRAME))
    ring(hdc, rect, (style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME) ? COLOR_3DFACE : COLOR_WINDOWFRAME);
  // The rectangle inside all frame lines; paint_nonclient ignores it and takes positions from
  // nonclient_layout.
  return rect;
}

void paint_gradient(HDC hdc, const RECT& rect, COLORREF from, COLORREF to) {
  // max keeps the divisor nonzero for an empty rectangle.
  const int width = std::max(1, rect_width(rect));
  for (int x = 0; x < width; ++x) {
    // x runs 0..width-1, so the last column stops one step short of `to`: width 4 from 0 to 200
    // gives 0, 50, 100, 150. (b - a) is computed as int, so fading toward a darker value works.
    auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * x / width); };
    const COLORREF color = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                               mix(GetBValue(from), GetBValue(to)));
    vline(hdc, rect.left + x, rect.top, rect.bottom, color);
  }
}

void paint_caption_text(HDC hdc, const FrameFacts& facts, RECT area) {
  // Negative height asks GDI for an 11-unit character height; the font is created and deleted on
  // each call.
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
  HGDIOBJ old_font = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(facts.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // One line, vertically centred, with & drawn literally and an ellipsis when the title is wider
  // than area.
  DrawTextW(hdc, facts.title.c_str(), static_cast<int>(facts.title.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(hdc, old_font);
  DeleteObject(font);
}

void paint_caption(HWND hwnd, HDC hdc, const FrameFacts& facts) {
  const NonClientLayout layout = nonclient_layout(hwnd);
  const RECT caption = layout.caption;
  paint_gradient(hdc, caption, GetSysColor(facts.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION),
                 GetSysColor(facts.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
  // A face-coloured line along the caption's bottom row.
  hline(hdc, caption.left, caption.right, caption.bottom, GetSysColor(COLOR_3DFACE));
  RECT text = caption;
  text.left += 3;
  // The icon is drawn only where the layout gives it a place; the text then starts 2 pixels right
  // of it, otherwise 3 pixels in from the caption's left.
  if (facts.icon && !IsRectEmpty(&layout.system_icon)) {
    DrawIcon(hdc, layout.system_icon.left, layout.system_icon.top, facts.icon);
    text.left = layout.system_icon.right + 2;
  }
  // Text ends 2 pixels before the leftmost button (minimize if present, else close), or 2 pixels
  // before the caption's end when there is no close button.
  text.right = (IsRectEmpty(&layout.minimize_button) ? layout.close_button.left : layout.minimize_button.left) - 2;
  if (IsRectEmpty(&layout.close_button)) text.right = caption.right - 2;
  paint_caption_text(hdc, facts, text);
  RECT button = layout.close_button;
  if (!IsRectEmpty(&button)) DrawFrameControl(hdc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  button = layout.maximize_button;
  // A maximized window shows the restore glyph; without WS_MAXIMIZEBOX the button is drawn greyed.
  if (!IsRectEmpty(&button))
    DrawFrameControl(hdc, &button, DFC_CAPTION,
                     ((facts.style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                         ((facts.style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
  button = layout.minimize_button;
  if (!IsRectEmpty(&button))
    DrawFrameControl(hdc, &button, DFC_CAPTION, DFCS_CAPTIONMIN | ((facts.style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
}

}  // namespace

void paint_nonclient(HWND hwnd) {
  const FrameFacts facts = frame_facts(hwnd);
  // Minimized windows get no non-client painting at all.
  if (facts.style & WS_MINIMIZE) return;
  HDC hdc = window_dc(hwnd, DcArea::window);
  if (!hdc) return;
  paint_frame(hdc, facts);
  // Both bits of WS_CAPTION (border and dialog frame) must be set.
  if ((facts.style & WS_CAPTION) == WS_CAPTION) paint_caption(hwnd, hdc, facts);
  const NonClientLayout layout = nonclient_layout(hwnd);
  // The edge rectangle takes in the scroll bars, then grows 2 pixels each way so the two-pixel
  // sunken edge lies just outside client and scroll bars.
  if (facts.ex_style & WS_EX_CLIENTEDGE) {
    RECT edge = layout.client;
    if (facts.style & WS_VSCROLL) edge.right = layout.vertical_scroll.right;
    if (facts.style & WS_HSCROLL) edge.bottom = layout.horizontal_scroll.bottom;
    edge = RECT{edge.left - 2, edge.top - 2, edge.right + 2, edge.bottom + 2};
    DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
  }
  paint_scroll_bars(hwnd, hdc, layout);
  // The DC from window_dc is released with DeleteDC.
  DeleteDC(hdc);
}

void set_caption_active(HWND hwnd, bool active) {
  {
    UserLock lock(user_mutex());
    if (WindowPtr window = find_window(hwnd)) window->caption_active = active;
  }
  // The lock is released first because redraw_frame takes it again.
  redraw_frame(hwnd);
}

void redraw_frame(HWND hwnd) {
  UserLock lock(user_mutex());
  // Only flags the window: needs_work counts frame_pending, so the window is reported for painting
  // and BeginPaint then sends WM_NCPAINT.
  if (WindowPtr window = find_window(hwnd)) window->frame_pending = true;
}

}  // namespace vwin::user
