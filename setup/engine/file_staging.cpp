/*
 * Copies a driver package file, given by name, into its destination folder, trying sources in
 * order. CopyPackageFile cuts the name to 200 characters and upper-cases it in place. For osType 2
 * to 4, the shared Unidrv file names are copied from cabinets extracted once into the temporary
 * folder, as tracked by g_cabinetsPending. For osType 5 to 7, they come from the driver store.
 * Every other name, and any cabinet attempt that asks to fall back, is copied from the package's
 * W32 or W64 folder. Error text is appended to message.
 */
#include "file_staging.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <vector>

#include "engine_environment.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "fixed_texts.h"
#include "fs_redirection.h"
#include "setupapi.h"
#include "sysinfoapi.h"
#include "winspool.h"

namespace {

constexpr std::size_t kMaxNameChars = 200;
// "n" + name may have at most 20 characters. A 19-character name becomes 20 and is accepted; a
// 20-character name is refused.
constexpr std::size_t kMaxRenamedChars = 20;

// This flag is true until the first cabinet attempt. exchange lets only one caller extract per
// reset, and ResetCabinetExtraction sets it again.
std::atomic<bool> g_cabinetsPending{true};

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A name from the configuration must name a file of the package folder, never a path elsewhere.
bool IsBareFileName(const std::string& name) {
  // Separators and the colon are refused, so neither relative paths, drive paths nor the dot names
  // get through.
  return name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsDirectory() {
  char buffer[MAX_PATH] = {};
  return GetWindowsDirectoryA(buffer, MAX_PATH) ? buffer : "";
}

std::string SystemDirectory() {
  char buffer[MAX_PATH] = {};
  return GetSystemDirectoryA(buffer, MAX_PATH) ? buffer : "";
}

std::string TempDirectory() {
  char buffer[MAX_PATH] = {};
  return GetTempPathA(MAX_PATH, buffer) ? buffer : "";
}

std::string DriverDirectory() {
  // A failed query gives an empty string, which callers turn into the IDS_ERR_GETDRIVERDIR text.
  char buffer[260] = {};
  DWORD needed = 0;
  return GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buffer), sizeof buffer, &needed)
             ? buffer
             : "";
}

std::string ProcessorDirectory() {
  char buffer[260] = {};
  DWORD needed = 0;
  return GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buffer), sizeof buffer, &needed)
             ? buffer
             : "";
}

std::string Join(const std::string& folder, const std::string& name) {
  // This avoids a doubled backslash: Join("C:\\Temp\\", "A") gives "C:\\Temp\\A".
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

// The result code of a failed copy: 32 and 5 without text, otherwise 0 with none written here.
int FailedCopyCode(DWORD error) {
  if (error == ERROR_SHARING_VIOLATION) return kCopyInUse;
  if (error == ERROR_ACCESS_DENIED) return kCopyAccessDenied;
  return kCopyFailed;
}

// Cabinet callback: the shared Unidrv files (names as the cabinets hold them) into the temporary folder.
UINT CALLBACK ExtractUnidrvFile(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
  // Notifications other than a file in a cabinet return NO_ERROR, so the iteration goes on.
  if (notification != SPFILENOTIFY_FILEINCABINET) return NO_ERROR;
  static const char* const kWanted[] = {"unidrvui.dll", "unidrv.dll",   "unires.dll",
                                        "unidrv.hlp",   "stdnames.gpd", "ttfsub.gpd"};
  auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(param1);
  // Names are matched exactly and case-sensitively against the lower-case names as the cabinets
  // hold them.
  const bool wanted = std::any_of(std::begin(kWanted), std::end(kWanted),
                                  [&](const char* name) { return std::string(info->NameInCabinet) == name; });
  if (!wanted) return FILEOP_SKIP;
  // The context is the temporary folder string, which ends in a backslash as GetTempPathA returns
  // it.
  const std::string target = *static_cast<const std::string*>(context) + info->NameInCabinet;
  // A target that does not fit the MAX_PATH buffer of FullTargetName is skipped. The copy includes
  // the terminator.
  if (target.size() >= MAX_PATH) return FILEOP_SKIP;
  std::copy(target.c_str(), target.c_str() + target.size() + 1, info->FullTargetName);
  return FILEOP_DOIT;
}

// Step 2: the shared file out of the cabinets, through the temporary folder.
int CopyFromCabinets(const std::string& name, std::string& message, bool& fallBack) {
  // Only the first call after a reset extracts. If that extraction fails, fallBack sends
  // CopyPackageFile on to the package copy. Later calls read whatever the temporary folder holds.
  if (g_cabinetsPending.exchange(false) && !ExtractCabinetUnidrvFiles()) {
    fallBack = true;
    return kCopyFailed;
  }
  const std::string driverDir = DriverDirectory();
  if (driverDir.empty()) {
    message += EngineText("IDS_ERR_GETDRIVERDIR");
    return kCopyFailed;
  }
  // A failed copy also falls back to the package, without text.
  if (!CopyFileA(Join(TempDirectory(), name).c_str(), Join(driverDir, name).c_str(), FALSE)) {
    fallBack = true;
    return kCopyFailed;
  }
  return kCopied;
}

// Step 3: the shared file out of the first ntprint folder of the driver store.
int CopyFromDriverStore(const std::string& name, std::string& message) {
  const bool windows64 = Engine().windows64;
  // When ok() reports false, the copy fails with no text appended.
  FsRedirectionOff redirection(windows64);
  if (!redirection.ok()) return kCopyFailed;
  const std::string repository = WindowsDirectory() + "\\System32\\DriverStore\\FileRepository\\";
  WIN32_FIND_DATAA found{};
  // Only the first folder matching ntprint* is used. The search handle stays open until the copy
  // is done, and it is closed on each path below.
  HANDLE search = FindFirstFileA((repository + "ntprint*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const std::string system = SystemMessage(GetLastError());
    message += kTextCantFindSystemFiles;
    if (!system.empty()) message += "\r\n" + system;
    return kCopyFailed;
  }
  const std::string source = repository + found.cFileName + (windows64 ? "\\AMD64\\" : "\\I386\\") + name;
  const std::string driverDir = DriverDirectory();
  if (driverDir.empty()) {
    FindClose(search);
    message += EngineText("IDS_ERR_GETDRIVERDIR");
    return kCopyFailed;
  }
  if (CopyFileA(source.c_str(), Join(driverDir, name).c_str(), FALSE)) {
    // A failed FindClose turns a successful copy into a failure.
    if (FindClose(search)) return kCopied;
    message += kTextCantCloseSearchHandle;
    return kCopyFailed;
  }
  const DWORD error = GetLastError();
  FindClose(search);
  // Sharing violations and access denials return their own codes without text.
  if (const int code = FailedCopyCode(error)) return code;
  message += EngineText("IDS_ERR_COPYFIEL") + name;
  const std::string system = SystemMessage(error);
  if (!system.empty()) message += "\r\n" + system + source;
  return kCopyFailed;
}

// The destination folder of a package copy; empty with the text written when it cannot be had.
std::string DestinationFolder(CopyTarget target, int osType, std::string& message) {
  switch (target) {
    case CopyTarget::DriverDir:
    case CopyTarget::DriverVersionDir: {
      std::string folder = DriverDirectory();
      if (folder.empty()) {
        message += EngineText("IDS_ERR_GETDRIVERDIR");
        return "";
      }
      // CreateDirectoryA results are ignored, so an existing folder is fine.
      CreateDirectoryA(folder.c_str(), nullptr);
      if (target == CopyTarget::DriverVersionDir) {
        folder = Join(folder, "3");
        CreateDirectoryA(folder.c_str(), nullptr);
      }
      return folder;
    }
    case CopyTarget::ProcessorDir: {
      const std::string folder = ProcessorDirectory();
      if (folder.empty())
        message += EngineText("IDS_ERR_GETPRODIR");
      else
        CreateDirectoryA(folder.c_str(), nullptr);
      return folder;
    }
    case CopyTarget::SystemDir:
    case CopyTarget::SystemDirIfMissing:
    case CopyTarget::WbemDirIfMissing: {
      std::string folder = SystemDirectory();
      if (folder.empty()) {
        message += EngineText("IDS_ERR_GETSYSDIR");
        return "";
      }
      // The wbem subfolder is used only when osType lies outside 5 to 7. For 5 to 7, the system
      // folder itself is the target.
      if (target == CopyTarget::WbemDirIfMissing && !(osType >= 5 && osType <= 7)) {
        folder = Join(folder, "wbem");
        CreateDirectoryA(folder.c_str(), nullptr);
      }
      return folder;
    }
    case CopyTarget::LogDir: {
      const std::string windows = WindowsDirectory();
      // At least the drive root is needed: "C:\\Windows" gives "C:\\ORVADriverlog".
      if (windows.size() < 3) {
        message += EngineText("IDS_ERR_GETWINDIR");
        return "";
      }
      const std::string folder = windows.substr(0, 3) + "ORVADriverlog";
      CreateDirectoryA(folder.c_str(), nullptr);
      return folder;
    }
  }
  // This is reached only for a CopyTarget value outside the cases above.
  message += EngineText("IDS_ERR_DIRTYPE");
  return "";
}

// Steps 4-8: the file out of the package folder of the running Windows' width.
int CopyFromPackage(const std::string& name, CopyTarget target, int osType, bool rename, std::string& message) {
  // An empty name, or one beginning with '0', fails without text.
  if (name.empty() || name[0] == '0') return kCopyFailed;
  if (!IsBareFileName(name) || (rename && name.size() + 1 > kMaxRenamedChars)) {
    message += EngineText("IDS_ERR_COPYFIEL") + (rename ? "n" + name : name);
    return kCopyFailed;
  }
  const std::string folder = DestinationFolder(target, osType, message);
  if (folder.empty()) return kCopyFailed;
  // The IfMissing targets keep an existing file and report it as copied.
  if ((target == CopyTarget::SystemDirIfMissing || target == CopyTarget::WbemDirIfMissing) &&
      FileExists(Join(folder, name)))
    return kCopied;
  const std::string destinationName = rename ? "n" + name : name;
  // The source folder follows the width of the running Windows, whatever the target.
  const std::string source = EnginePackagePath(std::string(Engine().windows64 ? "W64" : "W32") + "\\" + name);
  const std::string destination = Join(folder, destinationName);
  // FsRedirectionOff is given true only for SystemDir copies on 64-bit Windows.
  FsRedirectionOff redirection(target == CopyTarget::SystemDir && Engine().windows64);
  // Setting only the archive attribute clears read-only on an existing destination, so CopyFileA
  // can overwrite it. A missing file just makes this call fail.
  SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  if (CopyFileA(source.c_str(), destination.c_str(), FALSE)) return kCopied;
  const DWORD error = GetLastError();
  if (const int code = FailedCopyCode(error)) return code;
  message += EngineText("IDS_ERR_COPYFIEL");
  const std::string system = SystemMessage(error);
  if (!system.empty()) message += destinationName + "\r\n" + system + EngineText("IDS_ERR_COPYFIEL1");
  return kCopyFailed;
}

}  // namespace

// Matching is by substring on an already upper-cased name: "UNIDRVUI.DLL" matches through
// "UNIDRV".
bool IsSharedUnidrvFile(const std::string& upperName) {
  for (const char* part : {"UNIDRV", "STDNAMES", "TTFSUB", "UNIRES"})
    if (upperName.find(part) != std::string::npos) return true;
  return false;
}

void ResetCabinetExtraction() {
  g_cabinetsPending = true;
}

bool ExtractCabinetUnidrvFiles() {
  const std::string folder =
      WindowsDirectory() + (Engine().windows64 ? "\\Driver Cache\\AMD64\\" : "\\Driver Cache\\i386\\");
  std::vector<std::string> cabinets;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "*.cab").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do cabinets.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
  }
  bool result = false;
  std::string target = TempDirectory();
  for (const auto& cabinet : cabinets)
    result = SetupIterateCabinetA((folder + cabinet).c_str(), 0, ExtractUnidrvFile, &target) != FALSE;
  return result;
}

int CopyPackageFile(std::string& name, CopyTarget target, int osType, bool rename, std::string& message) {
  // name is in and out, so the caller sees it cut and upper-cased.
  if (name.size() > kMaxNameChars) name.resize(kMaxNameChars);
  name = UpperCase(name);
  if (IsSharedUnidrvFile(name)) {
    // The cabinet route can fall through to the package copy. The driver store route below never
    // does.
    if (osType >= 2 && osType <= 4) {
      bool fallBack = false;
      const int result = CopyFromCabinets(name, message, fallBack);
      if (!fallBack) return result;
    } else if (osType >= 5 && osType <= 7) {
      return CopyFromDriverStore(name, message);
    }
  }
  return CopyFromPackage(name, target, osType, rename, message);
}

void CopySharedDriverFiles(int osType, bool usesSharedUnidrvFiles) {
  // For osType below 2, or without shared Unidrv use, nothing is copied. Each copy's result and
  // text are dropped.
  if (osType < 2 || !usesSharedUnidrvFiles) return;
  for (const char* file : {"TTFSUB.GPD", "STDNAMES.GPD", "UNIRES.DLL"}) {
    std::string name = file, ignored;
    CopyPackageFile(name, CopyTarget::DriverDir, osType, false, ignored);
  }
}
