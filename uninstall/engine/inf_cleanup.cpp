/*
 * Finds and deletes the INF files in the Windows inf folder that list a printer in one of the
 * maker's manufacturer sections, together with their compiled PNF files. All file names are
 * collected first, and only then is each one checked and deleted. That way the find handle is
 * closed before any file is removed.
 */
#include "inf_cleanup.h"

#include <vector>

#include "fileapi.h"
#include "profileapi.h"
#include "sysinfoapi.h"

namespace {

std::vector<std::string> ManufacturerSections(const UninstallIni& ini) {
  const std::string manufacturer = ini.Manufacturer();
  if (manufacturer.empty()) return {"VELTRAN", "ORVA", "ORVA.NTamd64", "VELTRAN.NTamd64"};
  return {manufacturer, manufacturer + ".NTamd64"};
}

void DeleteAsNormalFile(const std::string& path) {
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(path.c_str());
}

}  // namespace

bool InfBelongsToMaker(const std::string& infPath, const std::string& key, const UninstallIni& ini) {
  for (const std::string& section : ManufacturerSections(ini)) {
    char value[256] = {};
    ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, infPath.c_str());
    // An absent key yields the empty default, so a non-empty first character means a value exists.
    // A value longer than 255 characters is cut but still counts.
    if (value[0]) return true;
  }
  return false;
}

bool RemoveMakerInfFiles(const std::string& printerName, const UninstallIni& ini) {
  char windows[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
  // A length of zero means failure; a length of MAX_PATH or more means the buffer was too small.
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string folder = std::string(windows) + "\\inf";
  // INF model lines quote the name. For example, printer RKT-50 Class is looked up as the key
  // "RKT-50 Class" with its quotes.
  const std::string key = "\"" + printerName + "\"";
  std::vector<std::string> found;
  WIN32_FIND_DATAA data{};
  HANDLE search = ::FindFirstFileA((folder + "\\*.inf").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.emplace_back(data.cFileName);
    } while (::FindNextFileA(search, &data));
    ::FindClose(search);
  }
  for (const std::string& name : found) {
    const std::string path = folder + "\\" + name;
    if (!InfBelongsToMaker(path, key, ini)) continue;
    DeleteAsNormalFile(path);
    // Replaces the last three characters, whatever their case, with "PNF". For example, oem7.inf
    // gives oem7.PNF.
    if (name.size() >= 3) DeleteAsNormalFile(folder + "\\" + name.substr(0, name.size() - 3) + "PNF");
  }
  return true;
}
