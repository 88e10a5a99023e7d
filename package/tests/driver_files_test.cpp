// The assembled driver folder: every file of the driver is there, the text files are Windows text, the
// OEM configuration file names the plug-ins, and the stand-in libraries load as libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "driver_folder.h"
#include "driver_machine.h"
#include "libloaderapi.h"
#include "objbase.h"
#include "profileapi.h"
#include "winuser.h"

namespace package::testing {
namespace {

constexpr std::string_view kDriverFiles[] = {
#ifdef PACKAGE_HAS_PLUGIN
    "Wvx3364UI.dll",
#endif
    "Wvx3364.ini",     "Wvx3364.dll",     "Wvx3364.gpd",     "Wvx3364res.dll", "LANGUAGE_ThermalWvx3364.dat",
    "ENG_Wvx3364.res", "CHN_Wvx3364.res", "CHF_Wvx3364.res", "PT_Wvx3364.res", "UNIDRV.DLL",
    "UNIDRVUI.DLL",    "UNIRES.DLL",      "STDNAMES.GPD",    "TTFSUB.GPD",
};

constexpr std::string_view kAsciiTextFiles[] = {"Wvx3364.ini", "Wvx3364.gpd",  "UNIDRV.DLL", "UNIDRVUI.DLL",
                                                "UNIRES.DLL",  "STDNAMES.GPD", "TTFSUB.GPD"};

constexpr std::string_view kPlatformStandIns[] = {"UNIDRV.DLL", "UNIDRVUI.DLL", "UNIRES.DLL", "STDNAMES.GPD",
                                                  "TTFSUB.GPD"};

TEST(DriverFolder, HoldsEveryFileOfTheDriver) {
  for (std::string_view name : kDriverFiles) EXPECT_TRUE(std::filesystem::is_regular_file(driver_file(name))) << name;
}

TEST(DriverFolder, TextFilesAreAsciiWithCrlf) {
  for (std::string_view name : kAsciiTextFiles)
    EXPECT_EQ(ascii_text_problem(read_bytes(driver_file(name))), "") << name;
}

TEST(DriverFolder, PlatformFilesAreLabelledStandIns) {
  for (std::string_view name : kPlatformStandIns) {
    const std::string text = read_bytes(driver_file(name));
    EXPECT_NE(text.find("Stand-in for " + std::string(name)), std::string::npos) << name;
  }
}

class OemConfigurationTest : public DriverMachineTest {};

TEST_F(OemConfigurationTest, NamesTheUserInterfaceAndRenderingPlugIns) {
  const std::u16string path = install("Wvx3364.ini");
  WCHAR buffer[MAX_PATH];
  DWORD length = GetPrivateProfileStringW(u"OEMFiles", u"OEMConfigFile1", u"", buffer, MAX_PATH, path.c_str());
  EXPECT_EQ(std::u16string_view(buffer, length), u"Wvx3364UI.dll");
  length = GetPrivateProfileStringW(u"OEMFiles", u"OEMDriverFile1", u"", buffer, MAX_PATH, path.c_str());
  EXPECT_EQ(std::u16string_view(buffer, length), u"Wvx3364.dll");
}

class StandInLibraryTest : public DriverMachineTest {};

// An exported function as the type it has; the cast passes through the generic function pointer type.
template <typename Function>
Function exported(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST_F(StandInLibraryTest, ResourceLibraryHoldsTheModelName) {
  const std::u16string path = install("Wvx3364res.dll");
  const HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  WCHAR text[64];
  const int length = LoadStringW(module, 1, text, 64);
  EXPECT_EQ(std::u16string_view(text, length), u"Thermal Receipt Printer Wvx3364");
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(StandInLibraryTest, RenderingPlugInOffersNoClassAndMayUnload) {
  const std::u16string path = install("Wvx3364.dll");
  const HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  const auto get_class_object = exported<LPFNGETCLASSOBJECT>(module, "DllGetClassObject");
  const auto can_unload_now = exported<LPFNCANUNLOADNOW>(module, "DllCanUnloadNow");
  ASSERT_NE(get_class_object, nullptr);
  ASSERT_NE(can_unload_now, nullptr);
  void* object = &object;
  EXPECT_EQ(get_class_object(GUID_NULL, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(can_unload_now(), S_OK);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
}  // namespace package::testing
