// The platform's own libraries: always there, named by bare name or from the system folder as the
// process sees it, exporting the layer's functions less those the machine's Windows lacked.
#include "loader/system_libraries.h"

#include <gtest/gtest.h>

#include <set>

#include "base/base.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "loader_fixture.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::testing {
namespace {

// Stored as the last error before calls, so a failure that sets no error shows up.
constexpr DWORD kSentinel = 0xDEADBEEF;

// Builds the string from exactly the returned length, so a failed call, which returns 0, gives an
// empty string.
std::u16string module_file_name(HMODULE module) {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::u16string(path, length);
}

class SystemLibraryTest : public LoaderTest {};

// Each system library must load, be found again under the same name, report a path in System32,
// and differ from every other library and from the program.
TEST_F(SystemLibraryTest, EveryNameGivesItsOwnModule) {
  const char16_t* names[] = {u"kernel32.dll", u"advapi32.dll", u"user32.dll",   u"gdi32.dll",
                             u"shell32.dll",  u"winspool.drv", u"setupapi.dll", u"comctl32.dll",
                             u"comdlg32.dll", u"version.dll",  u"ole32.dll"};
  std::set<HMODULE> modules;
  for (const char16_t* name : names) {
    SCOPED_TRACE(to_utf8(name));
    HMODULE module = LoadLibraryW(name);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleW(name), module);
    EXPECT_EQ(module_file_name(module), u"C:\\Windows\\System32\\" + std::u16string(name));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(name), module);  // never unloaded
    modules.insert(module);
  }
  // A set of handles as large as the name list proves that no two names share a module.
  EXPECT_EQ(modules.size(), std::size(names));
  EXPECT_EQ(modules.count(GetModuleHandleW(nullptr)), 0u);
}

TEST_F(SystemLibraryTest, SpellingsOfOneLibraryMeet) {
  // kernel32 is already present without a load call, so it is looked up directly.
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(kernel32, nullptr);
  // Upper case, a missing extension, a full path in either case and a path with a .. step all
  // resolve to the same module.
  const char* spellings[] = {"KERNEL32.DLL", "Kernel32", "C:\\Windows\\System32\\kernel32.dll",
                             "c:\\windows\\system32\\KERNEL32.dll", "C:\\Windows\\..\\Windows\\System32\\kernel32"};
  for (const char* name : spellings) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLibraryA(name), kernel32);
    EXPECT_EQ(GetModuleHandleA(name), kernel32);
  }
  // The Windows folder is no system folder.
  SetLastError(kSentinel);
  EXPECT_EQ(LoadLibraryA("C:\\Windows\\kernel32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(SystemLibraryTest, ExportsAreTheLayersOwnFunctions) {
  HMODULE kernel32 = LoadLibraryA("kernel32.dll");
  HMODULE version = LoadLibraryA("version.dll");
  // The exported address is the layer's own function, compared after function_cast to the
  // function's declared type.
  EXPECT_EQ(function_cast<decltype(&GetProcAddress)>(GetProcAddress(kernel32, "GetProcAddress")), &GetProcAddress);
  EXPECT_EQ(function_cast<decltype(&SetLastError)>(GetProcAddress(kernel32, "SetLastError")), &SetLastError);
  EXPECT_EQ(function_cast<decltype(&VerQueryValueA)>(GetProcAddress(version, "VerQueryValueA")), &VerQueryValueA);
  struct Case {
    const char* name;
    DWORD error;
  };
  // Each missing name must set its own error; ordinal 1 is passed as a pointer whose value is 1.
  const Case missing[] = {
      {"GetProcAddressEx", ERROR_PROC_NOT_FOUND},
      {"malloc", ERROR_PROC_NOT_FOUND},                                           // the C library's, not the layer's
      {"getprocaddress", ERROR_PROC_NOT_FOUND},                                   // export names keep their case
      {reinterpret_cast<const char*>(std::uintptr_t{1}), ERROR_INVALID_ORDINAL},  // by ordinal
  };
  for (const auto& c : missing) {
    SetLastError(kSentinel);
    EXPECT_EQ(GetProcAddress(kernel32, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// absent lists the functions that the preset's Windows must not export; every other function in
// the test's list must be available.
struct VersionedCase {
  const char* os;
  Arch arch;
  std::set<std::string> absent;
};

TEST(VersionedExportsTest, FunctionsAppearWithTheirWindowsVersion) {
  const std::vector<std::string> functions = {"Wow64DisableWow64FsRedirection",
                                              "Wow64RevertWow64FsRedirection",
                                              "IsWow64Process",
                                              "GetNativeSystemInfo",
                                              "DeletePrinterDriverExA",
                                              "SetDefaultPrinterA"};
  const std::set<std::string> wow64 = {"Wow64DisableWow64FsRedirection", "Wow64RevertWow64FsRedirection"};
  // For example, xp on x86 lists only the two Wow64 redirection functions, so IsWow64Process,
  // GetNativeSystemInfo and both printer functions must count as available there.
  const std::vector<VersionedCase> cases = {
      {"2000",
       Arch::x86,
       {"Wow64DisableWow64FsRedirection", "Wow64RevertWow64FsRedirection", "IsWow64Process", "GetNativeSystemInfo"}},
      {"xp", Arch::x86, wow64},  // SP3: IsWow64Process came with SP2
      {"xp", Arch::x64, {}},
      {"2003", Arch::x86, {}},
      {"vista", Arch::x86, {}},
      {"7", Arch::x64, {}},
      {"8.1", Arch::x64, {}},
  };
  for (const auto& c : cases) {
    const auto config = config_from_preset(c.os, c.arch, 0x0409);
    // A preset that cannot be built stops the test rather than checking against nothing.
    ASSERT_TRUE(config);
    for (const auto& function : functions) {
      SCOPED_TRACE(std::string(c.os) + " " + function);
      // Availability must hold exactly when the function is not in absent.
      EXPECT_EQ(loader::export_available(function, *config), c.absent.count(function) == 0);
    }
  }
}

class Windows2000SystemLibraryTest : public LoaderTest {
 protected:
  // A 32-bit process on Windows 2000 for x86, whose system folder is C:\WINNT\system32, as the
  // path check below expects.
  Windows2000SystemLibraryTest() : LoaderTest({.os = "2000", .arch = Arch::x86, .bitness = Bitness::b32}) {}
};

TEST_F(Windows2000SystemLibraryTest, NewerFunctionsAreMissing) {
  HMODULE kernel32 = LoadLibraryA("kernel32.dll");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_EQ(module_file_name(kernel32), u"C:\\WINNT\\system32\\kernel32.dll");
  // These three are in the 2000 row of the table above, so GetProcAddress must miss them with
  // ERROR_PROC_NOT_FOUND, while an older function still resolves.
  for (const char* name : {"IsWow64Process", "GetNativeSystemInfo", "Wow64DisableWow64FsRedirection"}) {
    SCOPED_TRACE(name);
    SetLastError(kSentinel);
    EXPECT_EQ(GetProcAddress(kernel32, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  EXPECT_NE(GetProcAddress(kernel32, "GetProcAddress"), nullptr);
}

class Wow64SystemLibraryTest : public LoaderTest {
 protected:
  // A 32-bit process on the default machine, so kernel32 reports SysWOW64 as its folder.
  Wow64SystemLibraryTest() : LoaderTest({.bitness = Bitness::b32}) {}
};

TEST_F(Wow64SystemLibraryTest, TheSystemFolderDependsOnBitnessAndRedirection) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_EQ(module_file_name(kernel32), u"C:\\Windows\\SysWOW64\\kernel32.dll");
  struct Case {
    const char* name;
    bool redirection;
    Bitness bitness;
    DWORD error;  // 0: loads kernel32
  };
  // With redirection on, a 32-bit process naming System32 gets SysWOW64's library. With
  // redirection off, System32 holds the 64-bit library and fails with ERROR_BAD_EXE_FORMAT. A
  // 64-bit process sees System32 directly, and SysWOW64's 32-bit library fails the same way.
  const Case cases[] = {
      {"C:\\Windows\\System32\\kernel32.dll", true, Bitness::b32, 0},
      {"C:\\Windows\\SysWOW64\\kernel32.dll", true, Bitness::b32, 0},
      {"C:\\Windows\\SysWOW64\\kernel32.dll", false, Bitness::b32, 0},
      {"C:\\Windows\\System32\\kernel32.dll", false, Bitness::b32, ERROR_BAD_EXE_FORMAT},  // the 64-bit one
      {"C:\\Windows\\System32\\kernel32.dll", true, Bitness::b64, 0},
      {"C:\\Windows\\SysWOW64\\kernel32.dll", true, Bitness::b64, ERROR_BAD_EXE_FORMAT},  // the 32-bit one
      {"kernel32.dll", false, Bitness::b32, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.redirection ? " redirected" : "") +
                 (c.bitness == Bitness::b32 ? " 32-bit" : " 64-bit"));
    // Each case attaches again with its own bitness, so the expected handle comes from the process
    // as that case set it up.
    run_as(kProgram, c.bitness);
    set_fs_redirection_enabled(c.redirection);
    SetLastError(kSentinel);
    HMODULE module = LoadLibraryA(c.name);
    // Redirection is turned back on right after the load and before the GetModuleHandleA lookup,
    // so later calls start with it on.
    set_fs_redirection_enabled(true);
    EXPECT_EQ(module, c.error ? nullptr : GetModuleHandleA("kernel32"));
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

}  // namespace
}  // namespace vwin::testing
