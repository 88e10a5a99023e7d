// The removal walk: the checked entries of the main dialog's list removed in list order on one worker
// thread, then the USB driver on request and the restart offer. The walk reaches the dialog only through
// RemovalView, whose calls the dialog answers on its own thread (synchronous window messages).
#pragma once

#include <string>

#include "removal_context.h"

class RemovalView {
 public:
  virtual ~RemovalView() = default;
  virtual int EntryCount() = 0;
  virtual std::string EntryName(int index) = 0;
  virtual bool IsEntryChecked(int index) = 0;
  virtual void RemoveEntry(int index) = 0;
  virtual void Log(const std::string& line) = 0;
  // Disables the list and every button (the walk starts), or enables them again (it ended).
  enum class Controls { Disabled, AllEnabled, OnlyExit };
  virtual void SetControls(Controls controls) = 0;
  virtual bool UsbDriverRequested() = 0;
  // Shows the restart dialog; true when the person answered Yes.
  virtual bool ConfirmRestart() = 0;
  // Widens the log's horizontal scroll range to its longest line and selects the last line.
  virtual void FinishLog() = 0;
};

// What the Uninstall button checks before the walk: every local printer opened and read, none with
// queued jobs. False, with the reason logged (IDS_ERR_HAVEJOB2, IDS_ERR_OPENPRN, IDS_ERR_GETPRNINFO or
// IDS_ERR_ALLOC), when a printer stops it.
bool NoPrinterHoldsJobs(const std::function<void(const std::string&)>& log);

// The walk itself (the worker thread's body). The dialog disables its controls before it starts the
// worker, so that no second click reaches them; the walk enables them again at its end.
void RunRemovalEngine(RemovalView& view, const RemovalContext& context, const std::string& usbCaptionName);
