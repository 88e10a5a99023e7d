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

// The UI plug-in is listed only when PACKAGE_HAS_PLUGIN is defined, so a build without it is not
// asked for that file.
constexpr std::string_view kDriverFiles[] = {
#ifdef PACKAGE_HAS_PLUGIN
    "Wvx3364UI.dll",
#endif
    "Wvx3364.ini",
    "Wvx3364.dll",
    "Wvx3364.gpd",
    "Wvx3364G.gpd",
    "Wvx3364CONTROL.dat",
    "Wvx3364res.dll",
    "LANGUAGE_ThermalWvx3364.dat",
    "ENG_Wvx3364.res",
    "CHN_Wvx3364.res",
    "CHF_Wvx3364.res",
    "PT_Wvx3364.res",
    "UNIDRV.DLL",
    "UNIDRVUI.DLL",
    "UNIRES.DLL",
    "STDNAMES.GPD",
    "TTFSUB.GPD",
};

// The .DLL names here are text files, since their bytes must pass ascii_text_problem. The two
// Wvx3364 libraries are left out because the tests below load them with LoadLibraryW.
constexpr std::string_view kAsciiTextFiles[] = {"Wvx3364.ini",        "Wvx3364.gpd",  "Wvx3364G.gpd",
                                                "Wvx3364CONTROL.dat", "UNIDRV.DLL",   "UNIDRVUI.DLL",
                                                "UNIRES.DLL",         "STDNAMES.GPD", "TTFSUB.GPD"};

constexpr std::string_view kPlatformStandIns[] = {"UNIDRV.DLL", "UNIDRVUI.DLL", "UNIRES.DLL", "STDNAMES.GPD",
                                                  "TTFSUB.GPD"};

TEST(DriverFolder, HoldsEveryFileOfTheDriver) {
  // A missing path fails here, and so does a directory with that name. The streamed name says
  // which file failed.
  for (std::string_view name : kDriverFiles) EXPECT_TRUE(std::filesystem::is_regular_file(driver_file(name))) << name;
}

TEST(DriverFolder, TextFilesAreAsciiWithCrlf) {
  // On failure, the message names the first problem, such as "LF without CR at unit 12".
  for (std::string_view name : kAsciiTextFiles)
    EXPECT_EQ(ascii_text_problem(read_bytes(driver_file(name))), "") << name;
}

TEST(DriverFolder, PlatformFilesAreLabelledStandIns) {
  for (std::string_view name : kPlatformStandIns) {
    const std::string text = read_bytes(driver_file(name));
    // The search is a plain substring search, so the label may sit anywhere in the file.
    EXPECT_NE(text.find("Stand-in for " + std::string(name)), std::string::npos) << name;
  }
}

// Each key is a character code 20...7F in upper-case hexadecimal, each value bytes in command-text
// notation (two hexadecimal digits each, separated by blanks), at most 128 of them.
TEST(DriverFolder, ControlFontTableMapsCharactersToCommands) {
  const std::string bytes = read_bytes(driver_file("Wvx3364CONTROL.dat"));
  // Widening each byte to one char16_t is exact only for ASCII. TextFilesAreAsciiWithCrlf holds
  // this file to that.
  const IniText ini = parse_ini(std::u16string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(ini.stray_lines.empty());
  // ASSERT stops the test here, because sections[0] below would be out of range on an empty list.
  ASSERT_EQ(ini.sections.size(), 1u);
  EXPECT_EQ(ini.sections[0].name, u"Character Translation Table");
  EXPECT_FALSE(ini.sections[0].entries.empty());
  auto is_hex = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
  for (const auto& [key, value] : ini.sections[0].entries) {
    EXPECT_EQ(key.size(), 2u);
    // The first digit must be '2' to '7', so "41" passes while "1F" and "80" fail.
    EXPECT_TRUE(is_hex(key[0]) && is_hex(key[1]) && key[0] >= u'2' && key[0] <= u'7')
        << std::string(key.begin(), key.end());
    std::size_t count = 0;
    // Each byte takes three units: two digits and a blank. For "1B 40" (size 5), at=0 checks "1B"
    // and the blank at 2, and at=3 checks "40" with no blank needed at 5. count ends at 2.
    for (std::size_t at = 0; at < value.size(); at += 3, ++count) {
      EXPECT_TRUE(at + 1 < value.size() && is_hex(value[at]) && is_hex(value[at + 1]));
      if (at + 2 < value.size()) {
        EXPECT_EQ(value[at + 2], u' ');
      }
    }
    // An empty value never enters the loop and leaves count at 0, which fails here.
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 128u);
  }
}

// Each test gets a fresh machine, into which install copies the files it reads.
class OemConfigurationTest : public DriverMachineTest {};

TEST_F(OemConfigurationTest, NamesTheUserInterfaceAndRenderingPlugIns) {
  const std::u16string path = install("Wvx3364.ini");
  WCHAR buffer[MAX_PATH];
  // The returned length excludes the terminating NUL, so the view covers exactly the value. The
  // empty default makes a missing key compare as empty.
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
  // With a nonzero buffer size, LoadStringW copies at most 63 characters plus a NUL and returns
  // the count. String 1 must match the GPD's ModelName.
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
  // object starts out pointing at itself, not null, so the check two lines below proves the call
  // cleared it.
  void* object = &object;
  // Asked for GUID_NULL, the plug-in must refuse with CLASS_E_CLASSNOTAVAILABLE instead of handing
  // out a factory.
  EXPECT_EQ(get_class_object(GUID_NULL, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  // S_OK tells the host the library may be unloaded, after which FreeLibrary must succeed.
  EXPECT_EQ(can_unload_now(), S_OK);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
}  // namespace package::testing
