// The printer-class install: the USB index of the connected printer-class printer and the package's
// installer started with the INF and hardware id of the model.
#pragma once

#include <functional>
#include <string>

struct ClassInstallRequest {
  std::string model;
  std::string infRelativePath;  // "W32\Setup.inf", ... (the configuration's ClassInstallInfRelativePath)
  // The setup.ini USBCLASSPRINTER value of a key such as "RKT-50(U)1"; "ERR" when absent.
  std::function<std::string(const std::string& key)> hardwareIdOf;
  bool setAsDefault = false;
  std::string driverlogViewer;  // the model's DriverlogViewer and DriverlogINI, copied to the log folder
  std::string driverlogINI;
  int osType = 0;
};

// The installer's parameters for an INF path, hardware id and key.
std::string ClassInstallParameters(const std::string& infPath, const std::string& hardwareId, const std::string& key,
                                   bool setAsDefault);
// False with the message shown when the printer or its hardware id is not found; true once the
// installer was started (the caller then ends the wizard).
bool ClassInstall(const ClassInstallRequest& request);
