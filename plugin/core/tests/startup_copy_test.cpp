// Copying language files from the printer driver folder into the per-user data folder: a missing copy is
// made, an existing one is replaced when the driver folder's "INIVERSION" is not lower, and the language
// list is copied only when it is missing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/plugin_state.h"
#include "core/startup.h"
#include "core/tests/startup_fixture.h"

namespace {

constexpr const WCHAR* kFile = u"PT_Wvx3364.res";

// A language file that says where it came from, with "INIVERSION" when a version is given.
std::u16string LanguageFile(std::u16string_view origin, std::optional<int> version) {
  std::u16string text = u"[FILEVER]\r\n";
  if (version) {
    text += u"INIVERSION=";
    for (char c : std::to_string(*version)) text += static_cast<char16_t>(c);
    text += u"\r\n";
  }
  return text + u"[VERSION]\r\nRC_STATIC_VER1=" + std::u16string(origin) + u"\r\n";
}

struct CopyCase {
  const char* name;
  bool userCopy;                     // a per-user copy exists before
  std::optional<int> userVersion;    // its INIVERSION
  bool driverCopy;                   // the driver folder has the file
  std::optional<int> driverVersion;  // its INIVERSION
  const char16_t* expectedOrigin;    // whose text the per-user copy holds afterwards; nullptr: none
};

const CopyCase kCopies[] = {
    {"SameVersionReplaces", true, 5, true, 5, u"driver"},
    {"NewerVersionReplaces", true, 5, true, 6, u"driver"},
    {"OlderVersionIsKept", true, 5, true, 4, u"user"},
    {"DriverWithoutVersionReplaces", true, 5, true, std::nullopt, u"driver"},
    {"UserWithoutVersionIsReplaced", true, std::nullopt, true, 0, u"driver"},
    {"MissingUserCopyIsMade", false, std::nullopt, true, 1, u"driver"},
    {"MissingDriverCopyKeepsTheUserCopy", true, 5, false, std::nullopt, u"user"},
    {"MissingEverywhereStaysMissing", false, std::nullopt, false, std::nullopt, nullptr},
    {"LargeVersionsCompareUnsigned", true, 70000, true, 100000, u"driver"},
};

class CopyLanguageFileTest : public PluginMachineTest {
 protected:
  void SetUp() override { LoadShellFolderFunctions(); }
};

TEST_F(CopyLanguageFileTest, ReplacesThePerUserCopyByTheVersionRule) {
  for (const CopyCase& c : kCopies) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(machine_.host(UserFile(kFile)));
    std::filesystem::remove(machine_.host(DriverFile(kFile)));
    if (c.userCopy) WriteIni(UserFile(kFile), LanguageFile(u"user", c.userVersion));
    if (c.driverCopy) WriteIni(DriverFile(kFile), LanguageFile(u"driver", c.driverVersion));

    CopyLanguageFile(kFile);

    const auto copy = ReadIni(UserFile(kFile));
    if (!c.expectedOrigin) {
      EXPECT_FALSE(copy.has_value());
      continue;
    }
    const bool fromDriver = std::u16string_view(c.expectedOrigin) == u"driver";
    EXPECT_EQ(copy, LanguageFile(c.expectedOrigin, fromDriver ? c.driverVersion : c.userVersion));
  }
}

TEST_F(CopyLanguageFileTest, CreatesThePerUserFolderAndCopiesOnlyPlainNames) {
  WriteIni(u"C:\\Windows\\system32\\spool\\drivers\\x64\\secret.res", LanguageFile(u"outside", 1));
  CopyLanguageFile(u"..\\secret.res");
  EXPECT_TRUE(Exists(UserFile(u""))) << "the per-user folder is made first";
  const std::u16string appData = UserFile(u"").substr(0, UserFile(u"").size() - std::size(u"ORVA\\") + 1);
  EXPECT_FALSE(Exists(appData + u"secret.res"));
  EXPECT_FALSE(Exists(UserFile(u"secret.res")));
}

class LanguageListCopyTest : public PluginMachineTest {};

TEST_F(LanguageListCopyTest, TheListIsCopiedOnlyWhenMissing) {
  WriteIni(DriverFile(u"LANGUAGE_ThermalWvx3364.dat"), u"[LANGUAGE]\r\nCOUNT=4\r\n");
  WriteIni(UserFile(u"LANGUAGE_ThermalWvx3364.dat"), u"[LANGUAGE]\r\nCOUNT=1\r\n");
  Start();
  EXPECT_EQ(ReadIni(UserFile(u"LANGUAGE_ThermalWvx3364.dat")), u"[LANGUAGE]\r\nCOUNT=1\r\n");
}

}  // namespace
