// The resource compiler: the subset of the script language, the binary layouts it writes, and errors
// that name the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rc_lexer.h"
#include "rc_parser.h"
#include "rc_source.h"
#include "user/dialog_template.h"
#include "winuser.h"

namespace vwin::rc {
namespace {

namespace fs = std::filesystem;

// Each test process gets its own folder under the system temp directory, because the process id is
// part of the folder's name. The destructor deletes the folder and every file the test wrote into
// it.
class RcCompilerTest : public ::testing::Test {
 protected:
  RcCompilerTest() : folder_(fs::temp_directory_path() / ("vwin-rc-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
  }
  ~RcCompilerTest() override { fs::remove_all(folder_); }

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the preprocessor opens the file.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name) << text;
    return folder_ / name;
  }

  // Runs the stages in their required order: preprocessing of the written test.rc, tokenizing of
  // its output, then parsing into resources. The dependencies the preprocessor collected are
  // passed on to the parser.
  std::vector<CompiledResource> compile(const std::string& script) {
    const fs::path file = write("test.rc", script);
    PreprocessedScript source = preprocess(file, {});
    return parse_script(tokenize(source), {}, source.dependencies);
  }

  // Returns the ScriptError text, or "no error" when the script compiles. A case that wrongly
  // succeeds then fails its substring check with a readable value. Any other exception type is not
  // caught and fails the test.
  std::string error_of(const std::string& script) {
    try {
      compile(script);
    } catch (const ScriptError& error) {
      return error.what();
    }
    return "no error";
  }

  fs::path folder_;
};

TEST_F(RcCompilerTest, CompilesADialogWithShortFormsAndNot) {
  // IDC_NEXT is an expression, so the expected control id 1001 (1000 + 1) shows that macro
  // arithmetic is evaluated in statements.
  write("ids.h", "#define IDD_X 42\n#define IDC_EDIT 1000\n#define IDC_NEXT (IDC_EDIT + 1)\n");
  const auto resources = compile(
      "#include \"ids.h\"\n"
      "IDD_X DIALOG 1, 2, 100, 50\n"
      "CAPTION \"Hi\"\n"
      "FONT 8, \"MS Shell Dlg\"\n"
      "BEGIN\n"
      "  EDITTEXT IDC_EDIT, 5, 5, 40, 12, ES_NUMBER | NOT WS_BORDER\n"
      "  CONTROL \"Go\", IDC_NEXT, \"button\", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 20, 40, 14, WS_EX_STATICEDGE\n"
      "  LTEXT \"&Label\", -1, 50, 5, 40, 8\n"
      "END\n");
  ASSERT_EQ(resources.size(), 1u);
  EXPECT_EQ(resources[0].type.id, kTypeDialog);
  EXPECT_EQ(resources[0].name.id, 42);
  const auto dialog = vwin::user::parse_dialog_template(resources[0].data.data());
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->extended);
  // The script has no STYLE line. CAPTION adds WS_CAPTION and FONT adds DS_SETFONT to WS_POPUP |
  // WS_BORDER | WS_SYSMENU.
  EXPECT_EQ(dialog->style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(dialog->title, u"Hi");
  ASSERT_EQ(dialog->items.size(), 3u);
  // EDITTEXT's short form brings WS_BORDER among its defaults, and NOT WS_BORDER takes it out
  // again. The expected style therefore lacks the border but gains ES_NUMBER.
  EXPECT_EQ(dialog->items[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | ES_LEFT | WS_TABSTOP | ES_NUMBER));
  // In the binary dialog template, ordinal 0x81 is the predefined Edit class and 0x80 is Button.
  EXPECT_EQ(dialog->items[0].class_name.ordinal, 0x81);
  EXPECT_EQ(dialog->items[1].id, 1001u);
  EXPECT_EQ(dialog->items[1].class_name.ordinal, 0x80);
  // The optional number after the CONTROL rectangle is its extended style.
  EXPECT_EQ(dialog->items[1].ex_style, static_cast<DWORD>(WS_EX_STATICEDGE));
  EXPECT_EQ(dialog->items[2].title.name, u"&Label");
  // The id -1 is stored as the 16-bit value 0xFFFF in this non-extended template.
  EXPECT_EQ(dialog->items[2].id, 0xFFFFu);
  EXPECT_EQ(dialog->items[2].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP));
}

TEST_F(RcCompilerTest, ConditionsAndStringTables) {
  // FEATURE is 2 and MISSING is undefined, so the first branch is kept. The skipped line, which is
  // not valid script, never reaches the parser. The two string lines show that the comma after the
  // id is optional.
  const auto resources = compile(
      "#define FEATURE 2\n"
      "#if FEATURE > 1 && !defined(MISSING)\n"
      "STRINGTABLE\nBEGIN\n  5 \"five\"\n  17, \"seventeen\"\nEND\n"
      "#else\n"
      "this line is skipped\n"
      "#endif\n");
  // Strings are stored in blocks of 16, each named block index + 1. Id 5 falls in block 0, giving
  // name 1, and id 17 gives 17 / 16 + 1 = 2.
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0].type.id, kTypeString);
  EXPECT_EQ(resources[0].name.id, 1);
  EXPECT_EQ(resources[1].name.id, 2);
}

TEST_F(RcCompilerTest, CompilesAMenuIntoTheStandardTemplate) {
  const auto resources = compile(
      "7 MENU\n"
      "BEGIN\n"
      "  POPUP \"&File\"\n"
      "  BEGIN\n"
      "    MENUITEM \"&Open\", 100, CHECKED\n"
      "    MENUITEM SEPARATOR\n"
      "    MENUITEM \"E&xit\", 101, GRAYED, INACTIVE\n"
      "  END\n"
      "END\n");
  ASSERT_EQ(resources.size(), 1u);
  // Type 4 is RT_MENU.
  EXPECT_EQ(resources[0].type.id, 4);
  EXPECT_EQ(resources[0].name.id, 7);
  // Little-endian 16-bit value, as the template stores every word.
  auto word = [](std::uint16_t value) {
    return Bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  };
  auto text = [&](std::u16string value) {
    Bytes out;
    // `value + u'\0'` appends the terminator, so every title ends in a zero word.
    for (char16_t c : value + u'\0') {
      const Bytes w = word(c);
      out.insert(out.end(), w.begin(), w.end());
    }
    return out;
  };
  Bytes expected;
  // Layout: a header of version 0 and offset 0, then per item a flags word and a title. The id
  // word is written only for non-popup items. MF_END marks the last item of each level. The
  // separator is flags 0, id 0 and an empty title. GRAYED and INACTIVE become MF_GRAYED |
  // MF_DISABLED.
  for (const Bytes& part :
       {word(0), word(0), word(MF_POPUP | MF_END), text(u"&File"), word(MF_CHECKED), word(100), text(u"&Open"), word(0),
        word(0), text(u""), word(MF_GRAYED | MF_DISABLED | MF_END), word(101), text(u"E&xit")})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(resources[0].data, expected);
}

TEST_F(RcCompilerTest, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", UNKNOWN_ID, 1, 1, 1, 1\nEND\n",
       "test.rc:3: error: unknown symbol UNKNOWN_ID"},
      {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "test.rc:2: error: ',' expected, found 'BEGIN'"},
      {"\n\n1 MENUEX\nBEGIN\nEND\n", "test.rc:3: error: MENUEX resources are not supported"},
      {"1 MENU\nBEGIN\n  FOO\nEND\n", "test.rc:3: error: MENUITEM or POPUP expected, found 'FOO'"},
      {"1 MENU\nBEGIN\n  POPUP \"x\"\n  BEGIN\n", "test.rc:4: error: END expected at the end of the menu"},
      {"1 BITMAP \"missing.bmp\"\n", "test.rc:1: error: cannot find file missing.bmp"},
      {"#include \"nothere.h\"\n", "test.rc:1: error: cannot find included file nothere.h"},
      {"#ifdef X\n", "test.rc:1: error: #if without #endif"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FOO 1, 2\nEND\n", "test.rc:3: error: control statement expected, found 'FOO'"},
  };
  for (const Case& test : cases) {
    const std::string error = error_of(test.script);
    EXPECT_NE(error.find(test.message), std::string::npos) << error;
  }
}

// `count` macros, each naming the one before it `per_level` times.
std::string macro_chain(int count, int per_level) {
  // Mn expands to per_level copies of Mn-1. With 40 and 2, M39 would grow to 2^39 tokens; with
  // per_level 1, the chain is count-1 levels deep instead.
  std::string script = "#define M0 1\n";
  for (int i = 1; i < count; ++i) {
    script += "#define M" + std::to_string(i);
    for (int k = 0; k < per_level; ++k) script += " M" + std::to_string(i - 1);
    script += "\n";
  }
  return script;
}

// Scripts found by fuzzing the compiler that aborted it, overflowed its stack or took all memory: each
// ends in an error naming the file and line.
TEST_F(RcCompilerTest, HostileScriptsEndInAnError) {
  struct Case {
    const char* name;
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"number too large", "#if 99999999999999999999\n#endif\n",
       "test.rc:1: error: number too large: 99999999999999999999"},
      {"hex number too large", "1 DIALOG 0x1FFFFFFFFFFFFFFFF, 0, 1, 1\n", "test.rc:1: error: number too large"},
      {"shift by 64", "#if 1 << 64\n#endif\n", "test.rc:1: error: shift by 64 (0 to 63 allowed)"},
      {"negative shift", "#if 1 >> -1\n#endif\n", "test.rc:1: error: shift by -1 (0 to 63 allowed)"},
      {"sum overflows", "#if 0x7FFFFFFFFFFFFFFF + 1\n#endif\n", "test.rc:1: error: arithmetic overflow"},
      {"product overflows", "\n#if 0x100000000 * 0x100000000\n#endif\n", "test.rc:2: error: arithmetic overflow"},
      {"negated minimum", "#if -0x8000000000000000\n#endif\n", "test.rc:1: error: arithmetic overflow"},
      {"minimum divided by -1", "#if 0x8000000000000000 / -1\n#endif\n", "test.rc:1: error: arithmetic overflow"},
      {"30000 parentheses", "#if " + std::string(30000, '(') + "1" + std::string(30000, ')') + "\n#endif\n",
       "test.rc:1: error: expression nested more than 256 deep"},
      {"30000 minus signs", "1 DIALOG " + std::string(30000, '-') + "1, 0, 1, 1\n",
       "test.rc:1: error: expression nested more than 256 deep"},
      {"file includes itself", "#include \"test.rc\"\n",
       "test.rc:1: error: " + (folder_ / "test.rc").string() + " includes itself"},
      {"include names a folder", "#include \".\"\n",
       "test.rc:1: error: " + (folder_ / ".").string() + " is a folder, not a file"},
      {"bitmap names a folder", "\n1 BITMAP \".\"\n", "test.rc:2: error: \".\" is a folder, not a file"},
      {"macros doubling 39 levels", macro_chain(40, 2) + "#if M39\n#endif\n",
       "test.rc:41: error: macro expansion longer than 65536 tokens"},
      {"macros doubling in a statement", macro_chain(40, 2) + "1 DIALOG M39, 0, 1, 1\n",
       "test.rc:41: error: macro expansion longer than 65536 tokens"},
      {"macros 100 deep", macro_chain(100, 1) + "#if M99\n#endif\n",
       "test.rc:101: error: macros nested more than 64 deep"},
  };
  for (const Case& c : cases) {
    // All cases run in one test, so the trace names the one that failed.
    SCOPED_TRACE(c.name);
    const std::string error = error_of(c.script);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vwin::rc
