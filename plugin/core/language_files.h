// Where the plug-in's language files live: the printer driver folder the setup program installed them
// into, and the per-user data folder the plug-in reads them from.
#pragma once

#include <string>

// The application data folder + "\ORVA" (without a closing backslash), created when nothing of that name
// exists. Without the shell's folder function the application data part is empty.
std::u16string UserDataFolder();
// The Windows folder + "\system32\spool\drivers\x64\3\" on a 64-bit processor, "...\w32x86\3\" otherwise.
std::u16string PrinterDriverDirectory();
