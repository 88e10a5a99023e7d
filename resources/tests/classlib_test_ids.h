// Ids of the class library tests' resources.
#pragma once

// Dialog templates take 200 to 207, and the edit menu resource takes 210.
#define IDD_SETTINGS 200
#define IDD_FRAME 201
#define IDD_PAGE_NAME 202
#define IDD_PAGE_MODE 203
#define IDD_WORKER 204
#define IDD_ABOUT 205
#define IDD_LABEL 206
#define IDD_ENTRIES 207
#define IDR_EDIT_MENU 210

// Control ids count up from 1000 and only need to be unique within the dialog template that holds
// them.
#define IDC_COPIES 1000
#define IDC_NAME 1001
#define IDC_DUPLEX 1002
#define IDC_TYPICAL 1003
#define IDC_ADVANCED 1004
#define IDC_PAPER 1005
#define IDC_TRAYS 1006
#define IDC_DENSITY 1007
#define IDC_ADDRESS 1008
#define IDC_PAGE_AREA 1010
#define IDC_BACK 1011
#define IDC_NOTE 1012
#define IDC_LOG 1020
#define IDC_PROGRESS 1021
#define IDC_START 1022
#define IDC_TEXT 1023
#define IDC_ENTRIES 1024
#define IDC_SELECT 1025

// The edit menu's commands start at 40001, while IDM_ABOUT stands apart with a small value of its
// own.
#define ID_EDIT_COPY 40001
#define ID_EDIT_PASTE 40002
#define ID_EDIT_SELECT_ALL 40003
#define ID_EDIT_CLEAR 40004
#define IDM_ABOUT 16
