// GetVersion/GetVersionEx and the default languages across machine kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "errhandlingapi.h"
#include "sysinfoapi.h"
#include "system_test_support.h"
#include "winerror.h"
#include "winnls_system.h"

namespace vwin::testing {
namespace {

// csd is the expected szCSDVersion text. The 2012 and 8.1 rows expect an empty string and service
// pack 0.
struct VersionCase {
  const char* name;
  MachineSpec machine;
  DWORD major, minor, build;
  const char* csd;
  WORD service_pack;
  WORD suite;
  BYTE product;
};

// xp_x64 reports the same 5.2 build 3790 as server2003, but as a workstation without
// VER_SUITE_TERMINAL.
const VersionCase kVersionCases[] = {
    {"win2000",
     {.os = "2000", .arch = Arch::x86, .bitness = Bitness::b32},
     5,
     0,
     2195,
     "Service Pack 4",
     4,
     0,
     VER_NT_WORKSTATION},
    {"xp_x86",
     {.os = "xp", .arch = Arch::x86, .bitness = Bitness::b32},
     5,
     1,
     2600,
     "Service Pack 3",
     3,
     VER_SUITE_SINGLEUSERTS,
     VER_NT_WORKSTATION},
    {"xp_x64",
     {.os = "xp", .arch = Arch::x64, .bitness = Bitness::b32},
     5,
     2,
     3790,
     "Service Pack 2",
     2,
     VER_SUITE_SINGLEUSERTS,
     VER_NT_WORKSTATION},
    {"server2003",
     {.os = "2003", .arch = Arch::x86, .bitness = Bitness::b32},
     5,
     2,
     3790,
     "Service Pack 2",
     2,
     VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS,
     VER_NT_SERVER},
    {"vista",
     {.os = "vista", .arch = Arch::x64, .bitness = Bitness::b64},
     6,
     0,
     6002,
     "Service Pack 2",
     2,
     VER_SUITE_SINGLEUSERTS,
     VER_NT_WORKSTATION},
    {"win7_wow64",
     {.os = "7", .arch = Arch::x64, .bitness = Bitness::b32},
     6,
     1,
     7601,
     "Service Pack 1",
     1,
     VER_SUITE_SINGLEUSERTS,
     VER_NT_WORKSTATION},
    {"server2008r2",
     {.os = "2008r2", .arch = Arch::x64, .bitness = Bitness::b64},
     6,
     1,
     7601,
     "Service Pack 1",
     1,
     VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS,
     VER_NT_SERVER},
    {"server2012",
     {.os = "2012", .arch = Arch::x64, .bitness = Bitness::b32},
     6,
     2,
     9200,
     "",
     0,
     VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS,
     VER_NT_SERVER},
    {"win81",
     {.os = "8.1", .arch = Arch::x86, .bitness = Bitness::b32},
     6,
     3,
     9600,
     "",
     0,
     VER_SUITE_SINGLEUSERTS,
     VER_NT_WORKSTATION},
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {
 protected:
  TempMachine machine_{GetParam().machine};
};

TEST_P(VersionTest, ExtendedRecordA) {
  const auto& c = GetParam();
  OSVERSIONINFOEXA info;
  // Filling with 0xcc makes any field the call leaves unwritten show up. wServicePackMinor is
  // expected to be 0, so it must be written.
  std::memset(&info, 0xcc, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  SetLastError(kSentinel);
  // The record is passed through the basic pointer type. Only dwOSVersionInfoSize tells the call
  // that the extended fields are there.
  ASSERT_EQ(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info)), TRUE);
  EXPECT_EQ(GetLastError(), kSentinel);
  EXPECT_EQ(info.dwMajorVersion, c.major);
  EXPECT_EQ(info.dwMinorVersion, c.minor);
  EXPECT_EQ(info.dwBuildNumber, c.build);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_STREQ(info.szCSDVersion, c.csd);
  EXPECT_EQ(info.wServicePackMajor, c.service_pack);
  EXPECT_EQ(info.wServicePackMinor, 0);
  EXPECT_EQ(info.wSuiteMask, c.suite);
  EXPECT_EQ(info.wProductType, c.product);
}

TEST_P(VersionTest, ExtendedRecordW) {
  const auto& c = GetParam();
  OSVERSIONINFOEXW info;
  std::memset(&info, 0xcc, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_EQ(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)), TRUE);
  EXPECT_EQ(info.dwMajorVersion, c.major);
  EXPECT_EQ(info.dwBuildNumber, c.build);
  // Widens each byte of the narrow expected string to a UTF-16 unit for the comparison.
  EXPECT_EQ(std::u16string(info.szCSDVersion), std::u16string(c.csd, c.csd + std::strlen(c.csd)));
  EXPECT_EQ(info.wProductType, c.product);
}

TEST_P(VersionTest, PackedVersion) {
  const auto& c = GetParam();
  // The build goes in the high word, the minor version in bits 8 to 15 and the major in the low
  // byte. For win7_wow64: 7601 << 16 | 1 << 8 | 6 = 0x1DB10106.
  EXPECT_EQ(GetVersion(), c.build << 16 | c.minor << 8 | c.major);
}

INSTANTIATE_TEST_SUITE_P(Machines, VersionTest, ::testing::ValuesIn(kVersionCases), CaseName());

// The record size decides how much is filled; any other size is refused.
struct SizeCase {
  const char* name;
  DWORD size;
  BOOL result;
  DWORD error;
  bool extended_filled;
};

// Only the two exact record sizes are accepted. "between" is refused even though it exceeds the
// basic size.
const SizeCase kSizeCases[] = {
    {"basic", sizeof(OSVERSIONINFOA), TRUE, kSentinel, false},
    {"extended", sizeof(OSVERSIONINFOEXA), TRUE, kSentinel, true},
    {"zero", 0, FALSE, ERROR_INSUFFICIENT_BUFFER, false},
    {"one_short", sizeof(OSVERSIONINFOA) - 1, FALSE, ERROR_INSUFFICIENT_BUFFER, false},
    {"between", sizeof(OSVERSIONINFOA) + 4, FALSE, ERROR_INSUFFICIENT_BUFFER, false},
    {"too_large", sizeof(OSVERSIONINFOEXA) + 4, FALSE, ERROR_INSUFFICIENT_BUFFER, false},
};

class VersionSizeTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  TempMachine machine_;
};

TEST_P(VersionSizeTest, RecordSize) {
  const auto& c = GetParam();
  OSVERSIONINFOEXA info;
  std::memset(&info, 0xcc, sizeof info);
  info.dwOSVersionInfoSize = c.size;
  SetLastError(kSentinel);
  EXPECT_EQ(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info)), c.result);
  EXPECT_EQ(GetLastError(), c.error);
  // On refusal the major version keeps the 0xcc fill, and on success it is 6 for the default
  // TempMachine. The basic size never reaches wProductType, so it keeps 0xcc too.
  EXPECT_EQ(info.dwMajorVersion, c.result ? 6u : 0xccccccccu);
  EXPECT_EQ(info.wProductType, c.extended_filled ? VER_NT_WORKSTATION : 0xcc);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VersionSizeTest, ::testing::ValuesIn(kSizeCases), CaseName());

TEST(VersionWideSize, RefusesTheAnsiSize) {
  TempMachine machine;
  OSVERSIONINFOW info{};
  // The ANSI record size does not match the wide record, so GetVersionExW refuses it with
  // ERROR_INSUFFICIENT_BUFFER.
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  SetLastError(kSentinel);
  EXPECT_EQ(GetVersionExW(&info), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The configured system language is the system's and the user's default.
struct LanguageCase {
  const char* name;
  LANGID language;
};

const LanguageCase kLanguageCases[] = {
    {"english", 0x0409},
    {"simplified_chinese", 0x0804},
    {"traditional_chinese", 0x0404},
    {"brazilian_portuguese", 0x0416},
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // Only the language is set. The other spec fields keep their defaults.
  TempMachine machine_{MachineSpec{.language = GetParam().language}};
};

TEST_P(LanguageTest, DefaultsFollowTheMachine) {
  const LANGID language = GetParam().language;
  EXPECT_EQ(GetSystemDefaultLangID(), language);
  EXPECT_EQ(GetUserDefaultLangID(), language);
  // The LCID is expected to equal the LANGID widened, with no other bits set.
  EXPECT_EQ(GetSystemDefaultLCID(), static_cast<LCID>(language));
  EXPECT_EQ(GetUserDefaultLCID(), static_cast<LCID>(language));
  EXPECT_EQ(GetSystemDefaultUILanguage(), language);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::ValuesIn(kLanguageCases), CaseName());

}  // namespace
}  // namespace vwin::testing
