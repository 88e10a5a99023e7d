/*
 * Sets up the fixture for the property sheet tests. Each test gets a fresh plugin whose data
 * folder points into the test machine's application data. It also gets a callback that records
 * every call into one static list, and helpers that install a printer and read or write the
 * language registry key. RecordingCallback copies each added page out of lParam1 and returns
 * CallbackResult of the call's position in the list. AddPrinterOn installs the driver and printer,
 * then hands the printer and its name to the plugin through CommonUIProp with OEMCUIP_PRNPROP.
 */
#include "sheet_fixture.h"

#include <filesystem>
#include <fstream>

#include "core/plugin_state.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winreg.h"
#include "winspool.h"

SheetTest::SheetTest() : plugin_(new OemUiPlugin) {
  // The list is a static shared by all tests, so each fixture clears what earlier tests recorded.
  Calls().clear();
  dataFolder_ = vwin::machine().appdata_dir() + u"\\ORVA\\";
  Plugin().dataFolder.assign(dataFolder_);
  cuiParam_.cbSize = sizeof cuiParam_;
}

SheetTest::~SheetTest() {
  plugin_->Release();
  if (printer_) ClosePrinter(printer_);
}

std::vector<SheetCall>& SheetTest::Calls() {
  static std::vector<SheetCall> calls;
  return calls;
}

LONG_PTR CALLBACK SheetTest::RecordingCallback(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  SheetCall call{hComPropSheet, function, lParam1, lParam2, {}};
  // Only page additions carry a PROPSHEETPAGEW in lParam1. It is copied by value into the record.
  if (function == CPSFUNC_ADD_PROPSHEETPAGEW) call.page = *reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
  Calls().push_back(call);
  return CallbackResult(Calls().size() - 1);
}

PROPSHEETUI_INFO SheetTest::Info(WORD reason, LPARAM lParamInit) const {
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = PROPSHEETUI_INFO_VERSION;
  info.Flags = PSUIINFO_UNICODE;
  info.Reason = reason;
  info.hComPropSheet = SheetHandle();
  info.pfnComPropSheet = RecordingCallback;
  info.lParamInit = lParamInit;
  // Result starts as kUntouchedResult, so a test can tell whether the plugin set it.
  info.Result = kUntouchedResult;
  return info;
}

void AddReceiptPrinter(const vwin::testing::TempMachine& machine_, const std::u16string& port, HANDLE* added) {
  const std::u16string driverFolder =
      vwin::machine().system_dir() + u"\\spool\\DRIVERS\\" + vwin::machine().native_environment_dir();
  // Creates each driver file at the host path for the machine's native driver folder, with a short
  // fixed text as its contents.
  for (const auto* file : {u"UNIDRV.DLL", u"Wvx3364.gpd", u"UNIDRVUI.DLL"}) {
    const auto path = machine_.host(driverFolder + u"\\" + file);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "driver file";
  }
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<WCHAR*>(u"Thermal Receipt Printer Wvx3364");
  driver.pDriverPath = const_cast<WCHAR*>(u"UNIDRV.DLL");
  driver.pDataFile = const_cast<WCHAR*>(u"Wvx3364.gpd");
  driver.pConfigFile = const_cast<WCHAR*>(u"UNIDRVUI.DLL");
  // A failed ASSERT in this void helper only returns from it, which is why AddPrinterOn checks
  // HasFatalFailure before using the handle.
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) << GetLastError();
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<WCHAR*>(u"Receipt");
  info.pDriverName = driver.pName;
  info.pPortName = const_cast<WCHAR*>(port.c_str());
  info.pPrintProcessor = const_cast<WCHAR*>(u"winprint");
  *added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(*added, nullptr) << GetLastError();
}

void SheetTest::AddPrinterOn(const std::u16string& port) {
  AddReceiptPrinter(machine_, port, &printer_);
  if (HasFatalFailure()) return;
  cuiParam_.hPrinter = printer_;
  cuiParam_.pPrinterName = const_cast<WCHAR*>(u"Receipt");
  // From here on the plugin holds cuiParam_, so the fixture member must outlive the sheet calls.
  ASSERT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &cuiParam_), S_OK);
}

void SheetTest::SetLanguageKey(const std::vector<std::pair<std::u16string, std::u16string>>& values) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, data] : values)
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

std::optional<std::u16string> SheetTest::LanguageValue(const WCHAR* name) const {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  WCHAR data[128] = {};
  DWORD type = 0;
  // One WCHAR is held back, so the data stays zero-terminated even when the stored value has no
  // terminator.
  DWORD bytes = sizeof data - sizeof(WCHAR);
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &bytes);
  RegCloseKey(key);
  // A missing value and a value of any type other than REG_SZ both read as no value.
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::u16string(data);
}

bool SheetTest::LanguageKeyExists() const {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}
