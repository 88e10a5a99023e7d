// MultiByteToWideChar, WideCharToMultiByte and the code page queries, over base/codepage.
#include <cstring>

#include "base/codepage.h"
#include "base/wstr.h"
#include "errhandlingapi.h"
#include "winerror.h"
#include "winnls.h"

namespace {

constexpr UINT kUtf7 = 65000;
constexpr UINT kUtf8 = 65001;

// Sets the thread's last error and returns 0, the failure value of both conversion calls, so each
// error path is a single return.
int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies a converted result under the two-call protocol: capacity 0 asks for the size.
template <typename Char>
int deliver(const std::basic_string<Char>& result, Char* out, int capacity) {
  // Example: a 3-unit result with capacity 0 returns 3 and writes nothing, so the caller can
  // allocate and call again. With capacity 2 it fails with ERROR_INSUFFICIENT_BUFFER. No
  // terminator is added beyond what the result already holds.
  const int needed = static_cast<int>(result.size());
  if (capacity == 0) return needed;
  if (needed > capacity) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, result.data(), result.size() * sizeof(Char));
  return needed;
}

bool known_page(UINT page) {
  // Values 0 to 3 are the symbolic pages (CP_ACP, CP_OEMCP, CP_MACCP, CP_THREAD_ACP). They are
  // accepted here without a table lookup, while IsValidCodePage rejects them.
  return page <= 3 || vwin::code_page_supported(page);
}

}  // namespace

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
  // The call is refused before any conversion in these cases: empty input, a size below -1, a
  // negative capacity, a positive capacity with no buffer, or an output buffer that starts at the
  // input's address.
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) ||
      (lpWideCharStr && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)))
    return fail(ERROR_INVALID_PARAMETER);
  // UTF-7 is refused before the table lookup, so whatever base/codepage supports, it never reaches
  // the converter.
  if (CodePage == kUtf7 || !known_page(CodePage)) return fail(ERROR_INVALID_PARAMETER);
  // For UTF-8 only MB_ERR_INVALID_CHARS is allowed. Other pages accept the four listed flags, and
  // of those only MB_ERR_INVALID_CHARS changes what this function does.
  if ((CodePage == kUtf8 && (dwFlags & ~MB_ERR_INVALID_CHARS)) ||
      (dwFlags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)))
    return fail(ERROR_INVALID_FLAGS);
  // -1: the text is zero-terminated and the terminator is converted too.
  const std::size_t length =
      cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
  bool invalid = false;
  const std::u16string wide = vwin::ansi_to_wide({lpMultiByteStr, length}, CodePage, &invalid);
  if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
  return deliver(wide, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) ||
      (lpMultiByteStr && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)))
    return fail(ERROR_INVALID_PARAMETER);
  if (CodePage == kUtf7 || !known_page(CodePage)) return fail(ERROR_INVALID_PARAMETER);
  // UTF-8 maps every character, so it takes no default character.
  if (CodePage == kUtf8 && (lpDefaultChar || lpUsedDefaultChar)) return fail(ERROR_INVALID_PARAMETER);
  if (CodePage == kUtf8 && (dwFlags & ~WC_ERR_INVALID_CHARS)) return fail(ERROR_INVALID_FLAGS);
  const std::size_t length = cchWideChar == -1 ? vwin::wlen(lpWideCharStr) + 1 : static_cast<std::size_t>(cchWideChar);
  bool used_default = false;
  // Only the first byte of lpDefaultChar is used, and a zero first byte falls back to '?'.
  const char default_char = lpDefaultChar && *lpDefaultChar ? *lpDefaultChar : '?';
  const std::string bytes = vwin::wide_to_ansi({lpWideCharStr, length}, CodePage, &used_default, default_char);
  // The flag is written before delivery, so it is set even when the call then fails for a small
  // buffer.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used_default ? TRUE : FALSE;
  return deliver(bytes, lpMultiByteStr, cbMultiByte);
}

extern "C" UINT WINAPI GetACP() {
  return vwin::active_code_page();
}

extern "C" UINT WINAPI GetOEMCP() {
  return vwin::oem_code_page();
}

extern "C" BOOL WINAPI IsValidCodePage(UINT CodePage) {
  // Unlike the conversions, this rejects the symbolic pages 0 to 3, because they are not pages of
  // their own.
  return CodePage > 3 && CodePage != kUtf7 && vwin::code_page_supported(CodePage) ? TRUE : FALSE;
}
