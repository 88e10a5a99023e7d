// Resource ids of the UI plug-in, shared by its resource script and its code.
#pragma once

// The manifest that asks for version 6 of the common controls (the activation context's source).
#define IDR_PLUGIN_MANIFEST 2

// Version page.
#define IDD_VERSION 105
#define IDC_STATIC_VER1 1109
#define IDC_STATIC_VER2 1110
#define IDC_STATIC_VER3 1111
#define IDC_STATIC_VER4 1112
#define IDC_STATIC_VER5 1113
#define IDC_STATIC_VER6 1114
#define IDC_STATIC_VER7 1115
#define IDC_STATIC_VER8 1116
#define IDC_STATIC_VER9 1117
