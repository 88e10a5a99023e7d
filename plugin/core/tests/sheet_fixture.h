// The host's side of the sheet protocol for the sheet tests: a plug-in object, a sheet callback that
// records every call, and a machine with a printer on port LPT1: whose handle CommonUIProp hands over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compstui.h"
#include "core/oem_ui_plugin.h"
#include "temp_machine.h"

// One call of the host's sheet callback; a page-add call keeps a copy of the page record.
struct SheetCall {
  HANDLE sheet;
  UINT function;
  LPARAM lParam1;
  LPARAM lParam2;
  PROPSHEETPAGEW page;
};

// Adds the printer "Receipt" of the plug-in's driver (with stand-in driver files) on `port`; the handle
// AddPrinter returns goes to `added`.
void AddReceiptPrinter(const vwin::testing::TempMachine& machine, const std::u16string& port, HANDLE* added);

class SheetTest : public vwin::testing::MachineTest {
 protected:
  static constexpr DWORD kSentinel = 0xDEADBEEF;
  static constexpr ULONG_PTR kUntouchedResult = 0x5A5A;
  // What the callback returns for its n-th call (n from 0).
  static LONG_PTR CallbackResult(std::size_t n) { return static_cast<LONG_PTR>(0x1000 + n); }
  static HANDLE SheetHandle() { return reinterpret_cast<HANDLE>(0x4242); }

  SheetTest();
  ~SheetTest() override;

  static std::vector<SheetCall>& Calls();
  static LONG_PTR CALLBACK RecordingCallback(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);

  // A record for the given reason, with the recording callback and the sheet handle.
  PROPSHEETUI_INFO Info(WORD reason, LPARAM lParamInit = 0) const;
  // Adds the printer "Receipt" on `port` and tells the plug-in about it through CommonUIProp.
  void AddPrinterOn(const std::u16string& port);
  // Creates the language key with the given string values (name, data).
  void SetLanguageKey(const std::vector<std::pair<std::u16string, std::u16string>>& values);
  // A string value of the language key, or nullopt.
  std::optional<std::u16string> LanguageValue(const WCHAR* name) const;
  bool LanguageKeyExists() const;

  OemUiPlugin* plugin_;
  HANDLE printer_ = nullptr;
  OEMCUIPPARAM cuiParam_{};
  std::u16string dataFolder_;
};
