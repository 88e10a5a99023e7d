/*
 * Runs an installation in two halves. PrepareJob, on the interface thread, copies the wizard's
 * choices into an InstallJob, checks OS support, settles the port kind and reads the driver,
 * printer and monitor descriptions; a USB port may instead go to the printer-class installer.
 * RunInstallation then runs InstallWorker on its own thread while the progress window is modal,
 * shows the job's message, starts Setlink and ends the wizard.
 */
#include "install_sequence.h"

#include "afxwin.h"
#include "confirm_page.h"
#include "drivane_dlg.h"
#include "engine_environment.h"
#include "errhandlingapi.h"
#include "file_staging.h"
#include "fixed_texts.h"
#include "language_choice.h"
#include "my_string.h"
#include "package_paths.h"
#include "progress_dlg.h"
#include "shellapi.h"
#include "spooler_objects.h"
#include "usb_class_install.h"

namespace {

std::string Message(const char* key) {
  return MessageTexts().GetText(key);
}

void ShowMessage(const char* key) {
  AfxMessageBox(Message(key));
}

// The OS support keys checked when Install is pressed (Vista was checked on the OS page).
bool CheckOsSupport(const PortSection& ports, OsType os) {
  // Only these four OS types are checked; any other value passes.
  const struct {
    OsType os;
    int supported;
    const char* message;
  } rules[] = {{OsType2003, ports.system2003Supported, "IDS_NOTSUPPORT2003"},
               {OsTypeNT, ports.systemNTSupported, "IDS_NOTSUPPORTNT"},
               {OsType2008, ports.system2008Supported, "IDS_NOTSUPPORT2008"},
               {OsTypeWin7, ports.systemWin7Supported, "IDS_NOTSUPPORTWin7"}};
  for (const auto& rule : rules)
    if (rule.os == os && rule.supported == 0) {
      ShowMessage(rule.message);
      return false;
    }
  return true;
}

enum class UsbPath { Vendor, ClassInstalled, Stop };

// The USB mode of the package decides between the printer-class installer (modes 0 and 1) and the
// vendor driver (mode 2; any other value is taken as 2).
UsbPath ChooseUsbPath(CDrivaneDlg& frame, const InstallJob& job) {
  // Example: mode 2 installs the vendor driver and the job continues as USB; with a vendor-driven
  // printer found, mode 1 stops and mode 0 installs the vendor driver instead.
  const int mode = ReadDeviceInt("SupportedUSBMODE");
  if (mode != 0 && mode != 1) {
    InstallVendorUsbDriver();
    return UsbPath::Vendor;
  }
  const UsbDeviceClass scan = ScanUsbDevices();
  if (scan == UsbMixed) {
    ShowMessage("IDS_ERR_ONEPRINTER");
    return UsbPath::Stop;
  }
  if (scan == UsbVendorDriver) {
    if (mode == 1) {
      ShowMessage("IDS_ERR_CLASSPRINTERIDERROR");
      return UsbPath::Stop;
    }
    InstallVendorUsbDriver();
    return UsbPath::Vendor;
  }
  CPrinterInfManager& description = frame.Description();
  const DriverFileSet files =
      description.ReadFileSet(job.model, static_cast<OsType>(job.osType), job.raster, PortKindUsb);
  ClassInstallRequest request;
  request.model = job.model;
  request.infRelativePath = ClassInstallInfRelativePath(job.windows64);
  request.hardwareIdOf = [](const std::string& key) {
    // Keys missing from the USBCLASSPRINTER section read as "ERR".
    return ReadSetupString(kSetupIniRelativePath, "USBCLASSPRINTER", key.c_str(), "ERR");
  };
  request.setAsDefault = job.setAsDefault;
  request.driverlogViewer = files.driverlogViewer;
  request.driverlogINI = files.driverlogINI;
  request.osType = job.osType;
  // The installer copies the log viewer and its INI to the log folder itself.
  if (!ClassInstall(request)) return UsbPath::Stop;
  // The wizard is closed here and PrepareJob then returns false, so RunInstallation shows no
  // progress window or message and starts no Setlink.
  frame.CloseAfterInstall();
  return UsbPath::ClassInstalled;
}

// The port number a USB port text names: the digit after its last underscore.
int UsbPortNumber(const std::string& portText) {
  // Only one digit is read: "USB_Port_3" gives 3, "USB_12" gives 1, and a text with no underscore
  // or nothing after it gives 0.
  const auto underscore = portText.rfind('_');
  if (underscore == std::string::npos || underscore + 1 >= portText.size()) return 0;
  const char digit = portText[underscore + 1];
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

// The printer's USB id must match the chosen port; the person may have it changed.
bool CheckVendorUsbId(const std::string& portText, bool typicalMode) {
  const int id = ReadVendorUsbId();
  // -2 stops without a message; -1 means no id, which stops only in advanced mode.
  if (id == -2) return false;
  if (!typicalMode && id == -1) {
    ShowMessage("IDS_ERR_NOUSBDEVICE");
    return false;
  }
  if (id < 0) return true;
  // The id maps to a port number 1 to 8: id 10 gives 10 % 8 + 1 = 3. Typical mode expects 1,
  // advanced mode the chosen port's number, and either offers to write the expected id.
  const int n = id % 8 + 1;
  if (typicalMode) {
    if (n == 1) return true;
    if (AfxMessageBox(Message("IDS_INF_CHANGEID"), MB_YESNO) != IDYES) return false;
    return WriteVendorUsbId(1);
  }
  if (portText.find("_" + std::to_string(n)) != std::string::npos) return true;
  const int p = UsbPortNumber(portText);
  if (p == n) return true;
  if (AfxMessageBox(Message("IDS_INF_CHANGEID"), MB_YESNO) != IDYES) return false;
  // Writes the port's own number, which is 0 when the text has no digit after its last underscore.
  if (WriteVendorUsbId(p)) return true;
  AfxMessageBox(kTextFailedToSetPrinterId);
  return false;
}

// Collects the request and runs the checks; false when the installation stops here (its message shown).
bool PrepareJob(CDrivaneDlg& frame, InstallJob& job, bool& classInstalled) {
  const WizardChoices choices = frame.Choices();
  CSetupConfirm& page = frame.ConfirmPage();
  job.model = choices.model;
  job.osType = choices.osType;
  job.setAsDefault = choices.setAsDefault;
  job.windows64 = IsWindows64();
  job.portText = page.PortText();
  job.raster = page.Raster();
  job.serial = page.Serial();
  if (job.model.empty()) {
    ShowMessage("IDS_ERR_SELPRINTER");
    return false;
  }
  CPrinterInfManager& description = frame.Description();
  description.SetSeries(choices.series);
  const PortSection ports = ReadPortSection(SeriesFileRelativePath(choices.series, job.windows64), job.model);
  if (!CheckOsSupport(ports, choices.osType)) return false;

  // Any port text containing "USB_" is USB, before the name lookup decides the other kinds.
  if (job.portText.find("USB_") != std::string::npos) {
    const UsbPath path = ChooseUsbPath(frame, job);
    classInstalled = path == UsbPath::ClassInstalled;
    // Only the vendor path continues; a class install or a stop ends preparation.
    if (path != UsbPath::Vendor) return false;
    job.kind = PortKindUsb;
  } else if (const std::optional<PortKind> kind = PortKindOfName(job.portText)) {
    job.kind = *kind;
  } else {
    ShowMessage("IDS_ERR_NOSUPPORTINTERFACE");
    return false;
  }

  const OsType os = choices.osType;
  job.files = description.ReadFileSet(job.model, os, job.raster, job.kind);
  job.driver = description.ReadDriverInfo(job.model, os, job.raster, job.kind);
  job.printer = description.ReadPrinterInfo(job.model, os, job.raster, job.kind);
  job.printer.portName = job.portText;
  if (job.kind == PortKindNetwork) {
    std::string portName;
    // A network port is created from the confirm page's address and its new name used instead of
    // the port text.
    if (!AddNetworkPort(page.IpAddress(), portName)) return false;
    job.printer.portName = portName;
  }
  job.languageMonitor = description.ReadLanguageMonitor(os, job.kind);
  // Only USB printers get the language monitor as their driver monitor; typical mode is
  // installMode 1.
  job.driver.monitorName = job.kind == PortKindUsb ? job.languageMonitor.name : std::string();
  if (job.kind == PortKindUsb && !CheckVendorUsbId(job.portText, choices.installMode == 1)) return false;
  job.printer.printerName = job.model + PrinterNameSuffix(job.portText);
  if (job.kind == PortKindUsb) {
    const std::string registered = RegisteredUsbPortName(job.portText);
    // The registered USB port name replaces the port text and is recorded with its
    // supported-device value.
    job.printer.portName = registered;
    RecordUsbPortName(registered, static_cast<DWORD>(ReadSupportedUsbDevice(registered)), job.windows64);
  }
  job.components = VendorComponentsFrom(description.ReadMonitors(os), job.languageMonitor, job.printer.printProcessor,
                                        job.files.processorDLLName, description.PackageProcessorVersion());
  job.sharedUnidrvFiles = description.UsesSharedUnidrvFiles(job.model, os, job.raster);
  return true;
}

UINT WorkerThread(LPVOID parameter) {
  InstallWorker(*static_cast<InstallJob*>(parameter));
  return 0;
}

void StartSetlink() {
  // Starts Setlink from the package folder with the argument "999" and does not wait for it.
  const std::string program = PackagePath("Setlink\\Setlink.exe");
  ::ShellExecuteA(nullptr, nullptr, program.c_str(), "999", nullptr, SW_SHOWNORMAL);
}

}  // namespace

void RunInstallation(CDrivaneDlg& frame) {
  InstallJob job;
  bool classInstalled = false;
  if (!PrepareJob(frame, job, classInstalled)) return;

  frame.ShowWindow(SW_MINIMIZE);
  ::SetWindowPos(frame.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CProgressDlg progress(CurrentLanguage().chineseFont);
  progress.osType = job.osType;
  job.progress = &progress;
  // Created suspended so auto-delete can be cleared first; the thread object is then kept until
  // this function deletes it after Join.
  CWinThread* worker = AfxBeginThread(WorkerThread, &job, CREATE_SUSPENDED);
  if (!worker) {
    // Without a thread no progress window is shown and the error text becomes the message.
    job.message = SystemMessage(::GetLastError());
  } else {
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    progress.DoModal();
    worker->Join();
    delete worker;
  }
  // An empty message gets the restart text; Setlink starts and the wizard ends whether the worker
  // succeeded or failed.
  AfxMessageBox(job.message.empty() ? Message("IDS_INF_NTRESTART") : job.message, MB_OK);
  StartSetlink();
  frame.CloseAfterInstall();
}
