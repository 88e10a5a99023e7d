// The hives on disk: seeded for a new machine, written through, read again when another process changed
// them, refused (and left alone) when damaged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/base.h"
#include "registry/registry.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

// Reads the whole file in binary mode, so the text compared below is byte for byte what is on
// disk, with no line-end translation.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Turns a missing value into the string "<missing>" so it can be compared like any other string;
// the Windows 8.1 seed case expects exactly that for CSDVersion.
std::u16string string_value(HKEY root, const std::u16string& path, const std::u16string& name) {
  return registry::read_string(root, path, name).value_or(u"<missing>");
}

class PersistenceTest : public RegistryTest {
 protected:
  // Hive files live directly under the temporary machine's root: system.reg holds
  // HKEY_LOCAL_MACHINE and user.reg holds HKEY_CURRENT_USER, as the expected texts below show.
  std::filesystem::path hive(const char* name) const { return machine_.root() / name; }
};

TEST_F(PersistenceTest, ValuesSurviveANewAttach) {
  HKEY machine_key = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME");
  HKEY user_key = create(HKEY_CURRENT_USER, u"Software\\VELTRAN\\LANGUAGE");
  set(machine_key, u"USB_RKT-50_1", REG_DWORD, dword_bytes(7));
  set(user_key, u"LANGUAGE_ThermalWvx3364", REG_SZ, wide_bytes(u"CHN_Wvx3364.res"));
  // Attaching again makes the reads below depend on what was written to the hive files rather than
  // on the earlier attach.
  machine_.reattach(Bitness::b64);
  EXPECT_EQ(registry::read_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME", u"USB_RKT-50_1"), 7u);
  EXPECT_EQ(string_value(HKEY_CURRENT_USER, u"Software\\VELTRAN\\LANGUAGE", u"LANGUAGE_ThermalWvx3364"),
            u"CHN_Wvx3364.res");
  const std::string system_text = read_file(hive("system.reg"));
  // rfind with position 0 can only match at the start, so this checks that the file begins with
  // the header and a blank line.
  EXPECT_EQ(system_text.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u);
  // The value line must follow its key line directly, and a dword is written as eight lowercase
  // hex digits: 7 becomes dword:00000007.
  EXPECT_NE(system_text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\VELTRAN\\PORTNAME]\n\"USB_RKT-50_1\"=dword:00000007\n"),
            std::string::npos);
  EXPECT_NE(
      read_file(hive("user.reg"))
          .find("[HKEY_CURRENT_USER\\Software\\VELTRAN\\LANGUAGE]\n\"LANGUAGE_ThermalWvx3364\"=\"CHN_Wvx3364.res\"\n"),
      std::string::npos);
}

TEST_F(PersistenceTest, AMissingHiveIsSeededAgain) {
  create(HKEY_CURRENT_USER, u"Software\\VELTRAN");
  // Deleting the file while the key still exists shows that the next call rebuilds the hive from
  // the seed, not from memory.
  std::filesystem::remove(hive("user.reg"));
  ScopedKey key;
  // The key created above is gone because the new seed holds only the standard keys.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\VELTRAN", 0, KEY_READ, key.out()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  // Seeding writes the file again, not just the in-memory tree.
  EXPECT_TRUE(std::filesystem::exists(hive("user.reg")));
}

TEST_F(PersistenceTest, AChangeByAnotherProcessIsSeenAtTheNextCall) {
  HKEY key = create(HKEY_CURRENT_USER, u"Software\\VELTRAN");
  set(key, u"Before", REG_DWORD, dword_bytes(1));
  // The child attaches as a 32-bit process and writes through the library, while the parent keeps
  // the handle it opened before the fork and never attaches again.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    machine_.reattach(Bitness::b32);
    const LONG r = registry::write_string(HKEY_CURRENT_USER, u"Software\\VELTRAN", u"FromChild", u"yes");
    // _exit skips the child's copy of the test framework's exit handling, and the exit status is
    // the only way the child's result reaches the parent.
    _exit(r == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The handle from before the fork now sees the child's value, and the value written earlier is
  // still there.
  EXPECT_EQ(get(key, u"FromChild"), typed(REG_SZ, wide_bytes(u"yes")));
  EXPECT_EQ(get(key, u"Before"), typed(REG_DWORD, dword_bytes(1)));
}

TEST_F(PersistenceTest, AHiveEditedInPlaceIsReadAgain) {
  HKEY key = create(HKEY_CURRENT_USER, u"Software\\VELTRAN");
  set(key, u"Mode", REG_SZ, wide_bytes(u"old"));
  std::string text = read_file(hive("user.reg"));
  const std::size_t at = text.find("\"Mode\"=\"old\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "\"Mode\"=\"edited by hand\"");
  // Opening with in|out writes over the existing file without truncating it, so the same file is
  // edited in place rather than replaced by a new one.
  std::ofstream(hive("user.reg"), std::ios::binary | std::ios::in | std::ios::out) << text;
  EXPECT_EQ(get(key, u"Mode"), typed(REG_SZ, wide_bytes(u"edited by hand")));
}

TEST_F(PersistenceTest, ADamagedHiveIsReportedAndLeftAlone) {
  create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN");
  std::string text = read_file(hive("system.reg"));
  text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VELTRAN]\n\"Broken\"=dword:xyz\n";
  // The appended text ends with a newline and its dword line comes last, so the number of newlines
  // in the whole file is that line's number.
  const std::size_t broken_line = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  write_file(hive("system.reg"), text);

  ScopedKey key;
  DWORD disposition = 0;
  // The damaged hive refuses every call, including opening an existing key and creating a key that
  // has nothing to do with the broken line.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(),
                            &disposition),
            ERROR_BADDB);
  EXPECT_EQ(registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", u"X", 1), ERROR_BADDB);
  // The error names the file, the line and the reason, in the form path:line: message.
  EXPECT_EQ(registry::hive_error(),
            hive("system.reg").string() + ":" + std::to_string(broken_line) + ": a dword needs 1 to 8 hex digits");
  // Refused writes leave the damaged file exactly as written.
  EXPECT_EQ(read_file(hive("system.reg")), text);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, key.out()), ERROR_SUCCESS)
      << "the other hive still works";
}

// A hive that is not whole is refused with its file and line, and no later change rewrites it.
TEST_F(PersistenceTest, AHiveCutShortIsReportedAndNeverRewritten) {
  HKEY key = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN");
  set(key, u"Data", REG_BINARY, std::vector<BYTE>{0x11, 0x22, 0x33, 0x04});
  const std::string whole = read_file(hive("system.reg"));
  const std::size_t data_at = whole.find("\"Data\"=hex:11,22,33,04\n");
  ASSERT_NE(data_at, std::string::npos);
  // The line number is the count of newlines before the Data line plus one.
  const std::size_t data_line = static_cast<std::size_t>(std::count(whole.begin(), whole.begin() + data_at, '\n')) + 1;
  // The prefix up to cut_in_byte ends in "...33,0", in the middle of the last byte. One byte less
  // ends it at "33,".
  const std::size_t cut_in_byte = whole.find("33,0", data_at) + 4;
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // The first two cases end without a newline and so fail as cut short. The third ends the line,
  // so the parser reaches the byte check and fails there on the single digit instead.
  const Case cases[] = {
      {"cut inside the last byte", whole.substr(0, cut_in_byte),
       ":" + std::to_string(data_line) + ": the hive ends inside a line (cut short)"},
      {"cut after a comma", whole.substr(0, cut_in_byte - 1),
       ":" + std::to_string(data_line) + ": the hive ends inside a line (cut short)"},
      {"cut inside the last byte, line ended", whole.substr(0, cut_in_byte) + "\n",
       ":" + std::to_string(data_line) + ": bad hex byte list (two hex digits per byte)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(hive("system.reg"), c.text);
    EXPECT_EQ(registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", u"X", 1), ERROR_BADDB);
    EXPECT_EQ(registry::hive_error(), hive("system.reg").string() + c.error);
    EXPECT_EQ(read_file(hive("system.reg")), c.text) << "the damaged hive is left as it is";
  }
}

TEST_F(PersistenceTest, AHiveWithAKeyOfAnotherRootIsDamaged) {
  write_file(hive("user.reg"), "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n");
  ScopedKey key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, key.out()), ERROR_BADDB);
  EXPECT_EQ(registry::hive_error(), hive("user.reg").string() + ":3: key outside HKEY_CURRENT_USER");
}

struct SeedCase {
  const char* name;
  MachineSpec spec;
  std::u16string product, version, build, service_pack;
  // Whether SOFTWARE\Wow6432Node is expected in the new machine.
  bool wow64_node;
};

class SeedTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeedTest, ANewMachineHasTheStandardKeys) {
  const SeedCase& c = GetParam();
  // Each case builds its own new machine from the spec, so what is read here is only the seed.
  TempMachine machine(c.spec);
  const std::u16string nt = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, nt, u"ProductName"), c.product);
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, nt, u"CurrentVersion"), c.version);
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, nt, u"CurrentBuildNumber"), c.build);
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, nt, u"CSDVersion"), c.service_pack);
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", u"ProgramFilesDir"),
            u"C:\\Program Files");
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Nls\\Language", u"Default"),
            u"0409");
  const std::u16string print = u"SYSTEM\\CurrentControlSet\\Control\\Print";
  // to_utf8(key) names the missing subkey in the failure message.
  for (const char16_t* key : {u"Printers", u"Monitors", u"Environments"})
    EXPECT_TRUE(registry::key_exists(HKEY_LOCAL_MACHINE, print + u"\\" + key)) << to_utf8(key);
  EXPECT_EQ(string_value(HKEY_LOCAL_MACHINE, print + u"\\Monitors\\Local Port", u"Driver"), u"localspl.dll");
  EXPECT_TRUE(registry::key_exists(HKEY_CURRENT_USER, u"Software"));
  EXPECT_EQ(registry::key_exists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node"), c.wow64_node);
}

// The Windows 7 case uses a default-constructed MachineSpec. The lambda turns each case's name
// into the test name, and only the XP x86 32-bit case expects no Wow6432Node.
INSTANTIATE_TEST_SUITE_P(
    Versions, SeedTest,
    ::testing::Values(
        SeedCase{"Windows7x64", {}, u"Windows 7 Professional", u"6.1", u"7601", u"Service Pack 1", true},
        SeedCase{"XPx86",
                 {.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32},
                 u"Microsoft Windows XP",
                 u"5.1",
                 u"2600",
                 u"Service Pack 3",
                 false},
        SeedCase{"Windows81x64", {.os = "8.1"}, u"Windows 8.1 Professional", u"6.3", u"9600", u"<missing>", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace vwin::testing
