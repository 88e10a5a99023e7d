#include "uninstall_ini.h"

#include <cstdlib>

#include "fileapi.h"
#include "profileapi.h"

namespace {

constexpr char kListFileName[] = "Uninstall.ini";
// Values are read into 30-byte buffers.
constexpr DWORD kValueBuffer = 30;
// Numbered keys carry one digit: entries 1...9.
constexpr int kMaxNumberedEntries = 9;

bool Contains(const std::string& text, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (text.find(name) != std::string::npos) return true;
  return false;
}

// Searches `folder` for an entry whose name contains the list file's name. The archive attribute is the
// only one the entry keeps, so that a read-only or hidden copy can be read like any other.
IniSearch SearchFolder(const std::string& folder, std::string& found) {
  WIN32_FIND_DATAA data{};
  HANDLE search = ::FindFirstFileA((folder + "\\*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return IniSearch::CannotSearch;
  IniSearch result = IniSearch::NotFound;
  do {
    if (std::string(data.cFileName).find(kListFileName) == std::string::npos) continue;
    ::SetFileAttributesA((folder + "\\" + data.cFileName).c_str(), FILE_ATTRIBUTE_ARCHIVE);
    found = folder + "\\" + kListFileName;
    result = IniSearch::Found;
    break;
  } while (::FindNextFileA(search, &data));
  ::FindClose(search);
  return result;
}

}  // namespace

IniLocation FindUninstallIni() {
  char current[257] = {};
  const DWORD length = ::GetCurrentDirectoryA(sizeof current, current);
  if (length == 0 || length >= sizeof current) return {IniSearch::NoCurrentDirectory, {}};
  std::string folder(current);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  IniLocation location;
  location.result = SearchFolder(folder, location.path);
  if (location.result == IniSearch::CannotSearch) return location;
  if (location.result == IniSearch::NotFound) {
    location.result = SearchFolder(folder + "\\DRVCONFIG", location.path);
    if (location.result == IniSearch::CannotSearch) location.result = IniSearch::NotFound;
  }
  return location;
}

const char* IniSearchMessageKey(IniSearch result) {
  switch (result) {
    case IniSearch::NoCurrentDirectory:
      return "IDS_ERR_GETSYSDIR";
    case IniSearch::CannotSearch:
      return "IDS_ERR_INVALID";
    case IniSearch::NotFound:
      return "IDS_ERR_NOINI";
    default:
      return nullptr;
  }
}

UninstallIni::UninstallIni(std::string path) : path_(std::move(path)) {
  printerNames_ = ReadNames("KVPRINTER", "PRINTERNUM", "PRINTERNAME");
  monitorNames_ = ReadNames("KVMONITOR", "MonitorNUM", "MONITORNAME");
  processorNames_ = ReadNames("KVPROC", "PROCNUM", "PROCNAME");
}

std::string UninstallIni::Read(const std::string& section, const char* key) const {
  char value[kValueBuffer] = {};
  ::GetPrivateProfileStringA(section.c_str(), key, "0", value, kValueBuffer, path_.c_str());
  return value;
}

// A counted entry that is absent, empty or "0" names nothing: as a substring it would match every name
// (or every name with the digit 0 in it), other vendors' objects among them.
std::vector<std::string> UninstallIni::ReadNames(const char* section, const char* countKey, const char* nameKey) const {
  int count = std::atoi(Read(section, countKey).c_str());
  if (count > kMaxNumberedEntries) count = kMaxNumberedEntries;
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) {
    const std::string key = nameKey + std::string(1, static_cast<char>('0' + n));
    std::string name = Read(section, key.c_str());
    if (!name.empty() && name != "0") names.push_back(std::move(name));
  }
  return names;
}

bool UninstallIni::IsMakerDriver(const std::string& driverName) const {
  return Contains(driverName, printerNames_);
}

bool UninstallIni::IsMakerMonitor(const std::string& name) const {
  return Contains(name, monitorNames_);
}

bool UninstallIni::IsMakerProcessor(const std::string& name) const {
  return Contains(name, processorNames_);
}

std::string UninstallIni::Manufacturer() const {
  const std::string value = Read("KVPRINTER", "MANUFACTURER");
  return value == "0" ? std::string() : value;
}

bool NamesPlainFile(const std::string& value) {
  if (value.empty() || value == "0" || value == "." || value == "..") return false;
  return value.find_first_of("\\/:") == std::string::npos;
}
