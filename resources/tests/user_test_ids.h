// Ids of the window system's test resources (user_test.rc), shared by the script and the tests.
#pragma once

// Dialog templates take 100 to 104.
#define IDD_NAVIGATION 100
#define IDD_EDITS 101
#define IDD_DEMO 102
#define IDD_DEMO_DETAILS 103
#define IDD_LISTS 104

// IDR_SHORTCUT is the menu resource, and 401 to 405 are the command ids of its items.
#define IDR_SHORTCUT 400
#define IDM_OPEN 401
#define IDM_PRINT 402
#define IDM_DELETE 403
#define IDM_SEND_PRINTER 404
#define IDM_SEND_MAIL 405

#define IDB_PICTURE 200
#define IDI_APP 201

#define IDC_NAME 1001
#define IDC_FIRST_RADIO 1002
#define IDC_SECOND_RADIO 1003
#define IDC_THIRD_RADIO 1004
#define IDC_CHECK 1005
#define IDC_COLOR 1006
#define IDC_ITEMS 1007
#define IDC_LABEL 1008
#define IDC_NUMBER 1010
#define IDC_LIMITED 1011
#define IDC_NOTES 1012
#define IDC_READONLY 1013
#define IDC_PICTURE 1014
#define IDC_DETAILS 1015
#define IDC_MODEL 1016
#define IDC_SUMMARY 1017
#define IDC_PORTS 1018
#define IDC_LOG 1019
#define IDC_EDITABLE 1020
#define IDC_MULTI 1021

// String tables are stored in blocks of sixteen ids, so 300 and 301 fall in the block for 288 to
// 303 while 317 lies in the next block, 304 to 319.
#define IDS_GREETING 300
#define IDS_SECOND 301
#define IDS_FAR 317
