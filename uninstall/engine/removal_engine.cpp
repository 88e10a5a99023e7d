/*
 * Drives the removal walk over the dialog's list and the job check that comes before it.
 * WalkEntries sends each checked entry to its removal step by kind (maker monitor, maker
 * processor, else printer) and drops removed rows from the view. RunRemovalEngine runs the USB
 * driver removal and the restart offer only when the walk was not ended early. It then sets the
 * controls by whether rows remain.
 */
#include "removal_engine.h"

#include "entry_list.h"
#include "monitor_removal.h"
#include "printer_info.h"
#include "printer_removal.h"
#include "processor_removal.h"
#include "spooler_restart.h"
#include "synchapi.h"
#include "uninstall_texts.h"
#include "usb_driver_removal.h"

void Wait(DWORD milliseconds) {
  ::Sleep(milliseconds);
}

namespace {

// Removes the checked entries in list order; true when the walk passed every entry. Sets `removedAny`.
bool WalkEntries(RemovalView& view, const RemovalContext& context, bool& removedAny) {
  // EntryCount is read on every pass because removals shrink the list. After a removal the index
  // is stepped back, so the row that slid into its place is not skipped. For example, removing row
  // 2 of 5 sets index to 1, and the loop raises it to 2, which is the former row 3.
  for (int index = 0; index < view.EntryCount(); ++index) {
    Wait(500);
    if (!view.IsEntryChecked(index)) continue;
    const std::string name = view.EntryName(index);
    if (context.ini.IsMakerMonitor(name)) {
      if (!RemoveMonitor(name, context)) continue;
    } else if (context.ini.IsMakerProcessor(name)) {
      if (!RemoveProcessor(name, context)) continue;
    } else {
      bool listed = true;
      const PrinterRemoval result = RemovePrinter(name, context, [&] {
        view.RemoveEntry(index);
        listed = false;
      });
      if (result == PrinterRemoval::EndWalk) return false;
      if (result == PrinterRemoval::NotRemoved) continue;
      removedAny = true;
      // RemovePrinter may succeed without calling the callback, which leaves the row listed, so
      // the index is stepped back only when the row actually went.
      if (!listed) --index;
      continue;
    }
    view.RemoveEntry(index);
    --index;
    removedAny = true;
  }
  return true;
}

}  // namespace

bool NoPrinterHoldsJobs(const std::function<void(const std::string&)>& log) {
  for (const std::string& name : LocalPrinterNames()) {
    OpenedPrinter printer(name);
    if (!printer.IsOpen()) {
      log(MessageWithName("IDS_ERR_OPENPRN", name));
      return false;
    }
    const OpenedPrinter::Read read = printer.ReadInfo();
    if (read != OpenedPrinter::Read::Ok) {
      log(MessageText(read == OpenedPrinter::Read::NoMemory ? "IDS_ERR_ALLOC" : "IDS_ERR_GETPRNINFO"));
      return false;
    }
    if (printer.Info().cJobs > 0) {
      log(MessageWithName("IDS_ERR_HAVEJOB2", name));
      return false;
    }
  }
  return true;
}

void RunRemovalEngine(RemovalView& view, const RemovalContext& context, const std::string& usbCaptionName) {
  bool removedAny = false;
  if (WalkEntries(view, context, removedAny)) {
    if (view.UsbDriverRequested()) RemoveUsbDriver(context.host64, usbCaptionName, context.log);
    if (removedAny && view.ConfirmRestart()) RestartComputer();
  }
  if (view.EntryCount() > 0) {
    view.Log(MessageText("IDS_SELECTPRN1"));
    view.SetControls(RemovalView::Controls::AllEnabled);
  } else {
    view.SetControls(RemovalView::Controls::OnlyExit);
  }
  view.FinishLog();
}
