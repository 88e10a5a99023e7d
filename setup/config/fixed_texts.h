// Texts of the setup program that are not looked up in a language file: the same in every language.
#pragma once

inline constexpr char kTextCantLoadLicense[] = "Can't load file License.txt!";
inline constexpr char kTextNotSupportInstalling[] = "Not suppot the installing!";
inline constexpr char kTextCantLoadKvUsbInt[] = "Can not load KvUsbInt.dll";
inline constexpr char kTextOpenFunctionError[] = "open function error";
inline constexpr char kTextCantFindUsbDevice[] = "Can not find USB device.";
inline constexpr char kTextWriteIdError[] = "write ID error";
inline constexpr char kTextGetDeviceIdError[] = "Get Device ID error";
inline constexpr char kTextLoadLibraryFailed[] = "load library failed!";
inline constexpr char kTextFailedToSetPrinterId[] = "Failed to set Printer ID!";
inline constexpr char kTextCantLoadKernel32[] = "Can't Load Kernel32.dll";
inline constexpr char kTextNoDisableRedirection[] = "Can't Get Function Wow64DisableWow64FsRedirection Address";
inline constexpr char kTextNoRevertRedirection[] = "Can't Get Function Wow64RevertWow64FsRedirection Address";
inline constexpr char kTextStartSpoolServiceError[] = "StartSpoolService error";
// A printf format: the error number as %u.
inline constexpr char kTextStartSpoolServiceErrorCode[] = "Start spool service error, error code = %u";
inline constexpr char kTextCantCloseSearchHandle[] = "Couldn't close search handle.";
inline constexpr char kTextCantFindSystemFiles[] = "Couldn't find system files.";
// Title of the setup program's error message boxes.
inline constexpr char kTextErrorTitle[] = "ERROR";
// Tooltip of the raster check box of the port page, in every language (UTF-16, for the W tooltip
// messages, so it reads the same whatever the system's code page).
inline constexpr char16_t kTextRasterTooltip[] = u"按“F1”查看帮助";
