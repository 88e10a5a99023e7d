/*
 * Turns MessageBox style flags into a MessageBoxSpec, writes that spec as an in-memory dialog
 * template whose controls all start at zero size and position, and runs the resulting dialog.
 * message_box_proc gets the spec's address with WM_INITDIALOG and keeps it in DWLP_USER. It then
 * fills, measures, places and centres everything, and ends the dialog with the id of the button
 * pressed. Only the address is kept, so the spec must outlive the dialog.
 */
#include "user/message_box_layout.h"

#include <algorithm>

#include "user/icons.h"

namespace vwin::user {
namespace {

constexpr int kMargin = 11;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 400;

// Any type value not listed gives a lone OK. MB_HELP appends Help last, so it never shifts the
// index that MB_DEFBUTTONn selects.
std::vector<int> buttons_of(UINT style) {
  std::vector<int> buttons;
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = {IDOK, IDCANCEL};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {IDABORT, IDRETRY, IDIGNORE};
      break;
    case MB_YESNOCANCEL:
      buttons = {IDYES, IDNO, IDCANCEL};
      break;
    case MB_YESNO:
      buttons = {IDYES, IDNO};
      break;
    case MB_RETRYCANCEL:
      buttons = {IDRETRY, IDCANCEL};
      break;
    case MB_CANCELTRYCONTINUE:
      buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
      break;
    default:
      buttons = {IDOK};
      break;
  }
  if (style & MB_HELP) buttons.push_back(IDHELP);
  return buttons;
}

// Ids that are not listed, IDHELP among them, get the Help label; ampersands mark mnemonics.
const char16_t* label_of(int id) {
  switch (id) {
    case IDOK:
      return u"OK";
    case IDCANCEL:
      return u"Cancel";
    case IDABORT:
      return u"&Abort";
    case IDRETRY:
      return u"&Retry";
    case IDIGNORE:
      return u"&Ignore";
    case IDYES:
      return u"&Yes";
    case IDNO:
      return u"&No";
    case IDTRYAGAIN:
      return u"&Try Again";
    case IDCONTINUE:
      return u"&Continue";
    default:
      return u"Help";
  }
}

// Returns the IDI_ ordinal that initialize passes to system_icon. A 0 means no icon control is
// written and the text starts at the left margin.
ULONG_PTR icon_of(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
      return 32513;
    case MB_ICONQUESTION:
      return 32514;
    case MB_ICONEXCLAMATION:
      return 32515;
    case MB_ICONASTERISK:
      return 32516;
    default:
      return 0;
  }
}

// Builds template bytes little-endian. Each item is aligned to four bytes from the template's
// first byte, followed by style, extended style, four zero words for position and size (layout
// sets them later), the id, 0xFFFF with a class ordinal, the title, and a zero creation-data word.
class TemplateWriter {
 public:
  void word(WORD value) {
    bytes_.push_back(static_cast<BYTE>(value & 0xFF));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
  }
  void dword(DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
  }
  void text(std::u16string_view value) {
    for (char16_t c : value) word(c);
    word(0);
  }
  void align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  void item(DWORD style, WORD id, WORD class_ordinal, std::u16string_view title) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; ++i) word(0);
    word(id);
    word(0xFFFF);
    word(class_ordinal);
    text(title);
    word(0);
  }
  // Moves the bytes out and leaves the writer empty.
  std::vector<BYTE> take() { return std::move(bytes_); }

 private:
  std::vector<BYTE> bytes_;
};

// Measures with the dialog's own font so the result matches what the static control draws.
// DT_CALCRECT wraps at kMaxTextWidth and only reports the size, so the width may come back
// narrower.
SIZE measure_text(HWND dialog, const std::u16string& text) {
  HDC hdc = GetDC(dialog);
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, kMaxTextWidth, 0};
  DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(hdc, old);
  ReleaseDC(dialog, hdc);
  return SIZE{rect.right, rect.bottom};
}

// Example: a 200×26 text with an icon and two buttons gives text_left 56, top_block 32,
// buttons_width 156 and width max(267, 178, 160) = 267. It also gives buttons_top 57 and height
// 91. The text sits at y 14, and the buttons start at x 55. AdjustWindowRectEx then grows this
// client size to the window size before centring.
void layout(HWND dialog, const MessageBoxSpec& spec) {
  const SIZE text = measure_text(dialog, spec.text);
  const int icon = spec.icon ? 32 : 0;
  const int text_left = kMargin + (icon ? icon + 13 : 0);
  const int top_block = std::max<int>(text.cy, icon);
  const int buttons_width = static_cast<int>(spec.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const int width = std::max({text_left + static_cast<int>(text.cx) + kMargin, buttons_width + 2 * kMargin, 160});
  const int buttons_top = kMargin + top_block + 14;
  const int height = buttons_top + kButtonHeight + kMargin;
  if (icon) SetWindowPos(GetDlgItem(dialog, kMessageBoxIconId), nullptr, kMargin, kMargin, 32, 32, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, kMessageBoxTextId), nullptr, text_left, kMargin + (top_block - text.cy) / 2, text.cx,
               text.cy, SWP_NOZORDER);
  int x = (width - buttons_width) / 2;
  for (int id : spec.buttons) {
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, buttons_top, kButtonWidth, kButtonHeight, SWP_NOZORDER);
    x += kButtonWidth + kButtonGap;
  }
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  const int frame_width = frame.right - frame.left, frame_height = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - frame_width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - frame_height) / 2, frame_width, frame_height, SWP_NOZORDER);
}

// Sets the text before layout so the measurement and the control agree. Returns focus handling to
// the caller by setting it on the default button itself.
void initialize(HWND dialog, const MessageBoxSpec& spec) {
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&spec));
  SetDlgItemTextW(dialog, kMessageBoxTextId, spec.text.c_str());
  if (spec.icon)
    SendDlgItemMessageW(dialog, kMessageBoxIconId, STM_SETICON, reinterpret_cast<WPARAM>(system_icon(spec.icon)), 0);
  if (!spec.escape_answer) EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  layout(dialog, spec);
  const int default_id = spec.buttons[spec.default_button];
  SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(default_id), 0);
  SetFocus(GetDlgItem(dialog, default_id));
}

}  // namespace

// Example: MB_YESNO|MB_DEFBUTTON2 gives wanted 1, so No is the default. MB_DEFBUTTON3 with
// MB_YESNO is out of range and falls back to the first button. A Yes/No box gets no escape answer.
MessageBoxSpec message_box_spec(std::u16string_view text, std::u16string_view caption, UINT style) {
  MessageBoxSpec spec;
  spec.caption = std::u16string(caption);
  spec.text = std::u16string(text);
  spec.style = style;
  spec.buttons = buttons_of(style);
  const std::size_t wanted = (style & MB_DEFMASK) >> 8;
  spec.default_button = wanted < spec.buttons.size() ? wanted : 0;
  spec.icon = icon_of(style);
  if (std::find(spec.buttons.begin(), spec.buttons.end(), IDCANCEL) != spec.buttons.end())
    spec.escape_answer = IDCANCEL;
  else if (spec.buttons.size() == 1 + ((style & MB_HELP) ? 1u : 0u) && spec.buttons.front() == IDOK)
    spec.escape_answer = IDOK;
  return spec;
}

std::vector<BYTE> message_box_template(const MessageBoxSpec& spec) {
  TemplateWriter out;
  // Header: style, extended style, control count (buttons, text, optional icon), four zero
  // position and size words, zero menu and class words, caption, then the point size and face name
  // that DS_SETFONT requires.
  out.dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOIDLEMSG);
  out.dword(0);
  out.word(static_cast<WORD>(spec.buttons.size() + (spec.icon ? 2 : 1)));
  for (int i = 0; i < 4; ++i) out.word(0);
  out.word(0);
  out.word(0);
  out.text(spec.caption);
  out.word(8);
  out.text(u"MS Shell Dlg");
  // 0x82 is the dialog template ordinal of the static class and 0x80 that of the button class.
  if (spec.icon) out.item(SS_ICON, kMessageBoxIconId, 0x82, u"");
  out.item(SS_NOPREFIX | SS_LEFT, kMessageBoxTextId, 0x82, u"");
  for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
    const DWORD style =
        (i == spec.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    out.item(style, static_cast<WORD>(spec.buttons[i]), 0x80, label_of(spec.buttons[i]));
  }
  return out.take();
}

INT_PTR CALLBACK message_box_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    initialize(dialog, *reinterpret_cast<const MessageBoxSpec*>(lparam));
    return FALSE;
  }
  // Only WM_COMMAND with notification BN_CLICKED (zero) goes further.
  if (message != WM_COMMAND || HIWORD(wparam) > BN_CLICKED) return FALSE;
  const auto* spec = reinterpret_cast<const MessageBoxSpec*>(GetWindowLongPtrW(dialog, DWLP_USER));
  int id = LOWORD(wparam);
  // Escape and the close box arrive as IDCANCEL. With no escape answer and no Cancel button, that
  // IDCANCEL is dropped below. Help also keeps the dialog open.
  if (id == IDCANCEL && spec->escape_answer) id = spec->escape_answer;
  if (std::find(spec->buttons.begin(), spec->buttons.end(), id) == spec->buttons.end() || id == IDHELP) return TRUE;
  EndDialog(dialog, id);
  return TRUE;
}

}  // namespace vwin::user
