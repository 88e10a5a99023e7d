// The printer driver host's plug-in interface: the records the host hands a user-interface plug-in, the
// plug-in's interface IPrintOemUI and the host's interface IPrintOemDriverUI, with their identifiers.
// Interface methods lie in the documented slot order.
#pragma once

#include "compstui.h"
#include "objbase.h"
#include "windef.h"
#include "wingdi.h"

// The flag type of QueryColorProfile's pflProfileData.
typedef ULONG FLONG;

// ---- the plug-in's private part of the settings record ----

typedef struct _OEM_DMEXTRAHEADER {
  // Three DWORDs, 12 bytes, at the head of the plug-in's private settings block.
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
} OEM_DMEXTRAHEADER, *POEM_DMEXTRAHEADER;

// dwMode values for IPrintOemCommon::DevMode, which works through the OEMDMPARAM below.
#define OEMDM_SIZE 1
#define OEMDM_DEFAULT 2
#define OEMDM_CONVERT 3
#define OEMDM_MERGE 4

typedef struct _OEMDMPARAM {
  DWORD cbSize;
  PVOID pdriverobj;
  HANDLE hPrinter;
  HANDLE hModule;
  // Each In pointer pairs with an Out pointer, so one call can read one settings record and write
  // another.
  PDEVMODE pPublicDMIn;
  PDEVMODE pPublicDMOut;
  PVOID pOEMDMIn;
  PVOID pOEMDMOut;
  DWORD cbBufSize;
} OEMDMPARAM, *POEMDMPARAM;

// ---- GetInfo ----

#define OEMGI_GETSIGNATURE 1
#define OEMGI_GETINTERFACEVERSION 2
#define OEMGI_GETVERSION 3
#define OEMGI_GETPUBLISHERINFO 4

// ---- the host's object handed to the plug-in's UI calls ----

typedef BOOL(APIENTRY* PFN_DrvGetDriverSetting)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned);
// These two pointer types match IPrintOemDriverUI's DrvGetDriverSetting and DrvUpdateUISetting
// parameter for parameter, with the host's object as first argument.
typedef BOOL(APIENTRY* PFN_DrvUpdateUISetting)(PVOID pdriverobj, PVOID pOptItem, DWORD dwPreviousSelection,
                                               DWORD dwMode);

typedef struct _OEMUIPROCS {
  PFN_DrvGetDriverSetting DrvGetDriverSetting;
  PFN_DrvUpdateUISetting DrvUpdateUISetting;
} OEMUIPROCS, *POEMUIPROCS;

// cbSize then a pointer to the OEMUIPROCS table: 16 bytes on x64 after padding, 8 on x86.
typedef struct _OEMUIOBJ {
  DWORD cbSize;
  POEMUIPROCS pOemUIProcs;
} OEMUIOBJ, *POEMUIOBJ;

// ---- CommonUIProp ----

#define OEMCUIP_DOCPROP 1
#define OEMCUIP_PRNPROP 2

struct _OEMCUIPPARAM;
// The callback names struct _OEMCUIPPARAM before that record is complete because the record holds
// a field of this callback type.
typedef LONG(APIENTRY* OEMCUIPCALLBACK)(PCPSUICBPARAM pCallbackParam, struct _OEMCUIPPARAM* pOemCUIPParam);

typedef struct _OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODE pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  // The driver's items and the plug-in's items are separate arrays, each with its own count.
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  POPTITEM pOEMOptItems;
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
} OEMCUIPPARAM, *POEMCUIPPARAM;

// ---- DocumentPropertySheets / DevicePropertySheets: PROPSHEETUI_INFO.lParamInit ----

typedef struct _OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODE pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
} OEMUIPSPARAM, *POEMUIPSPARAM;

// ---- DevQueryPrintEx ----

#ifndef VWIN_DEVQUERYPRINT_INFO_DEFINED
#define VWIN_DEVQUERYPRINT_INFO_DEFINED
// Guarded so another header with the same guard may define this record too.
typedef struct _DEVQUERYPRINT_INFO {
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  DEVMODEW* pDevMode;
  LPWSTR pszErrorStr;
  DWORD cchErrorStr;
  DWORD cchNeeded;
} DEVQUERYPRINT_INFO, *PDEVQUERYPRINT_INFO;
#endif

// ---- QueryColorProfile ----

#define QCP_DEVICEPROFILE 0x0000
// QCP_SOURCEPROFILE and QCP_PROFILEMEMORY share 1, so what the value means depends on the argument
// it is passed in.
#define QCP_SOURCEPROFILE 0x0001
#define QCP_PROFILEMEMORY 0x0001
#define QCP_PROFILEDISK 0x0002

// ---- the interfaces ----

DEFINE_GUID(IID_IPrintOemUI, 0xC6A7A9D0, 0x774C, 0x11D1, 0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8);
// Passed to QueryInterface to reach each interface; DEFINE_GUID makes each an inline constant.
DEFINE_GUID(IID_IPrintOemDriverUI, 0x92B05D50, 0x78BC, 0x11D1, 0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8);

// The operations every plug-in of the host has, user interface or rendering.
struct IPrintOemCommon : IUnknown {
  // After IUnknown's three slots, GetInfo is slot 3 and DevMode slot 4.
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) PURE;

 protected:
  // A protected destructor forbids delete through an interface pointer; an object's lifetime ends
  // through Release.
  ~IPrintOemCommon() = default;
};

struct IPrintOemUI : IPrintOemCommon {
  // Slots continue at 5 with PublishDriverInterface and end at 16 with UpdateExternalFonts.
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) PURE;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) PURE;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevQueryPrintEx)(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODE pPublicDM, PVOID pOEMDM) PURE;
  STDMETHOD(DeviceCapabilities)
  (POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability, PVOID pOutput, PDEVMODE pPublicDM,
   PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) PURE;
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) PURE;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) PURE;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) PURE;
  STDMETHOD(QueryColorProfile)
  (HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODE pPublicDM, PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
   ULONG* pcbProfileData, FLONG* pflProfileData) PURE;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) PURE;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) PURE;

 protected:
  ~IPrintOemUI() = default;
};

// The host's services to a user-interface plug-in.
struct IPrintOemDriverUI : IUnknown {
  // These take slots 3, 4 and 5 after IUnknown's.
  STDMETHOD(DrvGetDriverSetting)
  (PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded, PDWORD pdwOptionsReturned) PURE;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) PURE;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) PURE;

 protected:
  ~IPrintOemDriverUI() = default;
};

static_assert(sizeof(OEM_DMEXTRAHEADER) == 12);
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
// On x64, cbSize pads to 8, eight pointers and handles reach 72, cbBufSize ends at 76, and the
// record pads to 80.
static_assert(sizeof(OEMDMPARAM) == 72);
static_assert(sizeof(OEMUIOBJ) == 16);
// Four DWORDs each padded to 8 bytes and eleven 8-byte pointers and handles give 32 + 88 = 120.
static_assert(sizeof(OEMCUIPPARAM) == 120);
static_assert(sizeof(OEMUIPSPARAM) == 88);
#else
static_assert(sizeof(OEMDMPARAM) == 36);
static_assert(sizeof(OEMUIOBJ) == 8);
// On x86 every member is 4 bytes: fifteen give 60 here, and OEMUIPSPARAM's eleven give 44.
static_assert(sizeof(OEMCUIPPARAM) == 60);
static_assert(sizeof(OEMUIPSPARAM) == 44);
#endif
