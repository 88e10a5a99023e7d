// The worker thread of an installation: monitors and processor registered or updated, the driver's
// files staged, driver and printer added, the port records written. It stops at the first failure,
// with its text in the job's message, and sets the progress window's state once at its end.
#include "file_staging.h"
#include "install_sequence.h"
#include "my_string.h"
#include "progress_dlg.h"
#include "spooler_objects.h"

namespace {

// A file entry counts only when non-empty and not starting with '0', so "0" marks an absent
// optional file.
bool Named(const std::string& value) {
  return !value.empty() && value[0] != '0';
}

// A copy fails when it wrote a text, and also when the destination was in use or refused: the file
// the spooler would load is then not the package's.
bool Copy(std::string name, CopyTarget target, InstallJob& job) {
  const int result = CopyPackageFile(name, target, job.osType, false, job.message);
  // The message was cleared when the worker began, so text in it here comes from this copy's
  // failure.
  if (!job.message.empty()) return false;
  if (result != kCopyInUse && result != kCopyAccessDenied) return true;
  const CMyString& texts = MessageTexts();
  // The text reads: first text, file name, line break, second text.
  job.message = std::string(texts.GetText("IDS_ERR_COPYFIEL")) + name + "\r\n";
  job.message += texts.GetText("IDS_ERR_COPYFIEL1");
  return false;
}

bool Fail(InstallJob& job, const char* key) {
  job.message = MessageTexts().GetText(key);
  return false;
}

bool RegisterComponents(InstallJob& job) {
  // The monitor and processor checks return flags that are OR'd, and one UpdateComponents runs
  // only when either asks for it; USB ports also need the port enumeration to succeed.
  const int monitors = EnsureMonitors(job.osType, job.portText, job.components, job.message);
  if (monitors == kMonitorFailed) return false;
  const int processor = EnsureProcessor(job.osType, job.components, job.message);
  if (processor == kProcessorFailed) return false;
  const int flags = monitors | processor;
  if (flags != 0 && !UpdateComponents(flags, job.osType, job.components, job.message)) return false;
  return job.kind != PortKindUsb || CheckPortEnumeration(job.message);
}

bool StageFiles(InstallJob& job) {
  const DriverFileSet& files = job.files;
  // The four core files are required; a missing one fails before any copy.
  if (files.configFile.empty() || files.dataFile.empty() || files.driverPath.empty() || files.helpFile.empty())
    return Fail(job, "IDS_ERR_LOSTDRIVERFILE");
  // Copies stop at the first failure, leaving files already copied in place.
  for (const std::string& file : {files.configFile, files.dataFile, files.driverPath, files.helpFile})
    if (!Copy(file, CopyTarget::DriverDir, job)) return false;
  for (const std::string& file : {files.dataFileDLLName, files.dataOemuiDLL, files.dataOemuniDLL, files.dataOemuniini})
    if (Named(file) && !Copy(file, CopyTarget::DriverDir, job)) return false;
  if (Named(files.controlFontFile) && !Copy(files.controlFontFile, CopyTarget::DriverVersionDir, job)) return false;
  if (Named(files.usbInternalID) && !Copy(files.usbInternalID, CopyTarget::DriverVersionDir, job)) return false;
  for (const std::string& file : files.languageResourceFiles)
    if (Named(file) && !Copy(file, CopyTarget::DriverVersionDir, job)) return false;
  for (const std::string& file : {files.driverlogINI, files.driverlogViewer})
    if (Named(file) && !Copy(file, CopyTarget::LogDir, job)) return false;
  // On osType 3 without 64-bit Windows, three system files are copied only where missing.
  if (job.osType == 3 && !job.windows64) {
    if (!Copy("srclient.dll", CopyTarget::SystemDirIfMissing, job)) return false;
    if (!Copy("framedyn.dll", CopyTarget::WbemDirIfMissing, job)) return false;
    if (!Copy("newdev.dll", CopyTarget::SystemDirIfMissing, job)) return false;
  }
  CopySharedDriverFiles(job.osType, job.sharedUnidrvFiles);
  // This check runs after CopySharedDriverFiles, so those files are copied even when it then
  // fails.
  if (job.sharedUnidrvFiles && files.dataFileDLLName.empty()) return Fail(job, "IDS_ERR_LOSTDRIVERFILE");
  return true;
}

bool AddDriverAndPrinter(InstallJob& job) {
  // A USB language monitor is registered, or updated when outdated, before the driver that names
  // it as its monitor.
  if (job.kind == PortKindUsb && Named(job.languageMonitor.dllName)) {
    const int result = EnsureLanguageMonitor(job.osType, job.portText, job.components, job.message);
    if (result == kMonitorFailed) return false;
    if (result == kLanguageMonitorOutdated && !UpdateLanguageMonitor(job.components, job.message)) return false;
  }
  DRIVER_INFO_3A driver = AsDriverInfo3A(job.driver);
  // The driver is added before the queue that uses it; a zero result fails.
  if (AddDriver(driver, job.message) == 0) return false;
  if (job.kind == PortKindUsb) RecordPrinterPort(job.portText, job.windows64);
  std::string name = job.printer.printerName;
  // AddPrinterQueue may change name; an empty name ends successfully without setting the default,
  // the spool directory or the serial settings.
  if (AddPrinterQueue(AsPrinterInfo2A(job.printer), job.kind == PortKindUsb, name, job.message) == 0) return false;
  if (name.empty()) return true;
  if (job.setAsDefault) SetDefaultPrinterByName(name);
  if (Named(job.files.driverlogINI) && (job.osType == 3 || job.osType == 4)) FixSpoolDirectory(name);
  if (job.kind == PortKindSerial) WriteSerialSettings(job.portText, job.serial);
  return true;
}

}  // namespace

void InstallWorker(InstallJob& job) {
  job.message.clear();
  // The chain stops at the first failing step; success replaces the message with the restart text,
  // a failure keeps the step's own text.
  const bool installed = RegisterComponents(job) && StageFiles(job) && AddDriverAndPrinter(job);
  if (installed) {
    job.message = MessageTexts().GetText(job.kind == PortKindUsb ? "IDS_INF_USBRESTART" : "IDS_INF_NTRESTART");
    // The progress window's state is set exactly once, after all work.
    job.progress->ProgressState = kProgressSucceeded;
  } else {
    job.progress->ProgressState = kProgressFailed;
  }
}
