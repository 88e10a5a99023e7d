// The dialogs' Chinese font: set on a dialog and every control of it.
#pragma once

#include "afxwin.h"

// Creates the font in `font` when it has none yet and gives it to the window and all its children.
void ApplyUninstallChineseFont(CWnd& window, CFont& font);
