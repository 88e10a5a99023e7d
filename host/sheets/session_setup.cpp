// Setting a sheet up: the printer and its driver, the plug-in named by the driver's OEM configuration
// file, the data file's features, the spooler's forms, and the settings record the sheet edits.
#include "base/base.h"
#include "errhandlingapi.h"
#include "host/driver/oem_config.h"
#include "host/items/spooler_forms.h"
#include "host/record/record_reader.h"
#include "host/record/record_store.h"
#include "host/sheets/sheet_session.h"
#include "winspool.h"

namespace vwin::host {

bool SheetSession::open_printer() {
  // Full access is tried first, and only that success allows printer defaults to be stored.
  // Otherwise the printer is opened for use only.
  printer_ = PrinterHandle::open(request_.printer, PRINTER_ALL_ACCESS);
  can_administer_ = printer_.has_value();
  if (!printer_) printer_ = PrinterHandle::open(request_.printer, PRINTER_ACCESS_USE);
  if (!printer_) {
    outcome_.error =
        "cannot open the printer " + to_utf8(request_.printer) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  PrinterDriverResult found = read_printer_driver(printer_->get());
  if (!found.driver) {
    outcome_.error = found.error;
    return false;
  }
  driver_ = std::move(*found.driver);
  request_.printer = driver_.printer;  // the spooler's spelling of the name
  return true;
}

bool SheetSession::find_plugin() {
  // Without an OEM configuration among the driver's dependent files there is no plug-in to show,
  // so the sheet fails.
  const auto config = find_oem_config(driver_.dependent_files);
  if (!config) {
    outcome_.error = "the driver " + to_utf8(driver_.driver) + " has no OEM configuration file";
    return false;
  }
  const OemConfigResult oem = read_oem_config(*config);
  if (!oem.files) {
    outcome_.error = oem.error;
    return false;
  }
  // The first listed UI plug-in is loaded from the driver's folder.
  plugin_path_ = driver_.folder() + u"\\" + oem.files->ui_plugins.front();
  outcome_.plugin_path = plugin_path_;
  return true;
}

bool SheetSession::load_driver_data() {
  GpdResult gpd = read_gpd_file(driver_.data_file);
  if (!gpd.document) {
    outcome_.error = to_utf8(driver_.data_file) + ": " + gpd.error;
    return false;
  }
  gpd_ = std::move(*gpd.document);
  // The option items are built from both the data file's features and the spooler's forms.
  forms_ = spooler_forms(printer_->get());
  items_ = std::make_unique<OptionItems>(gpd_, forms_);
  return true;
}

bool SheetSession::load_plugin() {
  // The factory decides how the plug-in is made, and its error text is reported as it is.
  PluginLoadResult loaded = factory_(plugin_path_);
  if (!loaded.plugin) {
    outcome_.error = loaded.error;
    return false;
  }
  plugin_.emplace(std::move(*loaded.plugin));
  outcome_.plugin_identity = plugin_->identity();
  driver_ui_ = HostDriverUi::create();
  // The UI object is tied to this session before the plug-in receives the host's interface.
  register_ui_object(ui_object_, *this);
  if (FAILED(plugin_->ui()->PublishDriverInterface(static_cast<IUnknown*>(driver_ui_)))) {
    outcome_.error = "the plug-in refused the host's interface";
    return false;
  }
  return true;
}

// The record the sheet edits: defaults, then the printer's stored defaults, then (for the user's
// preferences) the user's stored record, each read over the one before.
bool SheetSession::make_record() {
  const PluginRecordContext context{plugin_->ui(), plugin_->identity().signature, printer_->get(), plugin_->module(),
                                    &ui_object_.object};
  // Without the plug-in part's size no record can be laid out, so the step fails.
  const auto size = plugin_part_size(context);
  if (!size) {
    outcome_.error = "the plug-in does not give the size of its settings";
    return false;
  }
  auto defaults =
      default_record(context, *size, items_->default_public(request_.printer), items_->default_selections());
  if (!defaults) {
    outcome_.error = "the plug-in does not give its default settings";
    return false;
  }
  SettingsRecord record = read_stored_record(context, *defaults, load_printer_defaults(printer_->get()));
  if (request_.kind == SheetKind::preferences)
    record = read_stored_record(context, record, load_user_preferences(request_.printer));
  // The items take their choices from the finished record and then write them back, so items and
  // record agree before any page opens.
  items_->select_from(record);
  items_->apply_all(record);
  // fill_parameters points into this record's buffer, so the record must stay in place while the
  // plug-in holds those pointers.
  record_.emplace(std::move(record));
  return true;
}

void SheetSession::fill_parameters() {
  const bool document = document_sheet();
  common_param_.cbSize = sizeof(OEMCUIPPARAM);
  common_param_.poemuiobj = &ui_object_.object;
  common_param_.hPrinter = printer_->get();
  // The name points into request_.printer, which open_printer set to the spooler's spelling, so it
  // must not change while the sheet runs.
  common_param_.pPrinterName = request_.printer.data();
  common_param_.hModule = plugin_->module();
  common_param_.pPublicDM = &record_->public_part();
  common_param_.pOEMDM = record_->plugin_part();
  // Only document sheets hand the plug-in the option items, and device sheets pass none.
  common_param_.pDrvOptItems = document ? items_->items() : nullptr;
  common_param_.cDrvOptItems = document ? items_->count() : 0;
  sheet_param_.cbSize = sizeof(OEMUIPSPARAM);
  sheet_param_.poemuiobj = &ui_object_.object;
  sheet_param_.hPrinter = printer_->get();
  sheet_param_.pPrinterName = request_.printer.data();
  sheet_param_.hModule = plugin_->module();
  sheet_param_.pPublicDM = &record_->public_part();
  sheet_param_.pOEMDM = record_->plugin_part();
}

}  // namespace vwin::host
