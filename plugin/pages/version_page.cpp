// The Version page. The maker's web address in 1115 is a link: a strip at the top of the label, as wide as
// the address, shows the hand cursor and an underline while the mouse is over it, and a click opens the
// address in the browser. Only a web address (http:// or https://) is handed to the shell, since the text
// comes from a language file.
#include "pages/version_page.h"

#include <iterator>
#include <memory>
#include <string_view>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/dialog_support.h"
#include "prsht.h"
#include "shellapi.h"
#include "text/text_lookup.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// Indexes into kVersionKeys, in the same order; kCount is the number of keys, which the
// static_assert below checks.
enum VersionText : std::size_t { kVersionForm, kVer1, kVer2, kVer3, kVer4, kVer5, kVer6, kVer7, kVer9, kCount };

// The page title is held to 20 characters and every label to 256.
constexpr DWORD kTitleCapacity = 20;
constexpr DWORD kLabelCapacity = 256;

// Each entry gives the key in section "VERSION", the text used when the language file has none,
// and its capacity; the order must follow VersionText.
constexpr TextKey kVersionKeys[] = {
    {u"RC_VERSIONFORM", u"Version", kTitleCapacity},
    {u"RC_STATIC_VER1", u"Thermal Receipt Printer Driver", kLabelCapacity},
    {u"RC_STATIC_VER2", u"Copyright (C) 2026 Veltran Corporation.", kLabelCapacity},
    {u"RC_STATIC_VER3", u"All Rights Reserved.", kLabelCapacity},
    {u"RC_STATIC_VER4", u"Product information:", kLabelCapacity},
    {u"RC_STATIC_VER5", u"Product: Thermal Receipt Printer\nInstall version: v1.01\nUI version: v1.12", kLabelCapacity},
    {u"RC_STATIC_VER6", u"Additional information:", kLabelCapacity},
    {u"RC_STATIC_VER7", u"http://www.veltran.example/", kLabelCapacity},
    {u"RC_STATIC_VER9",
     u"This program is protected by copyright law. Unauthorized reproduction or distribution of this program, or any "
     u"portion of it, may result in severe civil and criminal penalties.",
     kLabelCapacity},
};
static_assert(std::size(kVersionKeys) == kCount);

// Pairs each label control with its text index; the title is not here because the sheet takes it
// from VersionPageTitle.
constexpr ControlText kVersionControls[] = {
    {IDC_STATIC_VER1, kVer1}, {IDC_STATIC_VER2, kVer2}, {IDC_STATIC_VER3, kVer3}, {IDC_STATIC_VER4, kVer4},
    {IDC_STATIC_VER5, kVer5}, {IDC_STATIC_VER6, kVer6}, {IDC_STATIC_VER7, kVer7}, {IDC_STATIC_VER9, kVer9},
};

// The link's two fonts, made when the page opens and deleted when it closes.
class LinkFonts {
 public:
  // The two fonts differ only in their underline flag; which one the address label shows is chosen
  // through get().
  LinkFonts() : plain_(Make(FALSE)), underlined_(Make(TRUE)) {}
  // Runs when ClosePage deletes the page state, so both font handles live exactly as long as the
  // open page.
  ~LinkFonts() {
    DeleteObject(plain_);
    DeleteObject(underlined_);
  }
  // Copying is disabled so that two objects never delete the same font handles.
  LinkFonts(const LinkFonts&) = delete;
  LinkFonts& operator=(const LinkFonts&) = delete;
  HFONT get(bool underlined) const { return underlined ? underlined_ : plain_; }

 private:
  static HFONT Make(BOOL underline) {
    return CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"MS Shell Dlg");
  }
  HFONT plain_;
  HFONT underlined_;
};

// State of one open Version page; sheet tells ClosePage which slot of openPages to clear, and
// linkHot records which of the two fonts the address label has.
struct VersionPage {
  explicit VersionPage(SheetKind kind) : sheet(kind) {}
  SheetKind sheet;
  bool linkHot = false;
  LinkFonts fonts;
};

// The link area in page client coordinates.
RECT LinkArea(HWND page) {
  RECT label{};
  GetWindowRect(GetDlgItem(page, IDC_STATIC_VER7), &label);
  // Converts the label's two corners from screen coordinates to the page's client coordinates, the
  // coordinates that mouse messages carry.
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&label), 2);
  // The strip's width follows the length, in UTF-16 units, of the address currently loaded, so a
  // longer address from a language file widens it.
  const auto characters = static_cast<LONG>(std::u16string_view(VersionTexts()[kVer7]).size());
  RECT area{};
  area.left = label.left;
  // With integer arithmetic a 26-unit address gives a strip 26 * 112 / 20 = 145 pixels wide.
  area.right = area.left + characters * 112 / 20;
  // For a label spanning 100..160 the strip spans 118..145: its top is 42 above the label's bottom
  // and its height is the label's height minus 33.
  area.top = label.bottom - 42;
  area.bottom = area.top + (label.bottom - label.top) - 33;
  return area;
}

// position is the lParam of a mouse message; GET_X_LPARAM and GET_Y_LPARAM keep the sign, so
// points left of or above the page test correctly.
bool InLinkArea(HWND page, LPARAM position) {
  const RECT area = LinkArea(page);
  const POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  return PtInRect(&area, point) != FALSE;
}

void SetCursorShape(LPCWSTR cursor) {
  SetCursor(LoadCursorW(nullptr, cursor));
}

void SetLinkHot(HWND page, VersionPage& state, bool hot) {
  state.linkHot = hot;
  // WM_SETFONT with TRUE makes the label redraw at once in the plain or underlined font.
  SendDlgItemMessageW(page, IDC_STATIC_VER7, WM_SETFONT, reinterpret_cast<WPARAM>(state.fonts.get(hot)), TRUE);
}

// Inside the strip the hand cursor is set on every message, but the font changes only on entering;
// outside, the arrow and the plain font are restored only when the link was hot.
void TrackLinkHover(HWND page, VersionPage& state, LPARAM position) {
  if (InLinkArea(page, position)) {
    SetCursorShape(IDC_HAND);
    if (!state.linkHot) SetLinkHot(page, state, true);
  } else if (state.linkHot) {
    SetCursorShape(IDC_ARROW);
    SetLinkHot(page, state, false);
  }
}

// The address is handed to the shell only as a web address: http:// or https:// and no blanks or
// control characters.
bool IsWebAddress(std::u16string_view address) {
  auto startsWith = [&](std::u16string_view prefix) {
    if (address.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      const char16_t c = address[i];
      if ((c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c) != prefix[i]) return false;
    }
    return true;
  };
  if (!startsWith(u"http://") && !startsWith(u"https://")) return false;
  // Every unit at or below the space character, or DEL, rejects the address.
  for (char16_t c : address)
    if (c <= u' ' || c == 0x7F) return false;
  return true;
}

// Runs on button-up; outside the strip it only restores the arrow, and inside it keeps the hand
// cursor whether or not the address passed the check.
void OpenLink(HWND page, LPARAM position) {
  if (!InLinkArea(page, position)) {
    SetCursorShape(IDC_ARROW);
    return;
  }
  const LPCWSTR address = VersionTexts()[kVer7];
  if (IsWebAddress(address)) ShellExecuteW(page, u"open", address, nullptr, nullptr, SW_SHOWNORMAL);
  SetCursorShape(IDC_HAND);
}

// The page's state lives in its user slot from the opening to WM_DESTROY.
void OpenPage(HWND page, SheetKind sheet) {
  // The state is freed in ClosePage; until then PageState returns it.
  KeepPageState(page, new VersionPage(sheet));
  Plugin().openPages.version(sheet) = page;
  SetControlTexts(page, VersionTexts(), kVersionControls);
}

// The unique_ptr takes the state, and with it the fonts, and deletes it on return; the user slot
// is emptied so later messages find no state.
void ClosePage(HWND page) {
  const std::unique_ptr<VersionPage> state(PageState<VersionPage>(page));
  if (!state) return;
  KeepPageState<VersionPage>(page, nullptr);
  HWND& slot = Plugin().openPages.version(state->sheet);
  // The sheet's slot is cleared only if it still holds this window, so a slot already taken by
  // another window is left alone.
  if (slot == page) slot = nullptr;
}

// Runs on every WM_PAINT, so the labels follow a language change without the page being reopened.
void ReloadTexts(HWND page) {
  RefreshLanguagePath();
  LoadVersionTexts();
  SetControlTexts(page, VersionTexts(), kVersionControls);
}

INT_PTR AnswerNotification(HWND page, const NMHDR& header) {
  // Apply, activation and deactivation are answered with PSNRET_NOERROR; every other notification
  // goes to the default handling.
  if (header.code != PSN_APPLY && header.code != PSN_SETACTIVE && header.code != PSN_KILLACTIVE) return FALSE;
  return Answer(page, PSNRET_NOERROR);
}

INT_PTR VersionPageProc(SheetKind sheet, HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenPage(page, sheet);
      return TRUE;
    // Returning FALSE leaves the painting itself to the default dialog handling.
    case WM_PAINT:
      ReloadTexts(page);
      return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      // The state is absent before WM_INITDIALOG and after WM_DESTROY, and then the message is
      // ignored.
      if (VersionPage* state = PageState<VersionPage>(page)) TrackLinkHover(page, *state, lParam);
      return FALSE;
    case WM_LBUTTONUP:
      OpenLink(page, lParam);
      return FALSE;
    case WM_NOTIFY:
      return AnswerNotification(page, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      ClosePage(page);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// The section is built on the first call and shared by both sheets' pages.
TextSection& VersionTexts() {
  static TextSection section(u"VERSION", kVersionKeys);
  return section;
}

void LoadVersionTexts() {
  VersionTexts().Load();
}

const WCHAR* VersionPageTitle() {
  return VersionTexts()[kVersionForm];
}

// The two entry points differ only in the SheetKind they pass, which selects the slot in
// openPages.
INT_PTR CALLBACK VersionPageDocumentProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return VersionPageProc(SheetKind::document, page, message, wParam, lParam);
}

INT_PTR CALLBACK VersionPageDeviceProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return VersionPageProc(SheetKind::device, page, message, wParam, lParam);
}
