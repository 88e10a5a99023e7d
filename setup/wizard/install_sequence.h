// The installation that Install starts: the checks on the interface thread, the worker thread that
// registers and copies while the progress window runs, the result, the utility program and the end of
// the wizard.
#pragma once

#include <string>

#include "ports.h"
#include "printer_inf_manager.h"
#include "setup_types.h"
#include "spooler_objects.h"
#include "usb_support.h"

class CDrivaneDlg;
class CProgressDlg;

// What the worker thread installs; filled on the interface thread, then only the worker touches it
// until the progress window has closed.
struct InstallJob {
  PortKind kind = PortKindParallel;
  int osType = 0;
  bool windows64 = false;
  std::string portText;
  std::string model;
  bool setAsDefault = false;
  bool raster = false;
  SerialSettings serial;
  DriverFileSet files;
  DriverInfo3 driver;
  PrinterInfo2 printer;
  LanguageMonitor languageMonitor;
  VendorComponents components;
  bool sharedUnidrvFiles = false;
  // The failure text, or the success text once the worker has ended.
  std::string message;
  CProgressDlg* progress = nullptr;
};

// Install pressed on the last page: a stop leaves the wizard as it was; otherwise the wizard ends.
void RunInstallation(CDrivaneDlg& frame);

// The worker's steps; sets the progress window's state once at the end.
void InstallWorker(InstallJob& job);
