// The built plug-in file's own start-up: loaded from the driver folder, its entry point does the process
// attach work (language key, per-user copies of the language files) before the host asks it for anything.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/plugin_state.h"
#include "core/tests/startup_fixture.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"

namespace {

class PluginFileStartupTest : public PluginMachineTest {
 protected:
  PluginFileStartupTest() : PluginMachineTest({.language = 0x0404}) {}
};

TEST_F(PluginFileStartupTest, LoadingThePluginRunsTheStartUp) {
  const std::u16string path = DriverFile(u"Wvx3364UI.dll");
  std::filesystem::create_directories(machine_.host(path).parent_path());
  std::filesystem::copy_file(WVX3364UI_DLL_PATH, machine_.host(path));
  WriteIni(DriverFile(u"LANGUAGE_ThermalWvx3364.dat"), u"[LANGUAGE]\r\nCOUNT=1\r\n");
  WriteIni(DriverFile(u"CHF_Wvx3364.res"), u"[FILEVER]\r\nINIVERSION=2\r\n");

  const HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr) << GetLastError();

  EXPECT_EQ(LanguageValue(kIsFirstRunValue), u"TRUE");
  EXPECT_EQ(LanguageValue(kLanguageValue), u"CHF_Wvx3364.res");
  EXPECT_EQ(ReadIni(UserFile(u"LANGUAGE_ThermalWvx3364.dat")), u"[LANGUAGE]\r\nCOUNT=1\r\n");
  EXPECT_EQ(ReadIni(UserFile(u"CHF_Wvx3364.res")), u"[FILEVER]\r\nINIVERSION=2\r\n");
  EXPECT_FALSE(Plugin().startupDone) << "the file keeps its own state, apart from the test program's";
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
