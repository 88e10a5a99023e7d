// What every removal step works with: the list file, the Windows family, the 64-bit host flag, the
// printer driver deletion found in Winspool.drv, and the progress log.
#pragma once

#include <functional>
#include <string>

#include "uninstall_ini.h"
#include "windef.h"

// DeletePrinterDriverExA as looked up in "Winspool.drv"; null where Windows lacks it.
using DeletePrinterDriverExFunction = BOOL(WINAPI*)(LPSTR, LPSTR, LPSTR, DWORD, DWORD);

struct RemovalContext {
  const UninstallIni& ini;
  OsType os = OsTypeWin7;
  bool host64 = false;
  DeletePrinterDriverExFunction deleteDriverEx = nullptr;
  // Appends a line to the progress log.
  std::function<void(const std::string&)> log;
};

// The engine's waits, on the machine clock.
void Wait(DWORD milliseconds);
