// RegKey: the registry holder of the engine's records under HKEY_LOCAL_MACHINE. On 64-bit Windows it
// works on the 64-bit view with read, create-subkey and set-value access, so that the 32-bit setup
// program writes where the 64-bit spooler reads; full access otherwise.
#pragma once

#include <optional>
#include <string>

#include "winreg.h"

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() { Close(); }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  bool Open(const std::string& path);
  // Creates the key (non-volatile) and closes it at once.
  static bool Create(const std::string& path);
  bool SetDword(const char* name, DWORD value);
  bool SetString(const char* name, const std::string& value);
  std::optional<DWORD> QueryDword(const char* name);
  void Close();

 private:
  HKEY key_ = nullptr;
};

// The access the engine's keys are opened with.
REGSAM EngineRegistryAccess();
