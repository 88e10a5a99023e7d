// Tab titles after a language change: this document sheet's plug-in pages, and the plug-in pages of every
// other open sheet of the same printer (a top-level dialog whose caption holds the printer name), whose
// open pages are repainted so they reload their texts. Another document sheet of the printer (its tabs as
// many as this sheet's, the host's own first) gets the document titles; any other sheet the device titles.
#pragma once

#include "windef.h"

// `page` is a page of the document sheet whose language was applied.
void RetitleSheets(HWND page);
