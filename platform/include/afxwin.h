// The class library of the setup program and the uninstaller: an application object, windows and
// dialogs as C++ objects attached to their handles, control wrappers, data exchange and validation,
// GDI object wrappers, menus and worker threads. Text is ANSI (the program's code page), as the
// programs call the A functions.
//
// Messages reach a window object through its window procedure (AfxWndProc, installed by Create or by
// subclassing) and its virtual WindowProc: the standard messages the programs handle call virtual
// handlers (OnPaint, OnTimer, ...) whose base versions do the default processing, and commands,
// notifications and private messages go through a table of member handlers that each class fills in
// DeclareMessages (see CMessageMap).
#pragma once

#include "afxwin_app.h"
#include "afxwin_controls.h"
#include "afxwin_ddx.h"
#include "afxwin_dialog.h"
#include "afxwin_gdi.h"
#include "afxwin_wnd.h"
