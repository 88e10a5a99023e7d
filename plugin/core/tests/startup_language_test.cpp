// The start-up's choice of language: a first start that follows the system language, the system language
// table, an explicit choice kept, and language file names from the registry used only as plain names.
#include <gtest/gtest.h>

#include <string>

#include "core/plugin_state.h"
#include "core/startup.h"
#include "core/tests/startup_fixture.h"

namespace {

// The list names English only, yet on the Chinese machine the chosen file still follows the system
// language rather than this list.
constexpr const WCHAR* kList = u"[LANGUAGE]\r\nCOUNT=2\r\nLanguage0=English\r\nINI0=ENG_Wvx3364.res\r\n";

// Every file carries INIVERSION 3; the marker tells which driver file a per-user copy came from.
std::u16string LanguageFile(std::u16string_view marker) {
  return u"[FILEVER]\r\nINIVERSION=3\r\n[VERSION]\r\nRC_STATIC_VER1=" + std::u16string(marker) + u"\r\n";
}

class ChineseMachineTest : public PluginMachineTest {
 protected:
  ChineseMachineTest() : PluginMachineTest({.language = 0x0804}) {}
};

// With no language key, the first start creates it with the switch on, picks the file for the
// system language, and copies the list and only that one language file into the per-user folder.
TEST_F(ChineseMachineTest, FirstStartFollowsTheSystemLanguageAndCopiesItsFiles) {
  WriteIni(DriverFile(u"LANGUAGE_ThermalWvx3364.dat"), kList);
  WriteIni(DriverFile(u"CHN_Wvx3364.res"), LanguageFile(u"Chinese"));
  WriteIni(DriverFile(u"ENG_Wvx3364.res"), LanguageFile(u"English"));
  ASSERT_FALSE(LanguageKeyExists());

  Start();

  const PluginState& state = Plugin();
  EXPECT_TRUE(LanguageKeyExists());
  EXPECT_EQ(LanguageValue(kIsFirstRunValue), u"TRUE");
  EXPECT_EQ(LanguageValue(kLanguageValue), u"CHN_Wvx3364.res");
  // sizeof on a u"" literal counts its terminator: 15 units plus one give 32 bytes.
  EXPECT_EQ(LanguageValueBytes(kLanguageValue), sizeof(u"CHN_Wvx3364.res")) << "stored with its terminator";
  EXPECT_EQ(state.currentLanguageFile.view(), u"CHN_Wvx3364.res");
  EXPECT_EQ(state.systemLanguageName.view(), u"系统语言(System)");
  EXPECT_EQ(state.systemLangId, 0x0804);
  // The data folder equals UserFile(u""), so it ends with the backslash after ORVA.
  EXPECT_EQ(state.dataFolder.view(), UserFile(u""));
  EXPECT_EQ(state.languageListPath.view(), UserFile(u"LANGUAGE_ThermalWvx3364.dat"));
  EXPECT_EQ(state.currentLanguagePath.view(), UserFile(u"CHN_Wvx3364.res"));
  EXPECT_EQ(state.moduleHandle, PluginResources());
  EXPECT_TRUE(state.startupDone);
  EXPECT_EQ(ReadIni(UserFile(u"LANGUAGE_ThermalWvx3364.dat")), kList);
  EXPECT_EQ(ReadIni(UserFile(u"CHN_Wvx3364.res")), LanguageFile(u"Chinese"));
  EXPECT_FALSE(Exists(UserFile(u"ENG_Wvx3364.res"))) << "only the current language file is copied";
}

struct SystemLanguageCase {
  const char* name;
  LANGID language;
  const WCHAR* file;
  const WCHAR* displayName;
};

// Each system language id gives a file and the follow-the-system display name; ids the start-up
// does not map, such as Portuguese (Portugal) and Chinese (Macao), fall back to the English file
// and name, and Chinese (Singapore) gets the simplified file.
const SystemLanguageCase kSystemLanguages[] = {
    {"TraditionalTaiwan", 0x0404, u"CHF_Wvx3364.res", u"系統語言(System)"},
    {"TraditionalHongKong", 0x0C04, u"CHF_Wvx3364.res", u"系統語言(System)"},
    {"ChineseSingaporeWritesSimplified", 0x1004, u"CHN_Wvx3364.res", u"系统语言(System)"},
    {"PortugueseBrazil", 0x0416, u"PT_Wvx3364.res", u"Idioma do sistema(System)"},
    {"SimplifiedChina", 0x0804, u"CHN_Wvx3364.res", u"系统语言(System)"},
    {"EnglishUnitedStates", 0x0409, u"ENG_Wvx3364.res", u"System Language"},
    {"PortuguesePortugal", 0x0816, u"ENG_Wvx3364.res", u"System Language"},
    {"ChineseMacao", 0x1404, u"ENG_Wvx3364.res", u"System Language"},
};

class SystemLanguageTest : public PluginMachineTest, public ::testing::WithParamInterface<SystemLanguageCase> {
 protected:
  // GetParam is already usable in the constructor, so each case's machine is built with its own
  // system language.
  SystemLanguageTest() : PluginMachineTest({.language = GetParam().language}) {}
};

TEST_P(SystemLanguageTest, SelectsTheFileAndTheFollowTheSystemName) {
  Start();
  EXPECT_EQ(Plugin().currentLanguageFile.view(), GetParam().file);
  EXPECT_EQ(LanguageValue(kLanguageValue), GetParam().file);
  EXPECT_EQ(Plugin().systemLanguageName.view(), GetParam().displayName);
}

// The case's name becomes the test's name suffix, so a failing language is named in the output.
INSTANTIATE_TEST_SUITE_P(Languages, SystemLanguageTest, ::testing::ValuesIn(kSystemLanguages),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class StartupTest : public PluginMachineTest {};

// With the switch "FALSE", the stored name is kept even though it differs from the system choice,
// the switch stays off, and the chosen file is copied in from the driver folder; the display name
// still follows the machine's language.
TEST_F(StartupTest, AnExplicitChoiceIsKeptOnAnotherSystemLanguage) {
  SetLanguageValue(kIsFirstRunValue, u"FALSE");
  SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");
  WriteIni(DriverFile(u"PT_Wvx3364.res"), LanguageFile(u"Portugues"));

  Start();

  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"PT_Wvx3364.res");
  EXPECT_EQ(Plugin().currentLanguagePath.view(), UserFile(u"PT_Wvx3364.res"));
  EXPECT_EQ(LanguageValue(kLanguageValue), u"PT_Wvx3364.res");
  EXPECT_EQ(LanguageValue(kIsFirstRunValue), u"FALSE");
  EXPECT_EQ(Plugin().systemLanguageName.view(), u"System Language");
  EXPECT_EQ(ReadIni(UserFile(u"PT_Wvx3364.res")), LanguageFile(u"Portugues"));
}

// A key holding only the language value counts as a first start: the switch is written as "TRUE"
// and the stored name is replaced by the system choice.
TEST_F(StartupTest, AnExistingKeyWithoutTheSwitchStartsFollowingTheSystem) {
  SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");
  Start();
  EXPECT_EQ(LanguageValue(kIsFirstRunValue), u"TRUE");
  EXPECT_EQ(Plugin().currentLanguageFile.view(), u"ENG_Wvx3364.res");
  EXPECT_EQ(LanguageValue(kLanguageValue), u"ENG_Wvx3364.res");
}

struct StoredNameCase {
  const char* name;
  const WCHAR* stored;
  const WCHAR* used;
};

// With the switch off, the stored name is used when it is a plain file name that fits 32 units.
const StoredNameCase kStoredNames[] = {
    {"Plain", u"CHF_Wvx3364.res", u"CHF_Wvx3364.res"},
    {"Longest", u"A234567890123456789012345678901", u"A234567890123456789012345678901"},
    {"TooLong", u"A2345678901234567890123456789012", u"ENG_Wvx3364.res"},
    {"Empty", u"", u"ENG_Wvx3364.res"},
    {"ParentFolder", u"..\\..\\Windows\\win.ini", u"ENG_Wvx3364.res"},
    {"DotDot", u"..", u"ENG_Wvx3364.res"},
    {"Folder", u"sub\\ENG_Wvx3364.res", u"ENG_Wvx3364.res"},
    {"ForwardSlash", u"sub/ENG_Wvx3364.res", u"ENG_Wvx3364.res"},
    {"Absolute", u"C:\\evil.res", u"ENG_Wvx3364.res"},
    {"DriveRelative", u"C:evil.res", u"ENG_Wvx3364.res"},
};

// The switch is set once and the name replaced per case. "Longest" has 31 units, the most that
// fits with its terminator in 32; "TooLong" has 32 and falls back to the English file.
TEST_F(StartupTest, AStoredLanguageFileNameIsUsedOnlyAsAPlainName) {
  SetLanguageValue(kIsFirstRunValue, u"FALSE");
  for (const StoredNameCase& c : kStoredNames) {
    SCOPED_TRACE(c.name);
    SetLanguageValue(kLanguageValue, c.stored);
    Start();
    EXPECT_EQ(Plugin().currentLanguageFile.view(), c.used);
    EXPECT_EQ(Plugin().currentLanguagePath.view(), UserFile(c.used));
    // These are the destructor's steps, so each following Start sees no start-up state left from
    // the case before, while the registry stays.
    ProcessDetach();
    UnloadShellFolderFunctions();
    Plugin() = PluginState{};
  }
}

// Without LoadShellFolderFunctions no application data path is had, so the data folder is the bare
// "\ORVA\" and is made at the root of drive C.
TEST_F(StartupTest, WithoutTheFolderFunctionTheDataFolderIsAtTheDriveRoot) {
  ProcessAttach(PluginResources());
  EXPECT_EQ(Plugin().dataFolder.view(), u"\\ORVA\\");
  EXPECT_TRUE(Exists(u"C:\\ORVA"));
}

// The pointers must be the very functions this program links to; unloading clears the module
// handle and the pointers.
TEST_F(StartupTest, LoadsTheShellFolderFunctions) {
  LoadShellFolderFunctions();
  const ShellFolderFunctions& shell = Plugin().shell;
  EXPECT_NE(shell.shell32, nullptr);
  EXPECT_EQ(shell.getSpecialFolderPath, &SHGetSpecialFolderPathW);
  EXPECT_EQ(shell.browseForFolder, &SHBrowseForFolderW);
  EXPECT_EQ(shell.getPathFromIdList, &SHGetPathFromIDListW);
  UnloadShellFolderFunctions();
  EXPECT_EQ(Plugin().shell.shell32, nullptr);
  EXPECT_EQ(Plugin().shell.getSpecialFolderPath, nullptr);
}

TEST_F(StartupTest, TheActivationContextComesFromTheModulesManifestAndGoesAtDetach) {
  // With a handle that is no module, no manifest can be found, so the call gives
  // INVALID_HANDLE_VALUE; the next call, with a real module, tries again and creates the context,
  // and a repeat returns that same handle.
  Plugin().moduleHandle = reinterpret_cast<HMODULE>(0x1000);  // no module: its file name cannot be had
  EXPECT_EQ(GetActivationContext(), INVALID_HANDLE_VALUE);
  Plugin().moduleHandle = PluginResources();
  const HANDLE context = GetActivationContext();
  EXPECT_TRUE(IsActivationContextValid(context)) << "a failed creation is retried";
  EXPECT_EQ(GetActivationContext(), context);
  // Detach releases the context and puts INVALID_HANDLE_VALUE back in the state.
  ProcessDetach();
  EXPECT_EQ(Plugin().activationContext, INVALID_HANDLE_VALUE);
}

}  // namespace
