/*
 * Wraps one HKEY_LOCAL_MACHINE handle, which is closed on reopen, on Close and on destruction.
 * Every setter and query fails quietly when no key is open; Create never touches the held handle.
 */
#include "reg_key.h"

#include "engine_environment.h"

REGSAM EngineRegistryAccess() {
  return Engine().windows64 ? (KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE | KEY_WOW64_64KEY) : KEY_ALL_ACCESS;
}

bool RegKey::Open(const std::string& path) {
  Close();
  // Closing first means a RegKey reused for another path does not keep the earlier handle.
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, EngineRegistryAccess(), &key_) == ERROR_SUCCESS;
}

bool RegKey::Create(const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, EngineRegistryAccess(),
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool RegKey::SetDword(const char* name, DWORD value) {
  return key_ && RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) == ERROR_SUCCESS;
}

bool RegKey::SetString(const char* name, const std::string& value) {
  return key_ && RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::optional<DWORD> RegKey::QueryDword(const char* name) {
  DWORD value = 0, size = 4, type = 0;
  // Only a REG_DWORD value that fits in four bytes counts; a missing value, another type or a
  // larger value gives nullopt.
  if (!key_ || RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

void RegKey::Close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}
