// The folder browser and the shell driven by UI scripts: the folder answer line before the click that
// opens the browser, "expect shell opened" on what a click opened, and the failures both report with
// their line.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "shell/started_programs.h"
#include "shell_fixture.h"
#include "shellapi.h"
#include "shlobj.h"
#include "winuser.h"

namespace vwin::shell::testing {
namespace {

// Control ids of the test window; kFolder is the text that scripts check with "expect text 20".
constexpr int kBrowse = 10;
constexpr int kWebSite = 11;
constexpr int kViewer = 12;
constexpr int kFolder = 20;

// Writes the chosen path into the folder text, or "(cancelled)" when nothing was chosen.
void browse(HWND hwnd) {
  WCHAR name[MAX_PATH]{};
  BROWSEINFOW info{};
  info.hwndOwner = hwnd;
  info.pszDisplayName = name;
  info.lpszTitle = u"";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  WCHAR path[MAX_PATH] = u"(cancelled)";
  if (chosen) SHGetPathFromIDListW(chosen, path);
  ILFree(chosen);
  SetDlgItemTextW(hwnd, kFolder, path);
}

// A log settings window: Browse asks for the log folder, the web address opens the maker's site, View
// starts the log viewer with the driver name and the folder, each quoted.
LRESULT CALLBACK log_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_COMMAND) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (LOWORD(wparam) == kBrowse) browse(hwnd);
  if (LOWORD(wparam) == kWebSite) ShellExecuteW(hwnd, u"open", u"http://www.veltran.example/", nullptr, nullptr, 1);
  if (LOWORD(wparam) == kViewer) {
    WCHAR folder[MAX_PATH]{};
    GetDlgItemTextW(hwnd, kFolder, folder, MAX_PATH);
    // Both parts are always quoted, so an empty folder text still passes an empty second argument,
    // as the "other arguments" case shows.
    const std::u16string parameters = u"\"ThermalWvx3364\" \"" + std::u16string(folder) + u"\"";
    ShellExecuteW(hwnd, u"open", u"C:\\Viewer\\viewer.exe", parameters.c_str(), nullptr, 1);
  }
  return 0;
}

class ShellScriptTest : public ShellTest {
 protected:
  ShellScriptTest() {
    make_folder(u"C:\\Driver Logs");
    // The viewer exits with 0, which is the exit code every wait for started programs expects.
    write_file(u"C:\\Viewer\\viewer.exe", "#!/bin/sh\nexit 0\n", true);
  }

  // Builds the log window with three buttons and the folder text, parses the script under the name
  // "log.txt" that failure messages carry, and pumps messages until the script's end callback
  // posts the quit.
  user::ScriptOutcome run(const std::string& text) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = log_proc;
    wc.lpszClassName = u"VwinTestLog";
    RegisterClassW(&wc);
    const HWND window = CreateWindowExW(0, u"VwinTestLog", u"Log", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 360, 160,
                                        nullptr, nullptr, nullptr, nullptr);
    const struct {
      int id;
      const WCHAR* text;
    } buttons[] = {{kBrowse, u"Browse..."}, {kWebSite, u"www.veltran.example"}, {kViewer, u"View"}};
    // Buttons are placed 110 apart, at x = 10, 120 and 230.
    int x = 10;
    for (const auto& button : buttons) {
      CreateWindowExW(0, u"Button", button.text, WS_CHILD | WS_VISIBLE, x, 10, 100, 24, window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), nullptr, nullptr);
      x += 110;
    }
    CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 50, 320, 20, window, reinterpret_cast<HMENU>(kFolder),
                    nullptr, nullptr);
    std::string error;
    auto script = user::parse_ui_script(text, "log.txt", machine_.root(), error);
    EXPECT_TRUE(script) << error;
    // Returned unchanged when the script does not parse.
    user::ScriptOutcome outcome{false, "not run"};
    if (!script) return outcome;
    // The callback writes `outcome`, which lives until the loop below ends, and its
    // PostQuitMessage is what ends that loop.
    user::start_ui_script(std::move(*script), [&](const user::ScriptOutcome& ended) {
      outcome = ended;
      PostQuitMessage(0);
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DestroyWindow(window);
    return outcome;
  }
};

TEST_F(ShellScriptTest, FolderAnswersAndShellExpectationsPass) {
  const auto outcome =
      run("window \"Log\"\n"
          "expect shell opened nothing\n"
          "answer folder \"c:\\\\driver logs\"\n"
          "click \"Browse...\"\n"
          "expect text 20 \"C:\\\\Driver Logs\"\n"
          "click View\n"
          "expect shell opened \"C:\\\\Viewer\\\\viewer.exe\" \"ThermalWvx3364\" \"C:\\\\Driver Logs\"\n"
          "answer folder cancel\n"
          "click \"Browse...\"\n"
          "expect text 20 \"(cancelled)\"\n"
          "click \"www.veltran.example\"\n"
          "expect shell opened \"http://www.veltran.example/\"\n"
          "expect shell opened nothing\n");
  EXPECT_TRUE(outcome.passed) << outcome.message;
  // The single View click started the viewer once, and this wait reaps it.
  EXPECT_EQ(wait_for_started_programs(), std::vector<int>{0});
}

TEST_F(ShellScriptTest, FailuresNameTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a folder that is not there", "answer folder \"C:\\\\Missing\"\nclick \"Browse...\"\n",
       "log.txt:1: the folder browser has no folder \"C:\\Missing\""},
      {"another address", "click \"www.veltran.example\"\nexpect shell opened \"https://www.veltran.example/\"\n",
       "log.txt:2: expected the shell to open \"https://www.veltran.example/\", found \"http://www.veltran.example/\""},
      {"nothing opened", "expect shell opened \"http://www.veltran.example/\"\n",
       "log.txt:1: expected the shell to open \"http://www.veltran.example/\", but it opened nothing else"},
      {"something opened", "click \"www.veltran.example\"\nexpect shell opened nothing\n",
       "log.txt:2: expected the shell to open nothing, but it opened \"http://www.veltran.example/\""},
      {"other arguments", "click View\nexpect shell opened \"C:\\\\Viewer\\\\viewer.exe\" \"ThermalWvx3364\"\n",
       "log.txt:2: expected the arguments of \"C:\\Viewer\\viewer.exe\" to be [\"ThermalWvx3364\"], found "
       "[\"ThermalWvx3364\" \"\"]"},
  };
  for (const Case& test : cases) {
    const auto outcome = run(test.text);
    EXPECT_FALSE(outcome.passed) << test.name;
    EXPECT_EQ(outcome.message, test.message) << test.name;
    // Reaps a viewer started in one case so that it is not counted by a later wait.
    wait_for_started_programs();
  }
}

}  // namespace
}  // namespace vwin::shell::testing
