// The file dialog driven by UI scripts: the answer line before the click that opens the dialog, the
// file shown by the program afterwards, and a file of the wrong type failing the script at the answer's
// line.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "comdlg_fixture.h"
#include "commdlg.h"
#include "winuser.h"

namespace vwin::comdlg::testing {
namespace {

// Control ids of the Browse button and of the static text that shows the result; scripts name the
// text control by the number 20.
constexpr int kBrowse = 10;
constexpr int kPath = 20;

// The window of a program with a Browse button that asks for a bitmap and shows the path it got.
LRESULT CALLBACK picture_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == kBrowse) {
    // Sized to match nMaxFile below; the two must agree, since nMaxFile is what tells the dialog
    // how much it may write.
    WCHAR file[510]{};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hwnd;
    // Filter pairs are a description and then a pattern, each NUL-terminated, with the literal's
    // own terminator ending the list. Here the description is the pattern itself, which is why the
    // failure message reads "*.bmp" (*.bmp).
    ofn.lpstrFilter = u"*.bmp\0*.bmp\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = 510;
    ofn.lpstrTitle = u"Open";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    // Any false return, a cancel or a refused answer, shows "(cancelled)", which the script then
    // checks in control 20.
    SetDlgItemTextW(hwnd, kPath, GetOpenFileNameW(&ofn) ? file : u"(cancelled)");
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class FileDialogScriptTest : public ComdlgTest {
 protected:
  // Both files exist, so OFN_FILEMUSTEXIST passes and only the type check can reject photo.jpg.
  FileDialogScriptTest() {
    write_file(u"C:\\Pictures\\logo.bmp");
    write_file(u"C:\\Pictures\\photo.jpg");
  }

  user::ScriptOutcome run(const std::string& text) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = picture_proc;
    wc.lpszClassName = u"VwinTestPicture";
    RegisterClassW(&wc);
    const HWND window = CreateWindowExW(0, u"VwinTestPicture", u"Picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                        320, 160, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExW(0, u"Button", u"Browse...", WS_CHILD | WS_VISIBLE, 10, 10, 90, 24, window,
                    reinterpret_cast<HMENU>(kBrowse), nullptr, nullptr);
    CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 50, 280, 20, window, reinterpret_cast<HMENU>(kPath),
                    nullptr, nullptr);
    std::string error;
    // Every line is checked before anything runs; a failed parse returns the outcome as it stands,
    // passed false with "not run".
    auto script = user::parse_ui_script(text, "pick.txt", machine_.root(), error);
    EXPECT_TRUE(script) << error;
    user::ScriptOutcome outcome{false, "not run"};
    if (!script) return outcome;
    // The script runs from the message loop below; its end callback stores the outcome and posts
    // WM_QUIT, which is the only thing that makes GetMessageW return false and ends the loop.
    user::start_ui_script(std::move(*script), [&](const user::ScriptOutcome& ended) {
      outcome = ended;
      PostQuitMessage(0);
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return outcome;
  }
};

TEST_F(FileDialogScriptTest, TheAnswerLinePicksTheFile) {
  const auto outcome =
      run("window \"Picture\"\n"
          "answer file \"C:\\\\Pictures\\\\logo.bmp\"\n"
          "click \"Browse...\"\n"
          "expect text 20 \"C:\\\\Pictures\\\\logo.bmp\"\n"
          "answer file cancel\n"
          "click \"Browse...\"\n"
          "expect text 20 \"(cancelled)\"\n");
  EXPECT_TRUE(outcome.passed) << outcome.message;
}

TEST_F(FileDialogScriptTest, AFileOfTheWrongTypeFailsTheAnswerLine) {
  const auto outcome =
      run("window \"Picture\"\n"
          "\n"
          "answer file \"C:\\\\Pictures\\\\photo.jpg\"\n"
          "click \"Browse...\"\n"
          "expect text 20 \"C:\\\\Pictures\\\\photo.jpg\"\n");
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.message, "pick.txt:3: \"photo.jpg\" is not of the file type \"*.bmp\" (*.bmp)");
}

TEST_F(FileDialogScriptTest, AnswerLinesAreCheckedBeforeTheScriptRuns) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each malformed answer line is rejected during parsing, with the script name and line number in
  // the error.
  const Case cases[] = {
      {"answer file\n", "s.txt:1: 'answer file' takes a path or cancel, and a file type"},
      {"answer folder \"C:\\\\\" 2\n", "s.txt:1: 'answer folder' takes a path or cancel"},
      {"answer Yes No\n", "s.txt:1: 'answer' takes one message box answer"},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_FALSE(user::parse_ui_script(test.text, "s.txt", machine_.root(), error));
    EXPECT_EQ(error, test.error);
  }
}

}  // namespace
}  // namespace vwin::comdlg::testing
