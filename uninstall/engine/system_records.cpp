/*
 * Deletes machine registry leaf keys and files, and searches the subkeys of a registry key for a
 * "Driver" value naming a DLL. The two "still registered" checks share that search, one over the
 * Monitors key and one over a given environment key.
 */
#include "system_records.h"

#include <cctype>

#include "fileapi.h"
#include "fs_redirection.h"
#include "winreg.h"

namespace {

// Lengths must match first. The comparison then goes byte by byte through std::tolower, so case
// only differs for letters that the current C locale folds.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether any subkey of `parent` has a "Driver" value equal (case aside) to the DLL name.
bool SubkeyNamesDriver(const std::string& parent, const std::string& dllName) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, parent.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  bool found = false;
  char name[256];
  // Enumeration stops at the first matching subkey or at the first RegEnumKeyExA failure,
  // including ERROR_NO_MORE_ITEMS at the end. A subkey that cannot be opened is skipped.
  for (DWORD index = 0; !found; ++index) {
    DWORD nameLength = sizeof name;
    if (::RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY subkey = nullptr;
    if (::RegOpenKeyExA(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
    char driver[MAX_PATH] = {};
    // One byte is held back, so the zero-initialised buffer stays terminated even when the stored
    // string lacks its terminator.
    DWORD size = sizeof driver - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(subkey, "Driver", nullptr, &type, reinterpret_cast<LPBYTE>(driver), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
      found = SameName(driver, dllName);
    ::RegCloseKey(subkey);
  }
  ::RegCloseKey(key);
  return found;
}

}  // namespace

void DeleteMachineLeafKey(const std::string& path, bool host64) {
  if (host64)
    ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
  else
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

bool MonitorDllStillRegistered(const std::string& dllName) {
  return SubkeyNamesDriver("SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors", dllName);
}

bool ProcessorDllStillRegistered(const std::string& environmentKey, const std::string& dllName) {
  return SubkeyNamesDriver(environmentKey, dllName);
}

void DeleteFileIn(const std::string& folder, const std::string& fileName, bool host64) {
  const std::string path = folder + "\\" + fileName;
  FsRedirectionOff redirection(host64);
  ::DeleteFileA(path.c_str());
}
