// What the setup program finds out about the running Windows: its family code for the OS page and the
// windows of another copy or of the uninstaller.
#pragma once

#include "setup_types.h"
#include "windef.h"

// The OS page's reading of the running Windows: the radio button that shows it and its code 0...9
// (8 and 9 for Windows 8 and Server 2012, which install as Windows 7). `identified` is false on a
// platform that is neither 9x nor NT.
struct DetectedWindows {
  int radioId = 0;
  int code = 0;
  bool identified = true;
};
DetectedWindows DetectWindows();
// The OS type the installation works with: codes 8 and 9 counted as 7.
OsType InstallOsType(const DetectedWindows& detected);

// Windows 9x with a minor version other than 0, and Windows NT 4.0, are refused at start-up.
bool IsRefusedWindows();

// The first top-level window titled like the setup program in one of its three languages, else null.
HWND FindSetupWindow();
// The same for the uninstaller.
HWND FindUninstallerWindow();
