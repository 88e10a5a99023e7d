// The setup program's language: the choice by system language with its licence and help files, the
// text lookup of CMyString with its line breaks, and the three language files that ship with every key
// the setup program looks up.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "language_choice.h"
#include "medium_machine.h"
#include "my_string.h"
#include "stringapiset.h"

namespace setup_config::testing {
namespace {

using vwin::Arch;

// Only these four Chinese ids choose the Chinese files. Brazilian Portuguese gets Portuguese texts
// with the English licence and help, and any other id falls back to English.
TEST(LanguageChoiceTest, TheSystemLanguageChoosesTextsLicenceAndHelp) {
  struct Case {
    LANGID language;
    const char* texts;
    const char* licence;
    const char* help;
    bool chinese_font;
  } const cases[] = {
      {1028, "setup_CN.ini", "License_CN.txt", "Guide_CN.chm", true},   // Chinese (Taiwan)
      {2052, "setup_CN.ini", "License_CN.txt", "Guide_CN.chm", true},   // Chinese (PRC)
      {3076, "setup_CN.ini", "License_CN.txt", "Guide_CN.chm", true},   // Chinese (Hong Kong)
      {4100, "setup_CN.ini", "License_CN.txt", "Guide_CN.chm", true},   // Chinese (Singapore)
      {1046, "setup_PT.ini", "License_EN.txt", "Guide_EN.chm", false},  // Portuguese (Brazil)
      {2070, "setup_EN.ini", "License_EN.txt", "Guide_EN.chm", false},  // Portuguese (Portugal)
      {1033, "setup_EN.ini", "License_EN.txt", "Guide_EN.chm", false},  // English (United States)
      {5124, "setup_EN.ini", "License_EN.txt", "Guide_EN.chm", false},  // Chinese (Macao): not listed
      {1041, "setup_EN.ini", "License_EN.txt", "Guide_EN.chm", false},  // Japanese
  };
  for (const auto& c : cases) {
    const LanguageChoice choice = ChooseLanguage(c.language);
    EXPECT_STREQ(choice.languageFile, c.texts) << c.language;
    EXPECT_STREQ(choice.licenceFile, c.licence) << c.language;
    EXPECT_STREQ(choice.helpFile, c.help) << c.language;
    EXPECT_EQ(choice.chineseFont, c.chinese_font) << c.language;
  }
}

// Converts from the ANSI code page to UTF-16, so the expectations can be u"" literals whatever the
// machine's code page.
std::u16string from_ansi(const char* text) {
  // The length of -1 counts the terminator, which is trimmed after the second call; a failed
  // conversion gives 0 and an empty string.
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(wide.data()), length);
  wide.resize(static_cast<std::size_t>(length > 0 ? length - 1 : 0));
  return wide;
}

// The wizard's caption in each language is the title the setup program looks for to find its first
// instance, so the files must carry exactly these.
TEST(LanguageMachines, EachSystemLanguageReadsItsFilesInItsCodePage) {
  struct Case {
    LANGID language;
    std::u16string caption;
    std::u16string accept;
    const char* licence;
    const char* help;
  } const cases[] = {
      {0x0409, u"Drivane", u"I &accept the terms of the licence agreement", "C:\\Drivane\\License_EN.txt",
       ".\\Guide\\Guide_EN.chm"},
      {0x0804, u"打印机驱动安装程序", u"我接受许可协议中的条款(&A)", "C:\\Drivane\\License_CN.txt",
       ".\\Guide\\Guide_CN.chm"},
      {0x1004, u"打印机驱动安装程序", u"我接受许可协议中的条款(&A)", "C:\\Drivane\\License_CN.txt",
       ".\\Guide\\Guide_CN.chm"},
      {0x0416, u"Setup do Driver da Impressora", u"&Aceito os termos do contrato de licença",
       "C:\\Drivane\\License_EN.txt", ".\\Guide\\Guide_EN.chm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Each language gets its own machine, and the lookups of that iteration see only its files.
    MediumMachine machine(machine_spec("7", Arch::x64, c.language));
    EXPECT_EQ(from_ansi(CMyString("Setup").GetText("Caption")), c.caption);
    EXPECT_EQ(from_ansi(CMyString("Legal").GetText("Accept")), c.accept);
    EXPECT_EQ(LicenceFilePath(), c.licence);
    EXPECT_EQ(HelpFilePath(), c.help);
    // Offsetting by 11 drops the install-folder prefix, and offsetting by 2 drops ".\", so the
    // rest is looked up on the medium.
    EXPECT_TRUE(std::filesystem::is_regular_file(machine.medium_file(c.licence + 11)));
    EXPECT_TRUE(std::filesystem::is_regular_file(machine.medium_file(c.help + 2)));
  }
}

class Texts : public ::testing::Test {
 protected:
  MediumMachine machine_;
};

TEST_F(Texts, TheFirstOfEachLineBreakMarkIsALineBreak) {
  // Only the first occurrence of each of \1, \2 and \3 becomes CR LF: "\1\1\2\2\3\3" becomes CR
  // LF, "\1", CR LF, "\2", CR LF, "\3". Where the marks stand in the text does not matter.
  machine_.write("language\\setup_EN.ini",
                 "[Message]\r\n"
                 "TWO=First\\1Second\\1Third\r\n"
                 "ALL=c\\3b\\2a\\1.\r\n"
                 "MIXED=\\1\\1\\2\\2\\3\\3\r\n"
                 "OTHER=\\4 and \\n stay\r\n"
                 "EMPTY=\r\n");
  const CMyString& message = MessageTexts();
  EXPECT_STREQ(message.GetText("TWO"), "First\r\nSecond\\1Third");
  EXPECT_STREQ(message.GetText("ALL"), "c\r\nb\r\na\r\n.");
  EXPECT_STREQ(message.GetText("MIXED"), "\r\n\\1\r\n\\2\r\n\\3");
  // Marks other than \1 to \3 stay as written.
  EXPECT_STREQ(message.GetText("OTHER"), "\\4 and \\n stay");
  EXPECT_STREQ(message.GetText("EMPTY"), "");
  // A missing key or a missing section both give an empty text, not null.
  EXPECT_STREQ(message.GetText("MISSING"), "");
  EXPECT_STREQ(CMyString("Nowhere").GetText("TWO"), "");
}

TEST_F(Texts, AMissingLanguageFileGivesEmptyTexts) {
  machine_.remove("language\\setup_EN.ini");
  EXPECT_STREQ(CMyString("Setup").GetText("Caption"), "");
  EXPECT_STREQ(MessageTexts().GetText("IDS_ERR_SELPRINTER"), "");
}

TEST_F(Texts, LongTextsAreCutToTheBufferAndLongSectionNamesTo255) {
  const std::string section(300, 'S');
  machine_.write("language\\setup_EN.ini",
                 "[" + section.substr(0, 255) + "]\r\nLONG=" + std::string(3000, 'x') + "\r\n");
  const CMyString texts(section.c_str());
  EXPECT_EQ(texts.Section().size(), 255u);
  // 2047 characters are kept, so the text buffer holds 2048 with its terminator.
  EXPECT_EQ(std::string(texts.GetText("LONG")), std::string(2047, 'x'));
}

TEST_F(Texts, ALookupOverwritesTheBufferOfItsOwnThreadOnly) {
  const CMyString setup("Setup");
  // GetText returns a pointer into a per-thread buffer rather than a copy.
  const char* caption = setup.GetText("Caption");
  std::string other;
  std::thread([&] { other = MessageTexts().GetText("IDS_ERR_SELPRINTER"); }).join();
  // The other thread's lookup left this thread's buffer untouched.
  EXPECT_STREQ(caption, "Drivane");
  EXPECT_EQ(other, "Please select a printer model.");
  setup.GetText("Cancel");
  // The next lookup on the same thread overwrites the earlier result, so callers must copy before
  // looking up again.
  EXPECT_STREQ(caption, "Cancel");
}

// Every key the setup program looks up, by section.
const std::vector<std::pair<const char*, std::vector<const char*>>>& looked_up_keys() {
  // Built once on first use and shared by every later call.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> keys = {
      {"Setup", {"Caption", "Help", "Back", "Next", "Install", "Cancel", "Close", "Nonsupport", "PortNull"}},
      {"Legal", {"Agreement", "Accept", "Reject"}},
      {"Series", {"Select", "Receipt", "Ticket", "Label", "Embedded", "Default"}},
      {"Mode", {"Type", "Typical", "Advanced", "Remarks", "Note1", "Note2", "Note3"}},
      {"System", {"Select"}},
      {"Confirm",
       {"Set", "Ports", "Com", "BaudRate", "Parity", "ByteSize", "StopBits", "Protocol", "Raster", "Parity.Even",
        "Parity.Mark", "Parity.None", "Parity.Odd", "Parity.Space", "Protocol.None", "Protocol.Xonoff",
        "Protocol.Hardware"}},
      {"Progress", {"Wait"}},
      {"About", {"Caption", "Version", "Copyright", "OK"}},
      {"Help Guide", {"Caption"}},
      {"Message",
       {"IDS_ABOUTBOX",
        "IDS_X64",
        "IDS_X32",
        "IDS_ADMIN",
        "IDS_ERR_SYSTEM",
        "IDS_ERR_NOLEFT",
        "IDS_ERR_SELPRINTER",
        "IDS_NOTSUPPORTNT",
        "IDS_NOTSUPPORT2003",
        "IDS_NOTSUPPORTVISTA",
        "IDS_NOTSUPPORT2008",
        "IDS_NOTSUPPORTWin7",
        "IDS_TYPICAL_NOTES",
        "IDS_ERR_UNSUPPORTCOM",
        "IDS_ERR_UPDATEUSB",
        "IDS_ERR_NOSUPPORTINTERFACE",
        "IDS_ERR_IPADDRISNULL",
        "IDS_ERR_ADDPORTERROR",
        "IDS_ERR_ONEPRINTER",
        "IDS_ERR_NOUSBDEVICE",
        "IDS_INF_CHANGEID",
        "IDS_ERR_CLASSPRINTERIDERROR",
        "IDS_ERR_HARDWAREIDNULL",
        "IDS_ERR_ALLOCMEMORY",
        "IDS_ERR_GETWINDIR",
        "IDS_ERR_GETSYSDIR",
        "IDS_ERR_GETDRIVERDIR",
        "IDS_ERR_GETPRODIR",
        "IDS_ERR_DIRTYPE",
        "IDS_ERR_COPYFIEL",
        "IDS_ERR_COPYFIEL1",
        "IDS_ERR_LOSTDRIVERFILE",
        "IDS_ERR_ADDMONITOR",
        "IDS_ERR_ADDPROCESSOR",
        "IDS_ERR_ADDPRNDRV3",
        "IDS_ERR_ADDPRINTER",
        "IDS_ERR_TOOMANY",
        "IDS_INF_NTRESTART",
        "IDS_INF_USBRESTART"}},
  };
  return keys;
}

// Each shipped file holds a text for every key; the parity texts begin with the parity letter and the
// protocol texts are the words the port page compares with.
TEST(LanguageFiles, EveryShippedFileHoldsEveryKeyTheSetupProgramLooksUp) {
  // The English, Chinese and Portuguese files, each chosen by a machine set to its language.
  for (LANGID language : {LANGID{0x0409}, LANGID{0x0804}, LANGID{0x0416}}) {
    SCOPED_TRACE(language);
    MediumMachine machine(machine_spec("7", Arch::x64, language));
    for (const auto& [section, keys] : looked_up_keys()) {
      const CMyString texts(section);
      for (const char* key : keys) EXPECT_STRNE(texts.GetText(key), "") << section << " " << key;
    }
    const CMyString confirm("Confirm");
    const std::pair<const char*, char> parities[] = {
        {"Parity.Even", 'e'}, {"Parity.Mark", 'm'}, {"Parity.None", 'n'}, {"Parity.Odd", 'o'}, {"Parity.Space", 's'}};
    for (const auto& [key, letter] : parities)
      EXPECT_EQ(std::tolower(static_cast<unsigned char>(confirm.GetText(key)[0])), letter) << key;
    EXPECT_STREQ(confirm.GetText("Protocol.None"), "None");
    EXPECT_STREQ(confirm.GetText("Protocol.Xonoff"), "Xon/Xoff");
    EXPECT_STREQ(confirm.GetText("Protocol.Hardware"), "Hardware");
  }
}

}  // namespace
}  // namespace setup_config::testing
