// The hexadecimal command text notation and the command edit's key filter.
#include "core/command_text.h"

#include <string_view>

namespace {

constexpr WCHAR kBlank = u' ';
constexpr std::u16string_view kUpperHexDigits = u"0123456789ABCDEF";
constexpr std::u16string_view kFilterPassesCharacters = u"0123456789abcdefABCDEF -.\b";

WNDPROC g_previousEditProc = nullptr;

// The high bit of GetKeyState's result is set while the key is down.
bool IsKeyDown(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

BYTE HexDigitValue(WCHAR ch) {
  if (ch >= u'0' && ch <= u'9') return static_cast<BYTE>(ch - u'0');
  if (ch >= u'A' && ch <= u'F') return static_cast<BYTE>(ch - u'A' + 10);
  if (ch >= u'a' && ch <= u'f') return static_cast<BYTE>(ch - u'a' + 10);
  return 0;
}

// "1D 5 4B" gives 0x1D, 0x05, 0x4B: the blank after 5 is taken as the second character and ends
// that byte with one digit. "123" gives 0x12 then 0x03.
int ParseCommandText(const WCHAR* text, int length, BYTE* outBytes) {
  int count = 0;
  int position = 0;
  while (position < length) {
    const WCHAR first = text[position++];
    if (first == kBlank) continue;
    BYTE value = HexDigitValue(first);
    if (position < length) {
      const WCHAR second = text[position++];
      if (second != kBlank) value = static_cast<BYTE>(value * 16 + HexDigitValue(second));
    }
    outBytes[count++] = value;
  }
  return count;
}

// Bytes 0x1D and 0x56 give "1D 56 ", ending in a blank.
void FormatCommandBytes(const BYTE* bytes, int count, WCHAR* outText) {
  WCHAR* out = outText;
  for (int i = 0; i < count; ++i) {
    *out++ = kUpperHexDigits[bytes[i] >> 4];
    *out++ = kUpperHexDigits[bytes[i] & 0x0F];
    *out++ = kBlank;
  }
  *out = 0;
}

LRESULT CALLBACK CommandEditFilter(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // Asking for all keys keeps the dialog from taking Tab for itself, which is why Tab is handled
  // below.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (message == WM_CHAR) {
    // Tab is tested by key state rather than by the character and becomes a WM_NEXTDLGCTL posted
    // to the parent dialog.
    if (IsKeyDown(VK_TAB)) {
      PostMessageW(GetParent(edit), WM_NEXTDLGCTL, 0, 0);
      return 0;
    }
    // Values above 0xFFFF cannot be in the list; with Ctrl held any character passes, so Ctrl
    // shortcuts such as paste reach the edit.
    const bool passes =
        wParam <= 0xFFFF && kFilterPassesCharacters.find(static_cast<WCHAR>(wParam)) != std::u16string_view::npos;
    if (!passes && !IsKeyDown(VK_CONTROL)) return 0;
  }
  return CallWindowProcW(g_previousEditProc, edit, message, wParam, lParam);
}

void InstallCommandEditFilter(HWND edit) {
  g_previousEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandEditFilter)));
}
