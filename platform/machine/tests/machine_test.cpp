/*
 * Tests the machine layer: parse_machine_ini's error messages and code page choice, the
 * format-then-parse round trip, the version presets, the folders a new machine gets, and how
 * attach_process, open_or_create and create refuse bad input. Most tests build a throwaway machine
 * with testing::TempMachine, after which machine() can be called, as several tests rely on.
 */
#include "machine/machine.h"

#include <fstream>

#include "temp_machine.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;

// One malformed machine.ini text paired with the exact error it must produce, including the file
// name and the line number.
struct IniErrorCase {
  const char* text;
  const char* expected_error;
};

TEST(MachineIni, ErrorsNameTheFileAndLine) {
  const IniErrorCase cases[] = {
      {"[windows]\nos = 7\ncolour = blue\n", "machine.ini:3: unknown key 'colour' in [windows]"},
      {"[windows\n", "machine.ini:1: section header without ']'"},
      {"os = 7\n", "machine.ini:1: key outside a section"},
      {"[windows]\n\nversion = 6.1\n",
       "machine.ini:3: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.1'"},
      {"[windows]\nversion = 6.1.76012345678901234567\n",
       "machine.ini:2: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.1.76012345678901234567'"},
      {"[windows]\nversion = 6.1.4294967296\n",
       "machine.ini:2: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.1.4294967296'"},
      {"[windows]\nversion = 6.1.7601x\n",
       "machine.ini:2: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.1.7601x'"},
      {"[windows]\nversion = 6.-1.7601\n",
       "machine.ini:2: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.-1.7601'"},
      {"[windows]\nversion = 6.1.7601.1\n",
       "machine.ini:2: version must be MAJOR.MINOR.BUILD (each at most 4294967295), not '6.1.7601.1'"},
      {"[user]\nadministrator = no\nname = Ana\nadministrator = yes\n",
       "machine.ini:4: 'administrator' is given twice (first on line 2)"},
      {"[windows]\nos = 7\n[user]\nname = Ana\n[windows]\nos = xp\n",
       "machine.ini:6: 'os' is given twice (first on line 2)"},
      {"[ports]\nLPT1: = file:/tmp/a\nlpt1: = file:/tmp/b\n",
       "machine.ini:3: 'lpt1:' is given twice (first on line 2)"},
      {"[ports]\nCOM2: = tcp:127.0.0.1:abc\n",
       "machine.ini:2: a port reaches file:PATH or tcp:HOST:PORT, not 'tcp:127.0.0.1:abc'"},
      {"[ports]\nCOM2: = tcp:127.0.0.1:65536\n",
       "machine.ini:2: a port reaches file:PATH or tcp:HOST:PORT, not 'tcp:127.0.0.1:65536'"},
      {"[windows]\narchitecture = arm\n", "machine.ini:2: architecture must be x86 or x64"},
      {"[windows]\nlanguage = english\n", "machine.ini:2: language must be a language id such as 0x0409"},
      {"[user]\nadministrator = maybe\n", "machine.ini:2: administrator must be yes or no"},
      {"[user]\nname = ..\\evil\n", "machine.ini:2: user name must be a plain name"},
      {"[ports]\nLPT1: = /dev/lp0\n", "machine.ini:2: a port reaches file:PATH or tcp:HOST:PORT, not '/dev/lp0'"},
      {"[usb]\nvendor_id = 0x10000\n", "machine.ini:2: vendor_id must be a 16-bit number"},
      {"[printers]\n", "machine.ini:1: unknown section [printers]"},
      {"[windows]\nno equals sign\n", "machine.ini:2: expected KEY = VALUE"},
  };
  // Each case must both fail and leave exactly the expected text in error.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_machine_ini(c.text, "machine.ini", error).has_value()) << c.text;
    EXPECT_EQ(error, c.expected_error) << c.text;
  }
}

TEST(MachineIni, CodePageFollowsTheLanguageUnlessSet) {
  // Ids outside the four Chinese ones, such as 0x0416 and 0x0816, get 1252.
  const std::pair<LANGID, UINT> cases[] = {{0x0409, 1252}, {0x0416, 1252}, {0x0816, 1252}, {0x0804, 936},
                                           {0x1004, 936},  {0x0404, 950},  {0x0C04, 950}};
  for (const auto& [language, page] : cases) {
    char text[64];
    // %04X writes upper-case hex digits, so 0x0C04 appears just as the table gives it. 64 bytes is
    // ample for the two short lines.
    std::snprintf(text, sizeof text, "[windows]\nlanguage = 0x%04X\n", language);
    std::string error;
    auto config = parse_machine_ini(text, "machine.ini", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->ansi_code_page, page) << text;
  }
  std::string error;
  // An explicit code_page wins over the language: 0x0804 would give 936, but 1252 is kept.
  auto config = parse_machine_ini("[windows]\nlanguage = 0x0804\ncode_page = 1252\n", "machine.ini", error);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->ansi_code_page, 1252u);
}

TEST(MachineIni, FormatThenParseKeepsEverything) {
  // 0x0C04 makes the expected code page 950, which is checked after the round trip.
  MachineConfig config = *config_from_preset("2003", Arch::x86, 0x0C04);
  config.user = "Operator";
  config.administrator = false;
  config.usb_devices.push_back({"USB\\VID_0FE6&PID_811E&REV_0100", 0x0FE6, 0x811E, 0x0100, "Veltran", "TP80", "A1"});
  config.port_devices["LPT1:"] = "file:/tmp/lpt1.bin";
  config.port_devices["USB001"] = "tcp:127.0.0.1:9100";
  std::string error;
  auto parsed = parse_machine_ini(format_machine_ini(config), "machine.ini", error);
  ASSERT_TRUE(parsed) << error;
  // Comparing the two formatted texts checks every field at once, because any field that parsing
  // lost or changed would alter the second text.
  EXPECT_EQ(format_machine_ini(*parsed), format_machine_ini(config));
  EXPECT_EQ(parsed->usb_devices.at(0).product_id, 0x811E);
  EXPECT_EQ(parsed->ansi_code_page, 950u);
  EXPECT_FALSE(parsed->administrator);
}

TEST(MachinePresets, EachVersionHasItsNumbersAndArchitectures) {
  struct Case {
    const char* os;
    Arch arch;
    bool exists;
    DWORD major, minor, build;
    ProductType type;
  };
  // xp on x64 takes 5.2.3790 from the special case in config_from_preset but stays a workstation.
  // 2000 on x64, 2008r2 on x86 and the unknown "10" must all yield nullopt.
  const Case cases[] = {
      {"2000", Arch::x86, true, 5, 0, 2195, ProductType::workstation},
      {"2000", Arch::x64, false, 0, 0, 0, ProductType::workstation},
      {"xp", Arch::x86, true, 5, 1, 2600, ProductType::workstation},
      {"xp", Arch::x64, true, 5, 2, 3790, ProductType::workstation},
      {"2003", Arch::x64, true, 5, 2, 3790, ProductType::server},
      {"vista", Arch::x86, true, 6, 0, 6002, ProductType::workstation},
      {"2008", Arch::x64, true, 6, 0, 6002, ProductType::server},
      {"7", Arch::x64, true, 6, 1, 7601, ProductType::workstation},
      {"2008r2", Arch::x86, false, 0, 0, 0, ProductType::server},
      {"2008r2", Arch::x64, true, 6, 1, 7601, ProductType::server},
      {"8", Arch::x86, true, 6, 2, 9200, ProductType::workstation},
      {"2012", Arch::x64, true, 6, 2, 9200, ProductType::server},
      {"8.1", Arch::x64, true, 6, 3, 9600, ProductType::workstation},
      {"10", Arch::x64, false, 0, 0, 0, ProductType::workstation},
  };
  for (const auto& c : cases) {
    auto config = config_from_preset(c.os, c.arch, 0x0409);
    // ASSERT stops the test at the first wrong existence result, because the checks below would
    // otherwise read an empty optional.
    ASSERT_EQ(config.has_value(), c.exists) << c.os;
    if (!config) continue;
    EXPECT_EQ(config->major, c.major) << c.os;
    EXPECT_EQ(config->minor, c.minor) << c.os;
    EXPECT_EQ(config->build, c.build) << c.os;
    EXPECT_EQ(config->product_type, c.type) << c.os;
  }
}

// Each parameter is a preset name, an architecture, and the folders, relative to drive C, that
// must exist as directories.
class MachineFolders : public ::testing::TestWithParam<std::tuple<const char*, Arch, std::vector<const char*>>> {};

TEST_P(MachineFolders, ANewMachineHasTheStandardFoldersOfItsVersion) {
  const auto& [os, arch, folders] = GetParam();
  // b32 is used so the same setup also serves the x86 presets, where a 64-bit process would be
  // refused.
  testing::TempMachine temp({.os = os, .arch = arch, .bitness = Bitness::b32});
  for (const char* folder : folders) EXPECT_TRUE(fs::is_directory(machine().drive_c() / folder)) << folder;
}

// Folder names follow each version's casing: WINNT for 2000, WINDOWS with a lower-case system32
// for 2003, and Windows with System32 for Vista and 7. The x64 machines also get SysWOW64 and x64
// spool folders.
INSTANTIATE_TEST_SUITE_P(
    Versions, MachineFolders,
    ::testing::Values(
        std::make_tuple("2000", Arch::x86,
                        std::vector<const char*>{"WINNT/system32/spool/drivers/w32x86/3", "WINNT/Driver Cache/i386",
                                                 "Documents and Settings/Administrator/Application Data"}),
        std::make_tuple("2003", Arch::x64,
                        std::vector<const char*>{"WINDOWS/SysWOW64", "WINDOWS/system32/spool/drivers/x64/3",
                                                 "WINDOWS/system32/spool/prtprocs/x64", "WINDOWS/Driver Cache/AMD64",
                                                 "Documents and Settings/Administrator/Local Settings/Temp"}),
        std::make_tuple("7", Arch::x64,
                        std::vector<const char*>{"Windows/SysWOW64", "Windows/System32/spool/drivers/x64/3",
                                                 "Windows/System32/spool/PRINTERS", "Windows/inf", "Windows/Fonts",
                                                 "Windows/System32/DriverStore/FileRepository",
                                                 "Users/Administrator/AppData/Roaming",
                                                 "Users/Administrator/AppData/Local/Temp"}),
        std::make_tuple("vista", Arch::x86,
                        std::vector<const char*>{"Windows/System32/spool/prtprocs/w32x86",
                                                 "Windows/System32/DriverStore/FileRepository"})));

// is_wow64_process stays false afterwards because the machine is x86, whatever the bitness asked
// for.
TEST(MachineProcess, A64BitProgramCannotRunOnAnX86Machine) {
  testing::TempMachine temp({.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32});
  std::string error;
  ProcessOptions options{temp.root(), Bitness::b64, u"", u""};
  EXPECT_FALSE(attach_process(options, error));
  EXPECT_NE(error.find("64-bit"), std::string::npos);
  EXPECT_FALSE(is_wow64_process());
}

TEST(MachineProcess, ABrokenMachineIniIsReportedAndLeftAlone) {
  testing::TempMachine temp;
  const fs::path ini = temp.root() / "machine.ini";
  { std::ofstream(ini, std::ios::app) << "[windows]\nbogus = 1\n"; }
  std::ifstream before_stream(ini);
  const std::string before((std::istreambuf_iterator<char>(before_stream)), {});
  std::string error;
  // open_or_create must report the parse error instead of building a machine over it. The text
  // read back afterwards shows that the file was not rewritten.
  EXPECT_FALSE(Machine::open_or_create(temp.root(), error).has_value());
  EXPECT_NE(error.find("machine.ini:"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown key 'bogus'"), std::string::npos) << error;
  std::ifstream after_stream(ini);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after_stream)), {}), before);
}

TEST(MachineProcess, CreateRefusesAnExistingMachine) {
  testing::TempMachine temp;
  std::string error;
  // The temp machine already exists at its root, so create fails with an error mentioning "exists"
  // even though the config itself is valid.
  EXPECT_FALSE(Machine::create(temp.root(), machine().config(), error).has_value());
  EXPECT_NE(error.find("exists"), std::string::npos);
}

}  // namespace
}  // namespace vwin
