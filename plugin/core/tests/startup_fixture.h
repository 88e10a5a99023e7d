// A fresh machine for the plug-in's start-up, text and page tests: this process attached as a host program,
// the plug-in's process-wide state reset, language files written into the printer driver folder or the
// per-user data folder, and the plug-in's language key read and written directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "temp_machine.h"
#include "windef.h"

class PluginMachineTest : public vwin::testing::MachineTest {
 protected:
  static constexpr DWORD kSentinel = 0xDEADBEEF;
  static constexpr const WCHAR* kHostProgram = u"C:\\Program Files\\Veltran\\host.exe";

  explicit PluginMachineTest(const vwin::testing::MachineSpec& spec = {});
  ~PluginMachineTest() override;

  // The plug-in's load into the process: the shell's folder functions, then the process attach with the
  // test program's module, which holds the plug-in's resources.
  void Start();
  static HMODULE PluginResources();

  // "C:\Windows\system32\spool\drivers\x64\3\" + name.
  static std::u16string DriverFile(std::u16string_view name);
  // The application data folder + "\ORVA\" + name.
  static std::u16string UserFile(std::u16string_view name);
  // Writes an INI text as UTF-16LE with a byte-order mark, creating the folders.
  void WriteIni(std::u16string_view windowsPath, std::u16string_view text);
  // The text of a file written by WriteIni (or copied from one); nullopt when it is missing.
  std::optional<std::u16string> ReadIni(std::u16string_view windowsPath) const;
  bool Exists(std::u16string_view windowsPath) const;

  // The language key HKEY_CURRENT_USER\SOFTWARE\VELTRAN\LANGUAGE\.
  static void SetLanguageValue(const WCHAR* name, std::u16string_view text);
  static std::optional<std::u16string> LanguageValue(const WCHAR* name);
  // The stored size of a value in bytes (0 when it is missing).
  static DWORD LanguageValueBytes(const WCHAR* name);
  static bool LanguageKeyExists();
  // Removes the language key with its values.
  static void DeleteLanguageKey();
};
