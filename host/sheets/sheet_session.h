// One property sheet of a printer, as the host runs it: the printer and its driver, the plug-in and
// the host's services to it, the option items, the settings record and the sheet's pages. The session
// plays both the printer driver UI module (option items, record, plug-in calls) and the common property
// sheet UI (the pfnComPropSheet callback, the PROPSHEETUI_INFO protocol, the frame).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/driver/gpd_reader.h"
#include "host/driver/printer_driver.h"
#include "host/items/option_items.h"
#include "host/plugin/driver_ui.h"
#include "host/plugin/plugin_module.h"
#include "host/record/settings_record.h"
#include "host/sheets/host_page_site.h"
#include "host/sheets/sheet_types.h"

namespace vwin::host {

class SheetSession final : public DriverUiServices, public HostPageSite {
 public:
  SheetSession(SheetRequest request, PluginFactory factory);
  ~SheetSession();
  SheetSession(const SheetSession&) = delete;
  SheetSession& operator=(const SheetSession&) = delete;

  SheetOutcome run();

  // DriverUiServices.
  HRESULT update_ui_setting(POPTITEM item, DWORD previous_selection, DWORD mode) override;
  HRESULT get_driver_setting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD returned) override;

  // HostPageSite.
  OptionItems* option_items() override { return document_sheet() ? items_.get() : nullptr; }
  GeneralInfo general_info() const override;
  void page_opened(HWND page) override;
  void page_closed(HWND page) override;
  void item_selected(std::size_t index, HWND page) override;
  void request_store() override;
  void store_now() override;

  // The common property sheet UI's callback, for the plug-in.
  LONG_PTR sheet_function(UINT function, LPARAM lparam1, LPARAM lparam2);

 private:
  bool document_sheet() const { return request_.kind != SheetKind::device; }
  // Setting up (session_setup.cpp): each step sets outcome_.error when it fails.
  bool open_printer();
  bool find_plugin();
  bool load_driver_data();
  bool load_plugin();
  bool make_record();
  void fill_parameters();
  // The protocol (session_protocol.cpp).
  bool add_host_pages();
  void call_plugin(WORD reason, LPARAM lparam);
  void run_frame();
  void finish_protocol();
  void let_go();
  void refresh_host_pages();
  std::u16string caption() const;

  SheetRequest request_;
  PluginFactory factory_;
  SheetOutcome outcome_;
  std::optional<PrinterHandle> printer_;
  bool can_administer_ = false;
  PrinterDriver driver_;
  std::u16string plugin_path_;
  GpdDocument gpd_;
  std::vector<FormInfo> forms_;
  std::optional<PluginModule> plugin_;
  HostDriverUi* driver_ui_ = nullptr;
  HostUiObject ui_object_;
  std::unique_ptr<OptionItems> items_;
  std::optional<SettingsRecord> record_;
  OEMCUIPPARAM common_param_{};
  OEMUIPSPARAM sheet_param_{};
  PROPSHEETUI_INFO info_{};
  std::vector<HPROPSHEETPAGE> pages_;
  std::vector<HWND> host_windows_;
  std::vector<LONG_PTR> page_results_;
  bool store_pending_ = false;
};

}  // namespace vwin::host
