// Printer drivers: the driver folder, adding a level-3 driver from the staged files, reading it back,
// enumerating, and deleting it with or without its files.
#include "base/base.h"
#include "registry/registry.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// Fixture on the default machine spec unless a derived class passes another; installed driver
// files land in the "3" subfolder of driver_dir().
class DriverTest : public SpoolerTest {
 protected:
  explicit DriverTest(const vwin::testing::MachineSpec& spec = {}) : SpoolerTest(spec) {}
  std::u16string version_dir() const { return driver_dir() + u"\\3"; }
  // The key of a version-3 driver in the Windows x64 environment only; the x86 test spells out its
  // own key.
  std::u16string driver_key(const std::u16string& name) const {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\" + name;
  }
  // Builds a level-3 record with fixed data and config file names and the given driver file. A
  // null environment or monitor stays null in the record.
  BOOL add_level3(const WCHAR* name, const WCHAR* driver_file, const WCHAR* environment = nullptr,
                  const WCHAR* monitor = nullptr, DWORD level = 3) {
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = const_cast<WCHAR*>(name);
    info.pEnvironment = const_cast<WCHAR*>(environment);
    info.pDriverPath = const_cast<WCHAR*>(driver_file);
    info.pDataFile = const_cast<WCHAR*>(u"RECEIPT.GPD");
    info.pConfigFile = const_cast<WCHAR*>(u"UNIDRVUI.DLL");
    info.pMonitorName = const_cast<WCHAR*>(monitor);
    // The same record goes out under whatever level is given, so a level-2 call reads only the
    // DRIVER_INFO_2 fields at the start of this DRIVER_INFO_3W.
    return AddPrinterDriverW(nullptr, level, reinterpret_cast<LPBYTE>(&info));
  }
  void stage_main_files() {
    // Places the three files that add_level3 names into the driver folder, where the add looks
    // them up by bare name.
    for (const auto* file : {u"UNIDRV.DLL", u"RECEIPT.GPD", u"UNIDRVUI.DLL"}) put_file(driver_dir() + u"\\" + file);
  }
};

TEST_F(DriverTest, DriverDirectoryWithTheTwoCallProtocol) {
  DWORD needed = 0;
  WCHAR wide[MAX_PATH];
  char ansi[MAX_PATH];
  const std::u16string expected = u"C:\\Windows\\System32\\spool\\DRIVERS\\x64";
  // The cases run in order and share needed. The size question sets it, the next case passes one
  // byte less and fails, and the wide case fills the buffer.
  run_cases({
      {"size question", [&] { return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"one byte short",
       [&] {
         return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(wide), needed - 1, &needed);
       },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"wide",
       [&] {
         return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(wide), sizeof wide, &needed);
       },
       TRUE, kSentinel},
      {"wide size", [&] { return needed == (expected.size() + 1) * sizeof(WCHAR); }, TRUE, kSentinel},
      {"ansi",
       [&] {
         return GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(ansi), sizeof ansi, &needed);
       },
       TRUE, kSentinel},
      {"level 2",
       [&] {
         // Only level 1 is accepted for the driver directory.
         return GetPrinterDriverDirectoryW(nullptr, nullptr, 2, reinterpret_cast<LPBYTE>(wide), sizeof wide, &needed);
       },
       FALSE, ERROR_INVALID_LEVEL},
      {"unknown environment",
       [&] {
         return GetPrinterDriverDirectoryW(nullptr, const_cast<WCHAR*>(u"Windows IA64"), 1,
                                           reinterpret_cast<LPBYTE>(wide), sizeof wide, &needed);
       },
       FALSE, ERROR_INVALID_ENVIRONMENT},
      {"another server",
       [&] {
         // A server other than this machine is refused as check_server refuses it, with
         // ERROR_INVALID_NAME.
         return GetPrinterDriverDirectoryW(const_cast<WCHAR*>(u"\\\\OTHER"), nullptr, 1, reinterpret_cast<LPBYTE>(wide),
                                           sizeof wide, &needed);
       },
       FALSE, ERROR_INVALID_NAME},
  });
  EXPECT_EQ(std::u16string(wide), expected);
  EXPECT_EQ(std::string(ansi), "C:\\Windows\\System32\\spool\\DRIVERS\\x64");
  // Another known environment gets its own folder: w32x86 for Windows NT x86.
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, const_cast<WCHAR*>(u"Windows NT x86"), 1,
                                         reinterpret_cast<LPBYTE>(wide), sizeof wide, &needed));
  EXPECT_EQ(std::u16string(wide), u"C:\\Windows\\System32\\spool\\DRIVERS\\w32x86");
}

TEST_F(DriverTest, AddingCopiesTheFilesIntoTheVersionFolderAndRecordsThem) {
  add_driver(u"Receipt Driver", {u"WVX3364UI.DLL", u"RECEIPT.GPD"});
  for (const auto* file : {u"UNIDRV.DLL", u"RECEIPT.GPD", u"UNIDRVUI.DLL", u"UNIDRV.HLP", u"WVX3364UI.DLL"})
    EXPECT_TRUE(exists(version_dir() + u"\\" + file)) << to_utf8(file);
  const std::u16string key = driver_key(u"Receipt Driver");
  // The registry holds bare file names; GetPrinterDriver puts the version folder in front of them
  // when reading back.
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"Driver", registry::View::native), u"UNIDRV.DLL");
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"Configuration File", registry::View::native),
            u"UNIDRVUI.DLL");
  EXPECT_EQ(registry::read_dword(HKEY_LOCAL_MACHINE, key, u"Version", registry::View::native), 3u);
}

TEST_F(DriverTest, AddingFailsWithThePlatformsErrors) {
  // The files are staged so that each case fails for the reason it names and not for a missing
  // file.
  stage_main_files();
  // cVersion 2 is the kernel-mode driver version; every other field is left null.
  DRIVER_INFO_3W version2{};
  version2.cVersion = 2;
  // Later cases depend on earlier ones. The level-2 add creates "Two", and the level-3 add of the
  // same name then succeeds as a replacement rather than failing as a duplicate.
  run_cases({
      {"missing driver file", [&] { return add_level3(u"Missing", u"NOSUCH.DLL"); }, FALSE, ERROR_FILE_NOT_FOUND},
      {"level 1", [&] { return add_level3(u"Level1", u"UNIDRV.DLL", nullptr, nullptr, 1); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"no record", [&] { return AddPrinterDriverW(nullptr, 3, nullptr); }, FALSE, ERROR_INVALID_PARAMETER},
      {"unknown environment", [&] { return add_level3(u"Env", u"UNIDRV.DLL", u"Windows ARM"); }, FALSE,
       ERROR_INVALID_ENVIRONMENT},
      {"unknown language monitor", [&] { return add_level3(u"Lm", u"UNIDRV.DLL", nullptr, u"No Such Monitor"); }, FALSE,
       ERROR_UNKNOWN_PRINT_MONITOR},
      {"kernel-mode version", [&] { return AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&version2)); }, FALSE,
       ERROR_INVALID_PARAMETER},
      {"level 2", [&] { return add_level3(u"Two", u"UNIDRV.DLL", nullptr, nullptr, 2); }, TRUE, kSentinel},
      {"again, replacing it", [&] { return add_level3(u"Two", u"UNIDRV.DLL"); }, TRUE, kSentinel},
  });
}

TEST_F(DriverTest, AnsiRecordWithDependentFiles) {
  stage_main_files();
  put_file(driver_dir() + u"\\TTFSUB.GPD");
  put_file(driver_dir() + u"\\UNIRES.DLL");
  // A MULTI_SZ: each name ends in a NUL, and the literal's own terminator ends the list.
  char dependent[] = "TTFSUB.GPD\0UNIRES.DLL\0";
  DRIVER_INFO_3A info{};
  info.cVersion = 3;
  info.pName = const_cast<char*>("RKT-50 Driver");
  info.pDriverPath = const_cast<char*>("UNIDRV.DLL");
  info.pDataFile = const_cast<char*>("RECEIPT.GPD");
  info.pConfigFile = const_cast<char*>("UNIDRVUI.DLL");
  info.pDependentFiles = dependent;
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  ASSERT_EQ(add_printer(u"RKT-50(S)", u"RKT-50 Driver", u"COM1:"), ERROR_SUCCESS);
  PrinterHandleCloser printer(open(u"RKT-50(S)"));
  DWORD needed = 0;
  SetLastError(kSentinel);
  // With no buffer, the ANSI level-3 call only reports the size it needs.
  EXPECT_FALSE(GetPrinterDriverA(printer.get(), nullptr, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverA(printer.get(), nullptr, 3, buffer.data(), needed, &needed));
  const auto* read = reinterpret_cast<const DRIVER_INFO_3A*>(buffer.data());
  EXPECT_EQ(read->cVersion, 3u);
  EXPECT_STREQ(read->pName, "RKT-50 Driver");
  EXPECT_STREQ(read->pEnvironment, "Windows x64");
  // File names come back as full paths in the version-3 folder of the local environment.
  EXPECT_STREQ(read->pConfigFile, "C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\UNIDRVUI.DLL");
  const std::string folder = "C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\";
  // The dependent files come back as a MULTI_SZ of full paths ended by a double NUL, so the
  // comparison uses an explicit length instead of stopping at the first NUL.
  const std::string expected = folder + "TTFSUB.GPD" + '\0' + folder + "UNIRES.DLL" + '\0' + '\0';
  EXPECT_EQ(std::string(read->pDependentFiles, expected.size()), expected);
  // Fields left out when adding come back as null pointers, not as empty strings.
  EXPECT_EQ(read->pHelpFile, nullptr);
  EXPECT_EQ(read->pMonitorName, nullptr);
}

TEST_F(DriverTest, GetPrinterDriverLevelsAndErrors) {
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_printer(u"Receipt", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  PrinterHandleCloser printer(open(u"Receipt"));
  PrinterHandleCloser server(open(u"", SERVER_ACCESS_ENUMERATE));
  // One fixed 2048-byte buffer serves every case, so each call is about the level or handle, never
  // the size.
  BYTE buffer[2048];
  DWORD needed = 0;
  run_cases({
      {"level 1", [&] { return GetPrinterDriverW(printer.get(), nullptr, 1, buffer, sizeof buffer, &needed); }, TRUE,
       kSentinel},
      {"level 2", [&] { return GetPrinterDriverW(printer.get(), nullptr, 2, buffer, sizeof buffer, &needed); }, TRUE,
       kSentinel},
      {"level 4", [&] { return GetPrinterDriverW(printer.get(), nullptr, 4, buffer, sizeof buffer, &needed); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"no such driver in that environment",
       [&] {
         // The driver exists only in the machine's own environment, so asking for Windows NT x86
         // finds nothing.
         return GetPrinterDriverW(printer.get(), const_cast<WCHAR*>(u"Windows NT x86"), 2, buffer, sizeof buffer,
                                  &needed);
       },
       FALSE, ERROR_UNKNOWN_PRINTER_DRIVER},
      {"server handle", [&] { return GetPrinterDriverW(server.get(), nullptr, 2, buffer, sizeof buffer, &needed); },
       FALSE, ERROR_INVALID_HANDLE},
      {"buffer without size", [&] { return GetPrinterDriverW(printer.get(), nullptr, 2, nullptr, 100, &needed); },
       FALSE, ERROR_INVALID_USER_BUFFER},
  });
  ASSERT_TRUE(GetPrinterDriverW(printer.get(), nullptr, 2, buffer, sizeof buffer, &needed));
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer);
  EXPECT_EQ(std::u16string(info->pDriverPath), version_dir() + u"\\UNIDRV.DLL");
  EXPECT_EQ(std::u16string(info->pDataFile), version_dir() + u"\\RECEIPT.GPD");
}

TEST_F(DriverTest, EnumerationWithTheTwoCallProtocol) {
  add_driver(u"Alpha");
  add_driver(u"Beta");
  // returned starts at 7 so the cases show that the calls overwrite it.
  DWORD needed = 0, returned = 7;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question", [&] { return EnumPrinterDriversW(nullptr, nullptr, 2, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"one byte short",
       [&] {
         // The buffer is sized from the needed value that the size question left.
         buffer.assign(needed, 0);
         return EnumPrinterDriversW(nullptr, nullptr, 2, buffer.data(), needed - 1, &needed, &returned);
       },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact size",
       [&] { return EnumPrinterDriversW(nullptr, nullptr, 2, buffer.data(), needed, &needed, &returned); }, TRUE,
       kSentinel},
      {"no count", [&] { return EnumPrinterDriversW(nullptr, nullptr, 2, buffer.data(), needed, &needed, nullptr); },
       FALSE, RPC_X_NULL_REF_POINTER},
  });
  ASSERT_EQ(returned, 2u);
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  // Alpha and Beta were added in name order, so this check does not tell insertion order from name
  // order.
  EXPECT_EQ(std::u16string(drivers[0].pName), u"Alpha");
  EXPECT_EQ(std::u16string(drivers[1].pName), u"Beta");
  EXPECT_EQ(std::u16string(drivers[1].pEnvironment), u"Windows x64");
  returned = 7;
  // An environment with no drivers succeeds with zero bytes and a zero count, not with an error.
  EXPECT_TRUE(EnumPrinterDriversW(nullptr, const_cast<WCHAR*>(u"Windows NT x86"), 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(DriverTest, DeletingADriverInUseAndItsUnusedFiles) {
  add_driver(u"Receipt Driver", {u"WVX3364UI.DLL"});
  add_driver(u"Label Driver");
  ASSERT_EQ(add_printer(u"Receipt", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  // The cases run in order. Both kinds of delete fail while a printer uses the driver. After the
  // printer is deleted, the delete with DPD_DELETE_UNUSED_FILES succeeds.
  run_cases({
      {"in use",
       [&] {
         return DeletePrinterDriverExW(nullptr, nullptr, const_cast<WCHAR*>(u"Receipt Driver"), DPD_DELETE_UNUSED_FILES,
                                       0);
       },
       FALSE, ERROR_PRINTER_DRIVER_IN_USE},
      {"in use, plain", [&] { return DeletePrinterDriverA(nullptr, nullptr, const_cast<char*>("Receipt Driver")); },
       FALSE, ERROR_PRINTER_DRIVER_IN_USE},
      {"unknown", [&] { return DeletePrinterDriverW(nullptr, nullptr, const_cast<WCHAR*>(u"No Driver")); }, FALSE,
       ERROR_UNKNOWN_PRINTER_DRIVER},
      {"another version",
       [&] {
         // Label Driver exists only as version 3, so a request for version 2 finds no driver.
         return DeletePrinterDriverExW(nullptr, nullptr, const_cast<WCHAR*>(u"Label Driver"),
                                       DPD_DELETE_SPECIFIC_VERSION, 2);
       },
       FALSE, ERROR_UNKNOWN_PRINTER_DRIVER},
      {"printer deleted",
       [&] {
         PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
         return DeletePrinter(printer.get());
       },
       TRUE, kSentinel},
      {"no longer in use",
       [&] {
         return DeletePrinterDriverExA(nullptr, nullptr, const_cast<char*>("Receipt Driver"), DPD_DELETE_UNUSED_FILES,
                                       0);
       },
       TRUE, kSentinel},
  });
  EXPECT_FALSE(exists(version_dir() + u"\\WVX3364UI.DLL"));  // only it used this file
  EXPECT_TRUE(exists(version_dir() + u"\\UNIDRV.DLL"));      // the label driver still uses it
  EXPECT_FALSE(registry::key_exists(HKEY_LOCAL_MACHINE, driver_key(u"Receipt Driver"), registry::View::native));
  ASSERT_TRUE(DeletePrinterDriverW(nullptr, nullptr, const_cast<WCHAR*>(u"Label Driver")));
  EXPECT_TRUE(exists(version_dir() + u"\\UNIDRV.DLL"));  // without the flag the files stay
}

TEST_F(DriverTest, StandardUserCannotAddOrDelete) {
  stage_main_files();
  // From here on the caller is not an administrator. Both calls fail with ERROR_ACCESS_DENIED even
  // though no driver named "Receipt" exists, so the access check comes before the lookup.
  make_standard_user();
  run_cases({
      {"add", [&] { return add_level3(u"Receipt", u"UNIDRV.DLL"); }, FALSE, ERROR_ACCESS_DENIED},
      {"delete", [&] { return DeletePrinterDriverW(nullptr, nullptr, const_cast<WCHAR*>(u"Receipt")); }, FALSE,
       ERROR_ACCESS_DENIED},
  });
}

// On 32-bit Windows the local environment is "Windows NT x86".
class X86DriverTest : public DriverTest {
 protected:
  // A 32-bit x86 machine whose system folder is spelled C:\WINDOWS\system32; the expected paths
  // follow that casing.
  X86DriverTest() : DriverTest({"xp", Arch::x86, 0x0409, Bitness::b32}) {}
};

TEST_F(X86DriverTest, TheLocalEnvironmentIsTheMachinesOwn) {
  char directory[MAX_PATH];
  DWORD needed = 0;
  ASSERT_TRUE(
      GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed));
  // Here a null environment resolves to w32x86, the machine's own environment.
  EXPECT_STREQ(directory, "C:\\WINDOWS\\system32\\spool\\DRIVERS\\w32x86");
  add_driver(u"Receipt Driver");
  EXPECT_TRUE(exists(u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\w32x86\\3\\UNIDRV.DLL"));
  // The driver key goes under the Windows NT x86 environment, not under Windows x64.
  EXPECT_TRUE(registry::key_exists(
      HKEY_LOCAL_MACHINE,
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Receipt Driver",
      registry::View::native));
}

}  // namespace
}  // namespace vwin::spooler::testing
