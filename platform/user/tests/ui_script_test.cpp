// UI scripts run inside the program's message loops: a script driving modal dialogs, answering message
// boxes, a failing expectation that names its line, syntax errors found before anything runs, and a
// screenshot that is written and can be read back.

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "automation/automation.h"
#include "user_fixture.h"
#include "user_test_ids.h"

namespace vwin::user::testing {
namespace {

namespace fs = std::filesystem;

// On WM_INITDIALOG, the proc fills IDC_COLOR. On OK with an empty name, it warns and keeps the
// dialog open; otherwise it ends with IDOK only when the question is answered Yes. Cancel ends the
// dialog with IDCANCEL.
INT_PTR CALLBACK navigation_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (const WCHAR* color : {u"Red", u"Green", u"Blue"})
      SendDlgItemMessageW(dialog, IDC_COLOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(color));
    return TRUE;
  }
  // Anything other than a button click returns FALSE, leaving it to the default dialog handling.
  if (message != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
  if (LOWORD(wparam) == IDOK) {
    WCHAR name[64]{};
    GetDlgItemTextW(dialog, IDC_NAME, name, 64);
    if (!name[0]) {
      MessageBoxW(dialog, u"Please enter a name.", u"Navigation", MB_OK | MB_ICONWARNING);
      return TRUE;
    }
    if (MessageBoxW(dialog, u"Save the settings?", u"Navigation", MB_YESNO | MB_ICONQUESTION) == IDYES)
      EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
  return TRUE;
}

class UiScriptTest : public UserTest {
 protected:
  // Screenshots and dumps named in scripts are written to this folder, the parent of the machine
  // root, where the tests read them back.
  UiScriptTest() : folder_(machine_.root().parent_path()) {}

  // Runs the script inside the navigation dialog; the outcome, and the dialog's result in `result`.
  ScriptOutcome run(const std::string& text, INT_PTR* result = nullptr) {
    std::string error;
    auto script = parse_ui_script(text, "test.script", folder_, error);
    EXPECT_TRUE(script) << error;
    // Stays "not run" if the dialog returns without the script ending.
    ScriptOutcome outcome{false, "not run"};
    if (!script) return outcome;
    // The callback records the outcome and ends every open dialog with -2, which makes
    // DialogBoxParamW return. The outcome is captured by reference and read only after that
    // return.
    start_ui_script(std::move(*script), [&](const ScriptOutcome& ended) {
      outcome = ended;
      end_all_dialogs(-2);
    });
    const INT_PTR answer = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_NAVIGATION), nullptr, navigation_proc, 0);
    if (result) *result = answer;
    return outcome;
  }

  fs::path folder_;
};

TEST_F(UiScriptTest, AnUnknownControlFailsItsLine) {
  const ScriptOutcome outcome = run("window \"Navigation\"\nexpect focus 1001\nclick \"Nothing like this\"\n");
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.message, "test.script:3: no control 'Nothing like this' in the window \"Navigation\"");
}

TEST_F(UiScriptTest, PassesWhenEveryLineHolds) {
  INT_PTR result = 0;
  // The first OK, with the name empty, raises the warning box, which the next line closes. "answer
  // yes" is given before the click that opens the Yes/No box, so that box is answered when it
  // appears and the dialog ends with IDOK.
  const ScriptOutcome outcome =
      run("window \"Navigation\"\n"
          "expect focus 1001\n"
          "click OK\n"
          "expect messagebox \"Navigation\" \"Please enter a name.\"\n"
          "click OK\n"
          "window \"Navigation\"\n"
          "type 1001 \"Alice\"\n"
          "click \"Medium\"\n"
          "expect checked 1003\n"
          "expect unchecked \"&Small\"\n"
          "check \"Remember\"\n"
          "select 1006 \"Green\"\n"
          "expect selected 1006 \"Green\"\n"
          "expect items 1006 \"Blue\" \"Green\" \"Red\"\n"
          "answer yes\n"
          "click OK\n"
          "expect messagebox \"Navigation\" \"Save the settings?\"\n"
          "expect no messagebox\n",
          &result);
  EXPECT_TRUE(outcome.passed) << outcome.message;
  EXPECT_EQ(result, IDOK);
}

TEST_F(UiScriptTest, AFailingExpectationNamesItsLine) {
  const ScriptOutcome outcome =
      run("window \"Navigation\"\n"
          "\n"
          "type 1001 \"Bob\"\n"
          "expect text 1001 \"Robert\"\n"
          "click Cancel\n");
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.message, "test.script:4: expected the text of '1001' to be \"Robert\", found \"Bob\"");
}

TEST_F(UiScriptTest, SyntaxErrorsAreFoundBeforeAnythingRuns) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"window \"A\"\nfly away\n", "s.txt:2: unknown action 'fly'"},
      {"expect \"x\"\n", "s.txt:1: unknown expectation 'x'"},
      {"click\n", "s.txt:1: wrong number of arguments for 'click'"},
      {"type 1 \"open\n", "s.txt:1: string without its closing quote"},
      {"\n\nexpect text 1\n", "s.txt:3: wrong number of arguments for 'expect text'"},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_FALSE(parse_ui_script(test.text, "s.txt", folder_, error));
    EXPECT_EQ(error, test.error);
  }
}

// A script that cannot be read says why; a folder given as the script is no exception.
TEST_F(UiScriptTest, AScriptThatCannotBeReadSaysWhy) {
  struct Case {
    fs::path file;
    std::string error;
  };
  const Case cases[] = {
      {folder_, folder_.string() + ": cannot read the script: is a folder, not a file"},
      {folder_ / "missing.script",
       (folder_ / "missing.script").string() + ": cannot read the script: " + std::strerror(ENOENT)},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_FALSE(load_ui_script(test.file, error));
    EXPECT_EQ(error, test.error);
  }
}

// Reads a PNG file back with libpng: its size, or {0, 0} when it cannot be decoded.
SIZE decode_png(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Beginning the read parses only the header. The format is set after it and before
  // PNG_IMAGE_SIZE, because the buffer size depends on the format. A row stride of 0 means packed
  // rows. A file with a valid header but broken pixel data still yields {0, 0}.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return SIZE{0, 0};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  return read ? SIZE{static_cast<LONG>(image.width), static_cast<LONG>(image.height)} : SIZE{0, 0};
}

TEST_F(UiScriptTest, ScreenshotsAndDumpsAreWritten) {
  const ScriptOutcome outcome =
      run("window \"Navigation\"\n"
          "type 1001 \"Picture\"\n"
          "screenshot navigation.png\n"
          "screenshot 1006 combo.png\n"
          "dump tree.txt\n"
          "click Cancel\n");
  ASSERT_TRUE(outcome.passed) << outcome.message;
  const SIZE dialog = decode_png(folder_ / "navigation.png");
  EXPECT_GT(dialog.cx, 300);
  EXPECT_GT(dialog.cy, 250);
  const SIZE combo = decode_png(folder_ / "combo.png");
  EXPECT_GT(combo.cx, 100);
  EXPECT_EQ(combo.cy, 21);
  std::ifstream tree(folder_ / "tree.txt");
  std::string first_line;
  std::getline(tree, first_line);
  // rfind at position 0 is a prefix test. The dump's first line must begin with the dialog class
  // name and its title.
  EXPECT_EQ(first_line.rfind("#32770 \"Navigation\"", 0), 0u) << first_line;
}

}  // namespace
}  // namespace vwin::user::testing
