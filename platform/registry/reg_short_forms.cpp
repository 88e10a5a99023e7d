// The short forms kept from 16-bit Windows: keys opened with full access, the default value as a string.
#include "base/base.h"
#include "registry/internal.h"

using vwin::WideArg;

namespace {

// The subkey to work on, opened (or created) with `access`; the key itself for an empty name.
class SubkeyHandle {
 public:
  // A null or empty name uses the caller's handle as it is and never closes it. Otherwise a new
  // handle is opened or created, and it is owned only if that call succeeded.
  SubkeyHandle(HKEY key, LPCWSTR subkey, REGSAM access, bool create) {
    if (!subkey || !*subkey) {
      key_ = key;
      return;
    }
    result_ = create ? RegCreateKeyExW(key, subkey, 0, nullptr, 0, access, nullptr, &key_, nullptr)
                     : RegOpenKeyExW(key, subkey, 0, access, &key_);
    owned_ = result_ == ERROR_SUCCESS;
  }
  // Closes only a handle this object opened, never the caller's key.
  ~SubkeyHandle() {
    if (owned_) RegCloseKey(key_);
  }
  // Copying is deleted so an owned handle cannot be closed twice.
  SubkeyHandle(const SubkeyHandle&) = delete;
  SubkeyHandle& operator=(const SubkeyHandle&) = delete;
  LONG result() const { return result_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG result_ = ERROR_SUCCESS;
  bool owned_ = false;
};

// The default value as text; a key without one reads as the empty string.
LONG default_text(HKEY key, LPCWSTR subkey, std::u16string& text) {
  SubkeyHandle handle(key, subkey, KEY_QUERY_VALUE, false);
  if (handle.result() != ERROR_SUCCESS) return handle.result();
  vwin::registry::Value value;
  // The empty name addresses the key's default value.
  const LONG r = vwin::registry::query_value(handle.get(), u"", value);
  // For these forms a key with no default value is not an error: it reads as empty text.
  if (r == ERROR_FILE_NOT_FOUND) {
    text.clear();
    return ERROR_SUCCESS;
  }
  if (r != ERROR_SUCCESS) return r;
  text = vwin::registry::text_of(value.data);
  // One stored trailing zero is dropped, so copy_text's own terminator is not doubled.
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return ERROR_SUCCESS;
}

// Copies text with its terminator; the size is in bytes, both ways.
template <typename Char>
LONG copy_text(const std::basic_string<Char>& text, Char* data, PLONG size) {
  // The needed size is the text plus one terminator, in bytes: 5 UTF-16 characters need (5+1)*2 =
  // 12 bytes, and 5 ANSI bytes need 6.
  const auto needed = static_cast<LONG>((text.size() + 1) * sizeof(Char));
  // Without a size pointer, only a call with no buffer succeeds, and it reports nothing.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // A short buffer gets the needed size back and nothing copied. With no buffer at all, only the
  // size is reported.
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data) std::copy(text.c_str(), text.c_str() + text.size() + 1, data);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  // A null or empty name hands back hKey itself without opening anything.
  if (!lpSubKey || !*lpSubKey) {
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyExW(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyW(hKey, WideArg(lpSubKey).get(), phkResult);
}

LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  // A null name becomes the empty string, because RegCreateKeyExW rejects null.
  return RegCreateKeyExW(hKey, lpSubKey ? lpSubKey : u"", 0, nullptr, 0, MAXIMUM_ALLOWED, nullptr, phkResult, nullptr);
}

LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyW(hKey, WideArg(lpSubKey).get(), phkResult);
}

LSTATUS WINAPI RegSetValueW(HKEY hKey, LPCWSTR lpSubKey, DWORD dwType, LPCWSTR lpData, DWORD) {
  // Only REG_SZ is accepted, and the length argument is ignored. The stored size comes from the
  // text up to its first zero, plus one terminator, and the subkey is created if it is missing.
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  SubkeyHandle handle(hKey, lpSubKey, KEY_SET_VALUE, true);
  if (handle.result() != ERROR_SUCCESS) return handle.result();
  const std::u16string text(vwin::wview(lpData));
  return vwin::registry::set_value(handle.get(), u"", REG_SZ, vwin::registry::bytes_of(text + u'\0'));
}

// The type and data are checked before conversion, so bad input fails the same way as on the W
// side.
LSTATUS WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData) {
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  return RegSetValueW(hKey, WideArg(lpSubKey).get(), dwType, WideArg(lpData).get(), cbData);
}

LSTATUS WINAPI RegQueryValueW(HKEY hKey, LPCWSTR lpSubKey, LPWSTR lpData, PLONG lpcbData) {
  std::u16string text;
  if (LONG r = default_text(hKey, lpSubKey, text); r != ERROR_SUCCESS) return r;
  return copy_text(text, lpData, lpcbData);
}

LSTATUS WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
  std::u16string text;
  if (LONG r = default_text(hKey, WideArg(lpSubKey).get(), text); r != ERROR_SUCCESS) return r;
  // The text is converted to ANSI before copying, so all sizes count converted bytes.
  return copy_text(vwin::wide_to_ansi(text), lpData, lpcbData);
}

// cchName is taken by value, so the length that RegEnumKeyExW writes back never reaches the
// caller.
LSTATUS WINAPI RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName) {
  return RegEnumKeyExW(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

}  // extern "C"
