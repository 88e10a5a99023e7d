// National language support: code pages and the default languages.
#pragma once

#include "stringapiset.h"
#include "windef.h"
#include "winnls_system.h"

extern "C" {
UINT WINAPI GetACP();
UINT WINAPI GetOEMCP();
BOOL WINAPI IsValidCodePage(UINT CodePage);
}
