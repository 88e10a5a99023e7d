// The uninstaller's reading of the running Windows: its family (OsType, the setup program's enumeration
// detected by the uninstaller's own rule), the section names derived from it and whether the 32-bit
// program runs on 64-bit Windows.
#pragma once

#include <string>
#include <string_view>

#include "setup_types.h"
#include "windef.h"

// The family of a version record: platform id, major and minor version, product type, and the processor
// architecture (read only for 5.2).
OsType OsTypeOfVersion(DWORD platformId, DWORD major, DWORD minor, BYTE productType, WORD architecture);
// The family of the running Windows.
OsType DetectOsType();

// The section suffix of a family: ".98", ".NT", ".2K" (2000 and XP), ".2003", ".Vista", ".2008", ".Win7".
const char* UninstallSectionSuffix(OsType os);
// A component's section for the family: its name without blanks, followed by the suffix.
std::string OsSectionName(std::string_view name, OsType os);

// Whether this 32-bit process runs on 64-bit Windows (IsWow64Process of the system directory's
// kernel32.dll; false when the query is missing or fails).
bool IsWow64Host();
