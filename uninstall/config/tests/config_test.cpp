// The uninstaller's configuration: the Windows family table and its section names, the language rule,
// the line break and name substitution of its texts, and where the list file is found.
#include <gtest/gtest.h>

#include <fstream>

#include "fileapi.h"
#include "os_family.h"
#include "sysinfoapi.h"
#include "temp_machine.h"
#include "uninstall_ini.h"
#include "uninstall_texts.h"

namespace {

// One row of the family table: a version record's fields and the family that OsTypeOfVersion must
// give for them.
struct VersionCase {
  const char* name;
  DWORD platform, major, minor;
  BYTE product;
  WORD architecture;
  OsType expected;
};

TEST(UninstallOsFamily, VersionRecordsGiveTheirFamily) {
  constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS, kNt = VER_PLATFORM_WIN32_NT;
  // The code only checks for equality with VER_NT_WORKSTATION, so any other product type, here 3,
  // acts as a server.
  constexpr BYTE kWorkstation = VER_NT_WORKSTATION, kServer = 3;
  // Unlisted versions fall through to OsType98, as 4.1, 5.3, 10.0 and 3.51 show. Versions 6.2 and
  // 6.3 give OsTypeWin7 whatever the product type, and a platform id that is neither 9x nor NT
  // gives OsTypeXP.
  const VersionCase cases[] = {
      {"98", k9x, 4, 10, 0, 0, OsType98},
      {"neither 9x nor NT", 0, 5, 1, kWorkstation, 0, OsTypeXP},
      {"NT 4.0", kNt, 4, 0, kWorkstation, 0, OsTypeNT},
      {"NT 4.1", kNt, 4, 1, kWorkstation, 0, OsType98},
      {"2000", kNt, 5, 0, kWorkstation, 0, OsType2000},
      {"XP", kNt, 5, 1, kWorkstation, 0, OsTypeXP},
      {"XP x64", kNt, 5, 2, kWorkstation, PROCESSOR_ARCHITECTURE_AMD64, OsTypeXP},
      {"Server 2003", kNt, 5, 2, kServer, PROCESSOR_ARCHITECTURE_AMD64, OsType2003},
      {"5.3", kNt, 5, 3, kWorkstation, 0, OsType98},
      {"Vista", kNt, 6, 0, kWorkstation, 0, OsTypeVista},
      {"Server 2008", kNt, 6, 0, kServer, 0, OsType2008},
      {"7", kNt, 6, 1, kWorkstation, 0, OsTypeWin7},
      {"Server 2008 R2", kNt, 6, 1, kServer, 0, OsType2008},
      {"Server 2012", kNt, 6, 2, kServer, 0, OsTypeWin7},
      {"8.1", kNt, 6, 3, kWorkstation, 0, OsTypeWin7},
      {"10.0", kNt, 10, 0, kWorkstation, 0, OsType98},
      {"3.51", kNt, 3, 51, kWorkstation, 0, OsType98},
  };
  for (const VersionCase& c : cases)
    EXPECT_EQ(OsTypeOfVersion(c.platform, c.major, c.minor, c.product, c.architecture), c.expected) << c.name;
}

TEST(UninstallOsFamily, SectionNamesDropBlanksAndShareTheSuffixOf2000AndXp) {
  EXPECT_EQ(OsSectionName("KVUSB Port", OsTypeWin7), "KVUSBPort.Win7");
  EXPECT_EQ(OsSectionName("KVUSB Port", OsTypeXP), "KVUSBPort.2K");
  EXPECT_EQ(OsSectionName("KVUSB Port", OsType2000), "KVUSBPort.2K");
  EXPECT_EQ(OsSectionName(" A  B ", OsType2003), "AB.2003");
  EXPECT_EQ(OsSectionName("P", OsTypeNT), "P.NT");
  EXPECT_EQ(OsSectionName("P", OsTypeVista), "P.Vista");
  EXPECT_EQ(OsSectionName("P", OsType2008), "P.2008");
  EXPECT_EQ(OsSectionName("P", OsType98), "P.98");
}

TEST(UninstallTexts, LanguageRuleAndNameSubstitution) {
  for (LANGID chinese : {1028, 2052, 3076, 4100}) {
    EXPECT_STREQ(UninstallLanguageFileName(chinese), "uninstall_CN.ini");
    EXPECT_TRUE(UsesChineseFont(chinese));
  }
  EXPECT_STREQ(UninstallLanguageFileName(1046), "uninstall_PT.ini");
  EXPECT_FALSE(UsesChineseFont(1046));
  // Only 1046 selects the Portuguese file; every other id that is not Chinese gets the English
  // file.
  EXPECT_STREQ(UninstallLanguageFileName(2070), "uninstall_EN.ini");  // Portuguese, Portugal
  EXPECT_STREQ(UninstallLanguageFileName(1033), "uninstall_EN.ini");

  EXPECT_EQ(SubstituteName("Removing %s...", "KVCOM Port"), "Removing KVCOM Port...");
  // A translation is never a format string: a second %s, %d or %n print as typed; %% is a percent sign.
  EXPECT_EQ(SubstituteName("%s and %s %d %n 100%%", "P"), "P and %s %d %n 100%");
  EXPECT_EQ(SubstituteName("no name", "P"), "no name");
  EXPECT_EQ(SubstituteName("ends with %", "P"), "ends with %");
}

class UninstallFiles : public vwin::testing::MachineTest {
 protected:
  // The machine is 64-bit and the process 32-bit. C:\Medium gets the DRVCONFIG and language
  // folders that the list-file search and the language path look in.
  UninstallFiles() : MachineTest({"7", vwin::Arch::x64, 0x0409, vwin::Bitness::b32}) {
    folder_ = machine_.host(u"C:\\Medium");
    std::filesystem::create_directories(folder_ / "DRVCONFIG");
    std::filesystem::create_directories(folder_ / "language");
    machine_.reattach(vwin::Bitness::b32);
  }
  void Write(const std::string& relative, const std::string& text) { std::ofstream(folder_ / relative) << text; }
  // The list file and the language file are both looked up from the current directory, so the
  // tests that need them enter the medium first.
  void EnterMedium() { ASSERT_TRUE(SetCurrentDirectoryA("C:\\Medium")); }

  std::filesystem::path folder_;
};

TEST_F(UninstallFiles, TheListFileOfTheCurrentFolderWinsOverDrvconfig) {
  EnterMedium();
  // With no list file in either folder, the search reports NotFound.
  EXPECT_EQ(FindUninstallIni().result, IniSearch::NotFound);
  Write("DRVCONFIG/Uninstall.ini", "[KVPROC]\nPROCNUM=1\nPROCNAME1=Deep\n");
  IniLocation found = FindUninstallIni();
  EXPECT_EQ(found.path, "C:\\Medium\\DRVCONFIG\\Uninstall.ini");
  // The current folder is searched before DRVCONFIG, so once it has its own list file, that copy's
  // Top replaces Deep.
  Write("Uninstall.ini", "[KVPROC]\nPROCNUM=1\nPROCNAME1=Top\n");
  found = FindUninstallIni();
  ASSERT_EQ(found.result, IniSearch::Found);
  EXPECT_EQ(UninstallIni(found.path).ProcessorNames(), std::vector<std::string>{"Top"});
}

TEST_F(UninstallFiles, ABackupCopyChoosesItsFolderAndOnlyItLosesItsAttributes) {
  EnterMedium();
  Write("Uninstall.ini.bak", "");
  Write("readme.txt", "");
  ASSERT_TRUE(SetFileAttributesA("C:\\Medium\\readme.txt", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA("C:\\Medium\\Uninstall.ini.bak", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  const IniLocation found = FindUninstallIni();
  EXPECT_EQ(found.result, IniSearch::Found);
  // The .bak file matches because its name contains Uninstall.ini, yet the reported path is always
  // <folder>\Uninstall.ini, not the backup's own name.
  EXPECT_EQ(found.path, "C:\\Medium\\Uninstall.ini");
  // The matching entry keeps only the archive attribute; the unrelated read-only file stays as it
  // was.
  EXPECT_EQ(GetFileAttributesA("C:\\Medium\\Uninstall.ini.bak"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesA("C:\\Medium\\readme.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

TEST_F(UninstallFiles, CountsAbsentEntriesAndLongValues) {
  Write("DRVCONFIG/Uninstall.ini",
        "[KVPRINTER]\nPRINTERNUM=12\nPRINTERNAME1=Veltran\nPRINTERNAME3=0\nPRINTERNAME9=Ninth\n"
        "[KVMONITOR]\nMonitorNUM=x\nMONITORNAME1=KVCOM Port\n"
        "[KVPROC]\nPROCNUM=1\nPROCNAME1=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n");
  const UninstallIni ini("C:\\Medium\\DRVCONFIG\\Uninstall.ini");
  // PRINTERNUM=12 is capped at 9. Entry 2 is absent and reads as the default 0, and entry 3 is 0,
  // so both are dropped and Veltran and Ninth remain.
  EXPECT_EQ(ini.PrinterNames(), (std::vector<std::string>{"Veltran", "Ninth"}));
  // MonitorNUM=x converts to 0 entries, so no monitor name is read.
  EXPECT_TRUE(ini.MonitorNames().empty());
  // The 30-byte read buffer keeps 29 characters, which cuts the name after 012.
  EXPECT_EQ(ini.ProcessorNames(), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012"});
  EXPECT_TRUE(ini.IsMakerDriver("Veltran RKT-50 (USB)"));
  EXPECT_FALSE(ini.IsMakerDriver("veltran rkt-50"));  // case-sensitive
  EXPECT_FALSE(ini.IsMakerDriver("Acme Label 300"));
  // Read gives 0 for a missing key, and Manufacturer turns that 0 into an empty string.
  EXPECT_EQ(ini.Read("Missing", "Key"), "0");
  EXPECT_EQ(ini.Manufacturer(), "");
}

TEST_F(UninstallFiles, TextsBreakAtTheirFirstBackslashN) {
  EnterMedium();
  Write("language/uninstall_EN.ini", "[Uninstall]\nNote=One.\\nTwo.\\nThree.\n");
  // Only the first backslash-n becomes CR LF; the second stays as the two characters typed.
  EXPECT_EQ(pruvex::CMyString("Uninstall").GetText("Note"), "One.\r\nTwo.\\nThree.");
  EXPECT_EQ(pruvex::CMyString("Uninstall").GetText("Missing"), "");
  EXPECT_EQ(pruvex::CMyString("Nowhere").GetText("Note"), "");
}

TEST(UninstallFileNames, OnlyPlainFileNamesAreJoinedToAFolder) {
  EXPECT_TRUE(NamesPlainFile("KVPORT.DLL"));
  // Each rejected value is empty, 0, a dot name, or contains a backslash, a slash or a colon, any
  // of which could lead outside the folder it is joined to.
  for (const char* value : {"", "0", ".", "..", "..\\kernel32.dll", "sub\\a.dll", "a/b.dll", "C:evil.dll"})
    EXPECT_FALSE(NamesPlainFile(value)) << value;
}

}  // namespace
