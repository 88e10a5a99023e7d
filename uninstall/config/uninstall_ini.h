// The uninstaller's component list "Uninstall.ini": where it is found (the current directory, else its
// DRVCONFIG folder), the names of the maker's printers, monitors and print processors, the per-family
// file and key names, and the matching rules that decide what belongs to the maker.
#pragma once

#include <string>
#include <vector>

#include "setup_types.h"

enum class IniSearch { Found, NoCurrentDirectory, CannotSearch, NotFound };

struct IniLocation {
  IniSearch result = IniSearch::NotFound;
  std::string path;  // "<folder>\Uninstall.ini" when found
};

// Looks in the current directory, then in its DRVCONFIG folder, for the first entry whose name contains
// "Uninstall.ini" (case-sensitive); that entry alone is given the archive attribute as its only one.
IniLocation FindUninstallIni();

// The IDS_ key of the message a failed search shows; nullptr when the file was found.
const char* IniSearchMessageKey(IniSearch result);

class UninstallIni {
 public:
  UninstallIni() = default;
  explicit UninstallIni(std::string path);

  // A value as the program reads it: default "0", cut to 29 characters.
  std::string Read(const std::string& section, const char* key) const;

  const std::vector<std::string>& PrinterNames() const { return printerNames_; }
  const std::vector<std::string>& MonitorNames() const { return monitorNames_; }
  const std::vector<std::string>& ProcessorNames() const { return processorNames_; }

  // Whether a driver name, monitor name or processor name contains one of the maker's names.
  bool IsMakerDriver(const std::string& driverName) const;
  bool IsMakerMonitor(const std::string& name) const;
  bool IsMakerProcessor(const std::string& name) const;

  // The manufacturer section of the maker's INF files; empty for "0" or absent (the built-in names).
  std::string Manufacturer() const;

 private:
  std::vector<std::string> ReadNames(const char* section, const char* countKey, const char* nameKey) const;

  std::string path_;
  std::vector<std::string> printerNames_, monitorNames_, processorNames_;
};

// Whether a configured value names a file: not "0" or empty, and a plain file name (no folder, drive or
// "..") so that it stays inside the folder it is joined to.
bool NamesPlainFile(const std::string& value);
