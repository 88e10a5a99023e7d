// Resource ids of the printer driver host's own property pages, shared by host.rc and host/.
#pragma once

// Document sheet: "Layout" and "Paper/Quality"; device sheet: "General".
#define IDD_HOST_LAYOUT 2001
#define IDD_HOST_PAPER 2002
#define IDD_HOST_GENERAL 2003

// Layout.
#define IDC_ORIENTATION_LABEL 2101
#define IDC_ORIENTATION 2102

// Paper/Quality: the paper size and up to three features of the driver's data file, each a label
// showing the option item's name and a list of its values.
#define IDC_PAPER_LABEL 2201
#define IDC_PAPER 2202
#define IDC_FEATURE_LABEL1 2211
#define IDC_FEATURE1 2212
#define IDC_FEATURE_LABEL2 2213
#define IDC_FEATURE2 2214
#define IDC_FEATURE_LABEL3 2215
#define IDC_FEATURE3 2216

// General.
#define IDC_GENERAL_PRINTER 2301
#define IDC_GENERAL_DRIVER 2302
#define IDC_GENERAL_PORT 2303
#define IDC_GENERAL_PLUGIN 2304
