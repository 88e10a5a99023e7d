// Driver file staging on machines of every preset, seen from the 32-bit setup program: the shared
// Unidrv files from the cabinets or the driver store, package files to every target, redirection, the
// in-use and access codes, and bad input.
#include "file_staging.h"

#include <cstring>
#include <functional>
#include <vector>

#include "engine_fixture.h"
#include "fileapi.h"
#include "handleapi.h"

namespace {

using engine_test::Preset;

// Each preset pairs a machine spec with the osType passed to the engine. Order matters:
// kSharedSources is read with the same index, and later tests pick presets by index (1 is XP x86,
// 2 is XP x64, 6 is 7 x64).
const Preset kPresets[] = {
    {"2000", "2000", vwin::Arch::x86, 2}, {"XP x86", "xp", vwin::Arch::x86, 3},   {"XP x64", "xp", vwin::Arch::x64, 3},
    {"2003", "2003", vwin::Arch::x86, 4}, {"Vista", "vista", vwin::Arch::x64, 5}, {"2008", "2008", vwin::Arch::x86, 6},
    {"7 x64", "7", vwin::Arch::x64, 7},   {"7 x86", "7", vwin::Arch::x86, 7},     {"2012", "2012", vwin::Arch::x64, 7},
};

// Where each preset's shared files come from: the label in the stand-in file.
struct SharedSource {
  // The label each preset's files must carry. stdnames is null for presets whose files come from a
  // driver store, and then only UNIRES.DLL is checked.
  const char* preset;
  const char* unires;
  const char* stdnames;
};
// Must stay in the same order as kPresets, because the test pairs kSharedSources[i] with
// kPresets[i].
const SharedSource kSharedSources[] = {
    {"2000", "sp4.cab of the 2000 x86 driver cache", "driver.cab of the 2000 x86 driver cache"},
    {"XP x86", "sp3.cab of the xp x86 driver cache", "driver.cab of the xp x86 driver cache"},
    {"XP x64", "sp2.cab of the xp x64 driver cache", "driver.cab of the xp x64 driver cache"},
    {"2003", "sp2.cab of the 2003 x86 driver cache", "driver.cab of the 2003 x86 driver cache"},
    {"Vista", "ntprint.inf_amd64_neutral_4616c3a4d0a3bb8a of the vista x64 driver store", nullptr},
    {"2008", "ntprint.inf_x86_neutral_4616c3a4d0a3bb8a of the 2008 x86 driver store", nullptr},
    {"7 x64", "ntprint.inf_amd64_neutral_4616c3a4d0a3bb8a of the 7 x64 driver store", nullptr},
    {"7 x86", "ntprint.inf_x86_neutral_4616c3a4d0a3bb8a of the 7 x86 driver store", nullptr},
    {"2012", "ntprint.inf_amd64_1a2b3c4d5e6f7a8b of the 2012 x64 driver store", nullptr},
};

// The native driver folder for the machine's width. For example, an x86 preset with system folder
// C:\WINDOWS\system32 gives C:\WINDOWS\system32\spool\drivers\w32x86; a 64-bit machine ends in
// x64.
std::string DriverDir() {
  const auto& m = vwin::machine();
  return vwin::to_utf8(m.system_dir()) + "\\spool\\drivers\\" + (m.is_x64() ? "x64" : "w32x86");
}

// Builds the expected file text from a name and a source label, ending in CRLF.
std::string Label(const std::string& name, const char* where) {
  return "Stand-in for " + name + " of Windows, made by this project: " + where + ".\r\n";
}

// Checks that staging left redirection on for the 32-bit process. A probe written natively into
// the WOW64 folder must be visible through the system-folder path. A 32-bit machine has nothing to
// redirect, so the check passes at once.
bool RedirectionOn() {
  // A WOW64 process sees System32 as SysWOW64 while redirection is on.
  const auto& m = vwin::machine();
  if (!m.is_x64()) return true;
  const std::string probe = vwin::to_utf8(m.system_dir()) + "\\redirection-probe.txt";
  // NativeHost bypasses redirection, so only a redirected lookup of the system path can find this
  // probe.
  engine_test::WriteFile(engine_test::NativeHost(vwin::to_utf8(m.wow64_dir()) + "\\redirection-probe.txt"), "x");
  return GetFileAttributesA(probe.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(FileStaging, SharedUnidrvFilesComeFromTheWindowsOfEveryPreset) {
  for (std::size_t i = 0; i < std::size(kPresets); ++i) {
    const Preset& preset = kPresets[i];
    SCOPED_TRACE(preset.name);
    // Each preset gets a fresh machine and a reset of the once-per-process extraction state, so
    // files extracted for one preset cannot satisfy the next.
    vwin::testing::TempMachine machine(engine_test::SpecOf(preset));
    engine_test::PointEngineAtPackage();
    ResetCabinetExtraction();
    std::string message;
    std::string name = "unires.dll";
    EXPECT_EQ(CopyPackageFile(name, CopyTarget::DriverDir, preset.osType, false, message), kCopied) << message;
    // The copy rewrites `name` to the upper-case name it staged.
    EXPECT_EQ(name, "UNIRES.DLL");
    EXPECT_EQ(message, "");
    // Cabinet sources keep the lower-case file name in their label, and driver-store sources keep
    // the upper-case one. Whether a stdnames source exists tells the two kinds apart.
    EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost(DriverDir() + "\\UNIRES.DLL")),
              Label(kSharedSources[i].stdnames ? "unires.dll" : "UNIRES.DLL", kSharedSources[i].unires));
    if (kSharedSources[i].stdnames) {
      std::string stdnames = "STDNAMES.GPD";
      EXPECT_EQ(CopyPackageFile(stdnames, CopyTarget::DriverDir, preset.osType, false, message), kCopied);
      EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost(DriverDir() + "\\STDNAMES.GPD")),
                Label("stdnames.gpd", kSharedSources[i].stdnames));
    }
    EXPECT_TRUE(RedirectionOn());
  }
}

TEST(FileStaging, CabinetsAreExtractedOncePerProcess) {
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  ResetCabinetExtraction();
  std::string message, name = "UNIDRV.DLL";
  ASSERT_EQ(CopyPackageFile(name, CopyTarget::DriverDir, 3, false, message), kCopied);
  // A second copy takes the extracted file from the temporary folder; the cabinets are not read again.
  engine_test::WriteFile(machine.host(u"C:\\WINDOWS\\Driver Cache\\i386\\sp3.cab"), "gone");
  const auto temp = machine.host(u"C:\\Documents and Settings\\Administrator\\Local Settings\\Temp\\unidrv.dll");
  engine_test::WriteFile(temp, "from the temporary folder");
  ASSERT_EQ(CopyPackageFile(name, CopyTarget::DriverDir, 3, false, message), kCopied);
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost(DriverDir() + "\\UNIDRV.DLL")), "from the temporary folder");
}

TEST(FileStaging, PackageFilesReachEveryTargetWhereTheNativeSpoolerReadsThem) {
  struct TargetCase {
    CopyTarget target;
    const char* folder;  // below the Windows folder, or the log folder
  };
  // XP x86, XP x64 and 7 x64 cover one 32-bit and two 64-bit machines, so both environment folder
  // names and redirection are exercised.
  for (const Preset& preset : {kPresets[1], kPresets[2], kPresets[6]}) {
    SCOPED_TRACE(preset.name);
    vwin::testing::TempMachine machine(engine_test::SpecOf(preset));
    engine_test::PointEngineAtPackage();
    const auto& m = vwin::machine();
    const std::string sys = vwin::to_utf8(m.system_dir());
    const std::string env = m.is_x64() ? "x64" : "w32x86";
    // Folders are written as the native spooler sees them and are read back through NativeHost. On
    // 64-bit presets the copy must therefore land past redirection.
    const std::vector<std::pair<CopyTarget, std::string>> cases = {
        {CopyTarget::DriverDir, sys + "\\spool\\drivers\\" + env},
        {CopyTarget::DriverVersionDir, sys + "\\spool\\drivers\\" + env + "\\3"},
        {CopyTarget::ProcessorDir, sys + "\\spool\\prtprocs\\" + env},
        {CopyTarget::SystemDir, sys},
        {CopyTarget::LogDir, "C:\\ORVADriverlog"},
    };
    for (const auto& [target, folder] : cases) {
      SCOPED_TRACE(folder);
      // The package file is rewritten for each target with the folder in its text, so each check
      // proves the copy to that target and not a leftover from an earlier one.
      engine_test::AddPackageFile("KVPORT.DLL", "monitor " + folder);
      std::string name = "kvport.dll", message;
      EXPECT_EQ(CopyPackageFile(name, target, preset.osType, false, message), kCopied) << message;
      EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost(folder + "\\KVPORT.DLL")), "monitor " + folder);
    }
    EXPECT_TRUE(RedirectionOn());
  }
}

TEST(FileStaging, CopiesOnlyMissingFilesForTheIfMissingTargets) {
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  engine_test::AddPackageFile("FRAMEDYN.DLL", "packaged");
  std::string name = "framedyn.dll", message;
  ASSERT_EQ(CopyPackageFile(name, CopyTarget::WbemDirIfMissing, 3, false, message), kCopied);
  const auto wbem = engine_test::NativeHost("C:\\WINDOWS\\system32\\wbem\\FRAMEDYN.DLL");
  EXPECT_EQ(engine_test::ReadFile(wbem), "packaged");
  engine_test::WriteFile(wbem, "the system's own");
  // The second copy still reports kCopied although it leaves the existing file in place; for this
  // target, a file already present counts as success.
  ASSERT_EQ(CopyPackageFile(name, CopyTarget::WbemDirIfMissing, 3, false, message), kCopied);
  EXPECT_EQ(engine_test::ReadFile(wbem), "the system's own");
}

TEST(FileStaging, AFileInUseGives32AndTheRenamedCopySucceeds) {
  vwin::testing::TempMachine machine({"xp", vwin::Arch::x86, 0x0409, vwin::Bitness::b32});
  engine_test::PointEngineAtPackage();
  engine_test::AddPackageFile("KVPORT.DLL", "new monitor");
  std::string name = "KVPORT.DLL", message;
  ASSERT_EQ(CopyPackageFile(name, CopyTarget::SystemDir, 3, false, message), kCopied);
  // Sharing only reads denies writers, so overwriting the staged file fails while this handle
  // stays open.
  HANDLE held = CreateFileA("C:\\WINDOWS\\system32\\KVPORT.DLL", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The in-use result adds no text to the message.
  EXPECT_EQ(CopyPackageFile(name, CopyTarget::SystemDir, 3, false, message), kCopyInUse);
  EXPECT_EQ(message, "");
  // With the rename flag set, the copy goes to the name with an n prefix (KVPORT.DLL becomes
  // nKVPORT.DLL), which is not held.
  EXPECT_EQ(CopyPackageFile(name, CopyTarget::SystemDir, 3, true, message), kCopied);
  EXPECT_EQ(engine_test::ReadFile(engine_test::NativeHost("C:\\WINDOWS\\system32\\nKVPORT.DLL")), "new monitor");
  CloseHandle(held);
}

TEST(FileStaging, BadInputFailsWithItsText) {
  struct Case {
    const char* name;
    Preset preset;
    std::function<void(vwin::testing::TempMachine&)> damage;
    const char* file;
    int result;
    const char* messageStart;
  };
  // Cases use preset 1 (XP x86, cabinet source) and preset 6 (7 x64, driver store). A damage step
  // runs on the fresh machine before the copy. A file name of "0" fails with no text at all.
  const std::vector<Case> cases = {
      {"unset INI value", kPresets[1], nullptr, "0", kCopyFailed, ""},
      {"medium file missing", kPresets[1], nullptr, "MISSING.DLL", kCopyFailed, "<IDS_ERR_COPYFIEL>MISSING.DLL\r\n"},
      {"medium file unreadable (a folder of that name)", kPresets[1],
       [](vwin::testing::TempMachine&) {
         // A folder standing where the file should be makes the read fail with the access code and
         // no text, not the missing-file result.
         std::filesystem::create_directories(engine_test::NativeHost("C:\\Package\\W32\\LOCKED.DLL"));
       },
       "LOCKED.DLL", kCopyAccessDenied, ""},
      {"a path instead of a file name", kPresets[1], nullptr, "..\\BOOT.INI", kCopyFailed,
       "<IDS_ERR_COPYFIEL>..\\BOOT.INI"},
      {"corrupt cabinets fall back to the package", kPresets[1],
       [](vwin::testing::TempMachine& m) {
         // With sp3.cab unreadable, UNIDRV.DLL is sought in the package, which lacks it, so the
         // missing-file text follows.
         engine_test::WriteFile(m.host(u"C:\\WINDOWS\\Driver Cache\\i386\\sp3.cab"), "not a cabinet");
       },
       "UNIDRV.DLL", kCopyFailed, "<IDS_ERR_COPYFIEL>UNIDRV.DLL\r\n"},
      {"driver store without ntprint", kPresets[6],
       [](vwin::testing::TempMachine&) {
         std::filesystem::remove_all(engine_test::NativeHost(
             "C:\\Windows\\System32\\DriverStore\\FileRepository\\ntprint.inf_amd64_neutral_4616c3a4d0a3bb8a"));
       },
       "UNIDRV.DLL", kCopyFailed, "Couldn't find system files.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vwin::testing::TempMachine machine(engine_test::SpecOf(c.preset));
    engine_test::PointEngineAtPackage();
    ResetCabinetExtraction();
    if (c.damage) c.damage(machine);
    std::string name = c.file, message;
    EXPECT_EQ(CopyPackageFile(name, CopyTarget::DriverDir, c.preset.osType, false, message), c.result);
    EXPECT_EQ(message.substr(0, std::strlen(c.messageStart)), c.messageStart);
    const std::string start = c.messageStart;
    // A start ending in CRLF is followed by the system's error text, which varies, so only its
    // presence is checked. Any other start must be the whole message.
    if (start.size() >= 2 && start.substr(start.size() - 2) == "\r\n") {  // the system text follows
      EXPECT_GT(message.size(), start.size());
    } else {
      EXPECT_EQ(message, start);
    }
    // Failure paths must also leave redirection on.
    EXPECT_TRUE(RedirectionOn());
  }
}

}  // namespace
