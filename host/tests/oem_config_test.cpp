// The OEM configuration file: the plug-in names it gives, where it is found among the driver's files,
// and the files the host refuses.
#include "host/driver/oem_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/base.h"
#include "temp_machine.h"

namespace vwin::host {
namespace {

class OemConfigTest : public vwin::testing::MachineTest {
 protected:
  // Writes an ANSI INI file at C:\oem.ini and returns its Windows path.
  std::u16string write_ini(const std::string& text) {
    // Binary mode keeps the CRLF line ends as written. Each call overwrites the same file, so a
    // loop can reuse it.
    std::ofstream(machine_.host(u"C:\\") / "oem.ini", std::ios::binary) << text;
    return u"C:\\oem.ini";
  }
};

TEST_F(OemConfigTest, NamesThePlugInsInNumberOrder) {
  // Numbering stops at the first gap: OEMConfigFile4 is dropped because there is no 3. The
  // OEMDriverFile entries fill a separate list.
  const auto result =
      read_oem_config(write_ini("[OEMFiles]\r\nOEMConfigFile1=Wvx3364UI.dll\r\nOEMDriverFile1=Wvx3364.dll\r\n"
                                "OEMConfigFile2=Extra.dll\r\nOEMConfigFile4=Skipped.dll\r\n"));
  ASSERT_TRUE(result.files) << result.error;
  EXPECT_EQ(result.files->ui_plugins, (std::vector<std::u16string>{u"Wvx3364UI.dll", u"Extra.dll"}));
  EXPECT_EQ(result.files->render_plugins, (std::vector<std::u16string>{u"Wvx3364.dll"}));
}

TEST_F(OemConfigTest, RefusesFilesThatNameNoUsablePlugIn) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  // None of these files names anything usable. The error names the key and the offending value, or
  // names the file when the section or the first UI plug-in is missing.
  const Case cases[] = {
      {"no section", "[Other]\r\nOEMConfigFile1=A.dll\r\n", "C:\\oem.ini has no [OEMFiles] section"},
      {"no ui plug-in", "[OEMFiles]\r\nOEMDriverFile1=A.dll\r\n", "C:\\oem.ini names no OEMConfigFile1"},
      {"parent folder", "[OEMFiles]\r\nOEMConfigFile1=..\\A.dll\r\n",
       "OEMConfigFile1 = \"..\\A.dll\" is not a plain file name"},
      {"absolute path", "[OEMFiles]\r\nOEMConfigFile1=C:\\A.dll\r\n",
       "OEMConfigFile1 = \"C:\\A.dll\" is not a plain file name"},
      {"empty name", "[OEMFiles]\r\nOEMConfigFile1=\r\n", "OEMConfigFile1 = \"\" is not a plain file name"},
      {"unsafe renderer", "[OEMFiles]\r\nOEMConfigFile1=A.dll\r\nOEMDriverFile1=x/B.dll\r\n",
       "OEMDriverFile1 = \"x/B.dll\" is not a plain file name"},
  };
  for (const Case& test : cases) {
    const auto result = read_oem_config(write_ini(test.text));
    EXPECT_FALSE(result.files) << test.name;
    EXPECT_EQ(result.error, test.error) << test.name;
  }
  // A file that does not exist gives its own error and no files.
  const auto missing = read_oem_config(u"C:\\nothing.ini");
  EXPECT_FALSE(missing.files);
  EXPECT_EQ(missing.error, "no OEM configuration file C:\\nothing.ini");
}

TEST_F(OemConfigTest, TheConfigurationFileIsTheFirstIniAmongTheDependentFiles) {
  struct Case {
    std::vector<std::u16string> files;
    std::optional<std::u16string> found;
  };
  // The first name ending in .ini, matched without regard to case, is chosen. A name that is just
  // ini with no dot does not count, and an empty list gives nullopt.
  const Case cases[] = {
      {{u"C:\\d\\Wvx3364UI.dll", u"C:\\d\\Wvx3364.INI", u"C:\\d\\other.ini"}, u"C:\\d\\Wvx3364.INI"},
      {{u"C:\\d\\a.dll", u"C:\\d\\ini"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& test : cases) EXPECT_EQ(find_oem_config(test.files), test.found);
}

TEST_F(OemConfigTest, PlainFileNames) {
  // Spaces are allowed. Empty names, . and .., either kind of slash, and a drive prefix are
  // refused.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"Wvx3364UI.dll", true}, {u"a b.dll", true}, {u"", false},    {u".", false},
      {u"..", false},           {u"a\\b", false},   {u"a/b", false}, {u"C:a.dll", false},
  };
  // Names are printed in UTF-8, so a failing case shows which name it was.
  for (const auto& [name, plain] : cases) EXPECT_EQ(is_plain_file_name(name), plain) << to_utf8(name);
}

}  // namespace
}  // namespace vwin::host
