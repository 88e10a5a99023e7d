// Looking texts up in the current language file: the private-profile rules, the built-in defaults, the
// capacity cut, and the current file re-read from the registry.
#include "text/text_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/plugin_state.h"
#include "core/startup.h"
#include "core/tests/startup_fixture.h"

namespace {

// The language file the lookups read: one section with varied values, plus a MessageBox section
// that holds only the error caption, so every other message key falls back to its default.
constexpr const WCHAR* kLanguageFile =
    u"[FILEVER]\r\n"
    u"INIVERSION=7\r\n"
    u"[VERSION]\r\n"
    u"RC_VERSIONFORM=Versão\r\n"
    u"RC_STATIC_VER1=\r\n"
    u"RC_STATIC_VER5=Produto: Impressora\\nVersão: v1.01\r\n"
    u"RC_STATIC_VER6=   Informação adicional:   \r\n"
    u"RC_STATIC_VER7=\"http://www.veltran.example/pt/\"\r\n"
    u"rc_static_ver9=aviso\r\n"
    u"[MessageBox]\r\n"
    u"MB_ERROR=Erro\r\n";

// One LoadText call: the section and key asked for, the capacity passed (units, terminator
// included), the text expected in the buffer and the count LoadText must return.
struct LookupCase {
  const char* name;
  const WCHAR* section;
  const WCHAR* key;
  DWORD capacity;
  const WCHAR* expected;
  DWORD length;
};

// The last case reads a 30-unit value with capacity 11, so 10 units are kept before the terminator
// and 10 is returned. A missing key or section yields the default "built-in", 8 units.
const LookupCase kLookups[] = {
    {"Found", u"VERSION", u"RC_VERSIONFORM", 20, u"Versão", 6},
    {"EmptyValueIsNoDefault", u"VERSION", u"RC_STATIC_VER1", 256, u"", 0},
    {"BackslashNStaysTwoCharacters", u"VERSION", u"RC_STATIC_VER5", 256, u"Produto: Impressora\\nVersão: v1.01", 34},
    {"BlanksAroundRemoved", u"VERSION", u"RC_STATIC_VER6", 256, u"Informação adicional:", 21},
    {"QuotesRemoved", u"VERSION", u"RC_STATIC_VER7", 256, u"http://www.veltran.example/pt/", 30},
    {"KeyWithoutCase", u"VERSION", u"RC_STATIC_VER9", 256, u"aviso", 5},
    {"SectionWithoutCase", u"version", u"RC_VERSIONFORM", 20, u"Versão", 6},
    {"MissingKeyGivesDefault", u"VERSION", u"RC_STATIC_VER3", 256, u"built-in", 8},
    {"MissingSectionGivesDefault", u"UTILITY", u"RC_UTILITYFORM", 20, u"built-in", 8},
    {"CutToCapacity", u"VERSION", u"RC_STATIC_VER7", 11, u"http://www", 10},
};

// Writes the file into the driver folder, stores its name and a FALSE first-run flag, then starts
// the plug-in so that this file becomes the current one.
class TextLookupTest : public PluginMachineTest {
 protected:
  void SetUp() override {
    WriteIni(DriverFile(u"PT_Wvx3364.res"), kLanguageFile);
    SetLanguageValue(kIsFirstRunValue, u"FALSE");
    SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");
    Start();
  }
};

TEST_F(TextLookupTest, FollowsThePrivateProfileRules) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(c.name);
    WCHAR buffer[256];
    // Filling the buffer with '#' shows that each lookup writes its own terminator and does not
    // rely on a zeroed buffer.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadText(c.section, c.key, u"built-in", buffer, c.capacity), c.length);
    EXPECT_EQ(std::u16string(buffer), c.expected);
  }
}

TEST_F(TextLookupTest, WithoutTheFileEveryKeyGetsItsDefault) {
  // The name is stored but no such file exists, so after the path is re-read every key gets its
  // default; 7 is the length of "Version".
  SetLanguageValue(kLanguageValue, u"CHN_Wvx3364.res");  // not copied into the data folder
  RefreshLanguagePath();
  WCHAR buffer[64] = {};
  EXPECT_EQ(LoadText(u"VERSION", u"RC_VERSIONFORM", u"Version", buffer, 20), 7u);
  EXPECT_EQ(std::u16string(buffer), u"Version");
}

TEST_F(TextLookupTest, MessageTextsComeFromTheMessageBoxSection) {
  WCHAR buffer[kMessageTextCapacity] = {};
  LoadMessageText(u"MB_ERROR", u"Error", buffer);
  EXPECT_EQ(std::u16string(buffer), u"Erro");
  LoadMessageText(u"MB_WARNING", u"Warning", buffer);
  EXPECT_EQ(std::u16string(buffer), u"Warning");
}

struct RefreshCase {
  const char* name;
  const WCHAR* stored;  // nullptr: no key; empty: the key without the value
  const WCHAR* file;
};

// Every unusable stored value (no key, an empty value, a name that is too long, a path instead of
// a plain name) must fall back to the same default file name.
const RefreshCase kRefreshes[] = {
    {"Stored", u"CHF_Wvx3364.res", u"CHF_Wvx3364.res"},
    {"KeyMissing", nullptr, u"ENG_Wvx3364.res"},
    {"ValueMissing", u"", u"ENG_Wvx3364.res"},
    {"TooLong", u"CHF_Wvx3364_with_a_long_suffix.res", u"ENG_Wvx3364.res"},
    {"NotAPlainName", u"..\\ENG_Wvx3364.res", u"ENG_Wvx3364.res"},
};

class RefreshLanguagePathTest : public PluginMachineTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(RefreshLanguagePathTest, RereadsTheFileNameFromTheRegistry) {
  for (const RefreshCase& c : kRefreshes) {
    SCOPED_TRACE(c.name);
    // Each case starts from a deleted key, so a value written by one case cannot reach the next.
    DeleteLanguageKey();
    if (c.stored && *c.stored) SetLanguageValue(kLanguageValue, c.stored);
    // For an empty stored value only the first-run flag is written, so the key exists but holds no
    // language value.
    if (c.stored && !*c.stored) SetLanguageValue(kIsFirstRunValue, u"FALSE");
    RefreshLanguagePath();
    EXPECT_EQ(Plugin().currentLanguageFile.view(), c.file);
    // The expected path joins UserFile's folder with the chosen name, even though the lookup
    // fixture writes its file through DriverFile.
    EXPECT_EQ(Plugin().currentLanguagePath.view(), UserFile(c.file));
  }
}

}  // namespace
