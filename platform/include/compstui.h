// The common property sheet UI: the records and the callback through which a printer driver's UI and its
// plug-ins add pages and option items to the document and device property sheets. The layer's printer
// UI is Unicode: the text pointers in these records are wide texts.
#pragma once

#include "prsht.h"
#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- the sheet callback and its functions ----

typedef LONG_PTR(CALLBACK* PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

// Values for the Function argument of PFNCOMPROPSHEET; lParam1 and lParam2 carry that function's
// operands and the LONG_PTR result is its answer. Each A/W pair differs only in the text type it
// takes.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIA 2
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_ADD_PFNPROPSHEETUIA 4
#define CPSFUNC_ADD_PFNPROPSHEETUIW 5
#define CPSFUNC_DELETE_HCOMPROPSHEET 6
#define CPSFUNC_SET_HSTARTPAGE 7
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_SET_RESULT 9
#define CPSFUNC_GET_HPSUIPAGES 10
#define CPSFUNC_LOAD_CPSUI_STRINGA 11
#define CPSFUNC_LOAD_CPSUI_STRINGW 12
#define CPSFUNC_LOAD_CPSUI_ICON 13
#define CPSFUNC_GET_PFNPROPSHEETUI_ICON 14
// The ANSI page form is 15 rather than next to its wide twin at 1, so one variant must never be
// derived from the other by adding or subtracting 1, as would work for 2/3, 4/5, 11/12, 16/17 and
// 18/19.
#define CPSFUNC_ADD_PROPSHEETPAGEA 15
#define CPSFUNC_INSERT_PSUIPAGEA 16
#define CPSFUNC_INSERT_PSUIPAGEW 17
#define CPSFUNC_SET_PSUIPAGE_TITLEA 18
#define CPSFUNC_SET_PSUIPAGE_TITLEW 19
#define CPSFUNC_SET_PSUIPAGE_ICON 20
#define CPSFUNC_SET_DATABLOCK 21
#define CPSFUNC_QUERY_DATABLOCK 22
#define CPSFUNC_SET_DMPUB_HIDEBITS 23
#define CPSFUNC_IGNORE_CPSUI_PSN_APPLY 24
#define CPSFUNC_DO_APPLY_CPSUI 25
#define CPSFUNC_SET_FUSION_CONTEXT 26
// Equals the highest function number, so valid Function values run 0 through 26 (twenty-seven in
// all) and a range check must use <=, not <.
#define MAX_CPSFUNC_INDEX 26
// The unsuffixed name maps to the wide variant because the text here is wide.
#define CPSFUNC_ADD_PROPSHEETPAGE CPSFUNC_ADD_PROPSHEETPAGEW

// Results a page reports with CPSFUNC_SET_RESULT, and that the sheet returns.
#define CPSUI_CANCEL 0
// A result left at zero reads as CPSUI_CANCEL.
#define CPSUI_OK 1
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3

// ---- a sheet part's entry: PROPSHEETUI_INFO and the reasons it is called for ----

#define PROPSHEETUI_INFO_VERSION 0x0100
#define PSUIINFO_UNICODE 0x0001

// Values of PROPSHEETUI_INFO.Reason that tell a PFNPROPSHEETUI entry which stage it is called for;
// MAX_PROPSHEETUI_REASON_INDEX is the highest, so 0 through 5 are valid.
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define PROPSHEETUI_REASON_GET_ICON 4
#define PROPSHEETUI_REASON_BEFORE_INIT 5
#define MAX_PROPSHEETUI_REASON_INDEX 5

typedef struct _PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  // Pass this handle as the first argument whenever calling pfnComPropSheet, matching the
  // hComPropSheet parameter of PFNCOMPROPSHEET.
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  // UserData and Result are pointer-sized, so either can hold a pointer on both 32-bit and 64-bit
  // builds.
  ULONG_PTR UserData;
  ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;

typedef LONG(CALLBACK* PFNPROPSHEETUI)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);

#define PSUIHDRF_OBSOLETE 0x0001
#define PSUIHDRF_NOAPPLYNOW 0x0002
#define PSUIHDRF_PROPTITLE 0x0004
#define PSUIHDRF_USEHICON 0x0008
#define PSUIHDRF_DEFTITLE 0x0010
#define PSUIHDRF_EXACT_PTITLE 0x0020

// Filled in for PROPSHEETUI_REASON_GET_INFO_HEADER, with the PSUIHDRF_ bits in Flags.
typedef struct _PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  // hIcon and IconID share storage, so only one can be meaningful; PSUIHDRF_USEHICON selects the
  // handle reading.
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
} PROPSHEETUI_INFO_HEADER, *PPROPSHEETUI_INFO_HEADER;

typedef struct _SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
} SETRESULT_INFO, *PSETRESULT_INFO;

// ---- option items: the tree of settings the common UI shows ----

#define TVOT_2STATES 0
// Values of OPTTYPE.Type, choosing the kind of control an option item shows.
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9
#define TVOT_NSTATES_EX 10
#define TVOT_LAST TVOT_CHKBOX

// Bits of the one-byte OPTPARAM.Flags; the seven defined, 0x01 through 0x40, all fit below 0x80.
#define OPTPF_HIDE 0x01
#define OPTPF_DISABLED 0x02
// With this bit, OPTPARAM.IconID is read as an icon handle rather than a resource number; a
// ULONG_PTR is wide enough for either.
#define OPTPF_ICONID_AS_HICON 0x04
#define OPTPF_OVERLAY_WARNING_ICON 0x08
#define OPTPF_OVERLAY_STOP_ICON 0x10
#define OPTPF_OVERLAY_NO_ICON 0x20
#define OPTPF_USE_HDLGTEMPLATE 0x40

typedef struct _OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;

#define OPTTF_TYPE_DISABLED 0x01
#define OPTTF_NOSPACE_BEFORE_POSTFIX 0x02

// Describes an item's choices: pOptParam points to Count OPTPARAM records, and the item's Sel
// picks among them.
typedef struct _OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
} OPTTYPE, *POPTTYPE;

// Bits of the DWORD OPTITEM.Flags; the highest, 0x00010000, needs 17 bits, so these flags cannot
// be kept in a WORD.
#define OPTIF_COLLAPSE 0x00000001L
#define OPTIF_HIDE 0x00000002L
#define OPTIF_CALLBACK 0x00000004L
#define OPTIF_CHANGED 0x00000008L
#define OPTIF_CHANGEONCE 0x00000010L
#define OPTIF_DISABLED 0x00000020L
#define OPTIF_ECB_CHECKED 0x00000040L
#define OPTIF_EXT_HIDE 0x00000080L
#define OPTIF_EXT_DISABLED 0x00000100L
#define OPTIF_SEL_AS_HICON 0x00000200L
// Decides which member of OPTITEM's pExtChkBox/pExtPush union is meant: set for pExtPush, clear
// for pExtChkBox.
#define OPTIF_EXT_IS_EXTPUSH 0x00000400L
#define OPTIF_NO_GROUPBOX_NAME 0x00000800L
#define OPTIF_OVERLAY_WARNING_ICON 0x00001000L
#define OPTIF_OVERLAY_STOP_ICON 0x00002000L
#define OPTIF_OVERLAY_NO_ICON 0x00004000L
#define OPTIF_INITIAL_TVITEM 0x00008000L
#define OPTIF_HAS_POIEXT 0x00010000L

// The public printer settings an option item stands for (OPTITEM.DMPubID).
#define DMPUB_NONE 0
// DMPUB_FIRST shares 1 with DMPUB_ORIENTATION, so a walk from DMPUB_FIRST starts at orientation;
// the OEM values 97 to 99 and DMPUB_USER at 100 stay below 256 and fit the BYTE DMPubID.
#define DMPUB_FIRST 1
#define DMPUB_ORIENTATION 1
#define DMPUB_SCALE 2
#define DMPUB_COPIES_COLLATE 3
#define DMPUB_DEFSOURCE 4
#define DMPUB_PRINTQUALITY 5
#define DMPUB_COLOR 6
#define DMPUB_DUPLEX 7
#define DMPUB_TTOPTION 8
#define DMPUB_FORMNAME 9
#define DMPUB_ICMMETHOD 10
#define DMPUB_ICMINTENT 11
#define DMPUB_MEDIATYPE 12
#define DMPUB_DITHERTYPE 13
#define DMPUB_OUTPUTBIN 14
#define DMPUB_QUALITY 15
#define DMPUB_NUP 16
#define DMPUB_PAGEORDER 17
#define DMPUB_OEM_PAPER_ITEM 97
#define DMPUB_OEM_GRAPHIC_ITEM 98
#define DMPUB_OEM_ROOT_ITEM 99
#define DMPUB_USER 100

// Declared but not defined: OPTITEM holds only pointers to these, so its size does not depend on
// their layout.
struct _EXTCHKBOX;
struct _EXTPUSH;
struct _OIEXT;
typedef struct _EXTCHKBOX* PEXTCHKBOX;
typedef struct _EXTPUSH* PEXTPUSH;
typedef struct _OIEXT* POIEXT;

typedef struct _OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  union {
    // Sel and pSel overlap; an item uses either the number or the text pointer depending on its
    // type, never both.
    LONG Sel;
    LPWSTR pSel;
  };
  union {
    PEXTCHKBOX pExtChkBox;
    PEXTPUSH pExtPush;
  };
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  POIEXT pOIExt;
  ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;

// ---- the option item callback's parameter ----

#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_ECB_CHANGED 2
#define CPSUICB_REASON_DLGPROC 3
#define CPSUICB_REASON_UNDO_CHANGES 4
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_APPLYNOW 6
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_ITEMS_REVERTED 8
#define CPSUICB_REASON_ABOUT 9
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11

// Answers an item callback gives back, telling the common UI what to do next.
#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2
#define CPSUICB_ACTION_NO_APPLY_EXIT 3
#define CPSUICB_ACTION_ITEMS_APPLIED 4

// Handed to an item callback: pOptItem and cOptItem span the whole item array, pCurItem is the
// item concerned, and OldSel holds the earlier selection in the same number-or-text form as
// OPTITEM's Sel union.
typedef struct _CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  union {
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;

#ifdef __cplusplus
}
#endif

// Sizes the platform documents for its 64-bit (x64) and 32-bit (x86) builds.
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(PROPSHEETUI_INFO) == 48);
// Two WORDs take 4 bytes, padding moves pTitle to offset 8, and four 8-byte members end at 40.
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 40);
static_assert(sizeof(SETRESULT_INFO) == 24);
static_assert(sizeof(OPTPARAM) == 48);
static_assert(sizeof(OPTTYPE) == 48);
// Trace on x64: the header reaches 8, UserData, pName, both unions and pOptType end at 48,
// HelpIndex plus two BYTEs and a WORD reach 56, pOIExt 64, and three reserved words 88.
static_assert(sizeof(OPTITEM) == 88);
#else
// On x86: four WORDs make 8 bytes and five 4-byte members add 20, giving 28.
static_assert(sizeof(PROPSHEETUI_INFO) == 28);
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 20);
static_assert(sizeof(SETRESULT_INFO) == 12);
static_assert(sizeof(OPTPARAM) == 24);
// 8 bytes of WORD and BYTE fields, a 4-byte pointer, Style and three reserved WORDs reach 20, and
// three reserved words end at 32.
static_assert(sizeof(OPTTYPE) == 32);
static_assert(sizeof(OPTITEM) == 52);
#endif
