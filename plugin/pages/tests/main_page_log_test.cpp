// The Main page's driver log folder and viewer: the folder chosen in the shell's folder browser, and the
// package's log viewer started with the driver name and the log folder as exactly two arguments,
// whatever the folder text holds; a viewer that is not there is reported, except on Windows 2000.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "base/base.h"
#include "core/plugin_state.h"
#include "fileapi.h"
#include "pages/main_page.h"
#include "pages/tests/main_sheet_fixture.h"
#include "prsht.h"
#include "shell/shell.h"
#include "winuser.h"

namespace {

namespace fs = std::filesystem;
namespace sim = vwin::user::sim;

// The path the page is expected to start; the log tests compare each recorded shell opening's
// target with it, and InstallViewer copies the built viewer to the host file that this machine
// path maps to.
constexpr const WCHAR* kViewer = u"C:\\ORVADriverlog\\ORVADriverlogViewer.exe";
// The folder text of a record of defaults; a cancelled browse leaves it in place, and it heads the
// folder texts handed to the viewer.
constexpr const WCHAR* kDefaultFolder = u"C:\\ORVADriverlog\\ThermalWvx3364";

// The stand-in the build assembles beside the driver package.
fs::path BuiltViewer() {
  // Two parent_path calls climb from the DLL file to the folder above its own, where the viewer
  // sits under package/logviewer; for a DLL at out/bin/ui.dll this gives
  // out/package/logviewer/ORVADriverlogViewer.exe.
  return fs::path(WVX3364UI_DLL_PATH).parent_path().parent_path() / "package" / "logviewer" / "ORVADriverlogViewer.exe";
}

class MainPageLogTest : public MainSheetTest {
 protected:
  // The machine spec is passed through so a derived fixture can run the same tests on another
  // machine, as the Windows 2000 fixture below does.
  explicit MainPageLogTest(const vwin::testing::MachineSpec& spec = {}) : MainSheetTest(spec) {}

  void SetUp() override {
    Start();
    // Defaults have the log off, which leaves the folder, Browse and Viewer controls disabled, so
    // the log is switched on after Start and before any sheet runs.
    record_.logEnabled = 1;
    // Message boxes and logged events are cleared so each test sees only what its own sheet
    // produced.
    vwin::user::clear_message_boxes();
    vwin::user::clear_logged_events();
  }

  // The viewer is started in the process's current folder, which a host program's machine has.
  void InstallViewer() {
    WCHAR current[MAX_PATH] = {};
    // GetCurrentDirectoryW gives the simulated machine's path, and machine_.host maps it to a host
    // folder that must exist before a program can start there.
    GetCurrentDirectoryW(MAX_PATH, current);
    fs::create_directories(machine_.host(current));
    const fs::path target = machine_.host(kViewer);
    fs::create_directories(target.parent_path());
    // overwrite_existing lets InstallViewer run again over a copy already in place.
    fs::copy_file(BuiltViewer(), target, fs::copy_options::overwrite_existing);
    // Owner execute is granted so the copied file can be run as a program on the host.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  // The lines the viewer recorded; nullopt when it never ran.
  std::optional<std::vector<std::string>> ViewerArguments() const {
    // The viewer writes its arguments to lastrun.txt, one per line; when the file is absent the
    // stream fails and nullopt is returned.
    std::ifstream in(machine_.host(u"C:\\ORVADriverlog\\lastrun.txt"));
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  void SetLogFolder(std::u16string_view folder) {
    // The whole buffer is zeroed first because copy adds no terminator, and a shorter text would
    // otherwise leave the tail of an earlier one.
    std::fill(std::begin(record_.logFolder), std::end(record_.logFolder), u'\0');
    // At most kLogFolderCapacity - 1 units are copied, so the last unit always stays zero.
    folder.copy(record_.logFolder, kLogFolderCapacity - 1);
  }

  static void ClickViewer() {
    sim::click(Control(IDC_MAIN_LOG_VIEWER));
    // Waiting for started programs means lastrun.txt is complete before ViewerArguments reads it.
    vwin::shell::wait_for_started_programs();
  }
  // Used as the last step of each run so that RunDocumentSheet returns.
  static void Cancel() { PropSheet_PressButton(DocumentSheet(), PSBTN_CANCEL); }
};

struct BrowseCase {
  const char* name;
  // nullopt makes the simulated folder dialog end as if cancelled.
  std::optional<std::u16string> answer;
  const WCHAR* folder;  // shown and stored afterwards
};

TEST_F(MainPageLogTest, TheFolderBrowserChoosesTheLogFolder) {
  // Both folders are created on the machine so the folder the dialog answers with exists.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Driver Logs", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Driver Logs\\Receipt", nullptr));
  const BrowseCase cases[] = {
      {"a folder", u"C:\\Driver Logs\\Receipt", u"C:\\Driver Logs\\Receipt"},
      {"cancelled", std::nullopt, kDefaultFolder},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Defaults are restored each round so the cancelled case does not start from the folder stored
    // by the case before it.
    FillDefaults(record_);
    record_.logEnabled = 1;
    vwin::user::clear_logged_events();
    std::u16string shown;
    bool changed = false;
    RunDocumentSheet({[&] {
                        sim::answer_folder_dialog(c.answer);
                        sim::click(Control(IDC_MAIN_LOG_BROWSE));
                        shown = ControlText(IDC_MAIN_LOG_FOLDER);
                        // Read while the sheet is open; both cases expect Apply to be available,
                        // the cancelled one included.
                        changed = ApplyEnabled();
                      },
                      Cancel});
    EXPECT_EQ(shown, c.folder);
    EXPECT_EQ(std::u16string(record_.logFolder), c.folder);
    EXPECT_TRUE(changed);
    const auto events = vwin::user::logged_events();
    ASSERT_FALSE(events.empty());
    // The folder dialog's flag value 1 is BIF_RETURNONLYFSDIRS, and the empty title shows that no
    // root folder was set.
    EXPECT_EQ(events.front(), "folder dialog: title=\"\" flags=0x00000001") << "no root, only file-system folders";
  }
}

TEST_F(MainPageLogTest, WithoutTheShellsFolderBrowserBrowseDoesNothing) {
  // With the shell's folder browser entry cleared, Browse must neither show a dialog nor mark the
  // page changed.
  Plugin().shell.browseForFolder = nullptr;
  bool changed = true;
  RunDocumentSheet({[&] {
                      sim::click(Control(IDC_MAIN_LOG_BROWSE));
                      changed = ApplyEnabled();
                    },
                    Cancel});
  EXPECT_FALSE(changed);
  EXPECT_EQ(std::u16string(record_.logFolder), kDefaultFolder);
  EXPECT_TRUE(vwin::user::logged_events().empty()) << "no folder browser came up";
}

// Folder texts the viewer must receive unchanged as its second argument.
const WCHAR* const kFolderTexts[] = {
    kDefaultFolder,
    u"C:\\Logs\\with blanks",
    u"C:\\Logs\\say \"hi\" there",
    u"C:\\Logs\\ends with a backslash\\",
    u"C:\\Logs\\\\\"quoted\\\"",
    u"\"",
    u"",
};

TEST_F(MainPageLogTest, TheViewerGetsTheDriverNameAndTheFolderAsTwoArguments) {
  InstallViewer();
  for (const WCHAR* folder : kFolderTexts) {
    SCOPED_TRACE(vwin::to_utf8(folder));
    SetLogFolder(folder);
    // Removed before each run so that a file left by the previous folder text cannot satisfy the
    // check.
    fs::remove(machine_.host(u"C:\\ORVADriverlog\\lastrun.txt"));
    RunDocumentSheet({ClickViewer, Cancel});
    // The viewer's two lines must match the driver name and the folder text in UTF-8, including
    // quotes, a trailing backslash, a lone quote and the empty text.
    EXPECT_EQ(ViewerArguments(), (std::vector<std::string>{"ThermalWvx3364", vwin::to_utf8(folder)}));
    const auto openings = vwin::user::shell_openings();
    ASSERT_FALSE(openings.empty());
    EXPECT_EQ(openings.back().target, kViewer);
    EXPECT_EQ(openings.back().verb, u"open");
    // The shell opening records its arguments as a list, so the same two arguments are checked
    // before they are joined into a command line.
    EXPECT_EQ(openings.back().arguments, (std::vector<std::u16string>{u"ThermalWvx3364", folder}));
  }
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
}

// A viewer that is missing from its folder is reported; a missing folder is another failure, not reported.
struct MissingCase {
  const char* name;
  bool folderExists;
  bool reported;
};

TEST_F(MainPageLogTest, AMissingViewerIsReported) {
  // Folder present but viewer absent is reported; no folder at all gives no message box.
  const MissingCase cases[] = {{"the viewer's folder without it", true, true}, {"no viewer folder", false, false}};
  const fs::path folder = machine_.host(u"C:\\ORVADriverlog");
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is removed and, for the first case, created again, so each case starts from a
    // known state.
    fs::remove_all(folder);
    if (c.folderExists) fs::create_directories(folder);
    vwin::user::clear_message_boxes();
    RunDocumentSheet({ClickViewer, Cancel});
    const auto boxes = vwin::user::shown_message_boxes();
    // ASSERT stops the case before boxes[0] is read when no box was expected.
    ASSERT_EQ(boxes.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(boxes[0].caption, u"Error");
      EXPECT_EQ(boxes[0].text, u"Not fount LOGViewer!");
      // A plain MB_OK box with no icon bits.
      EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
    }
  }
}

// Runs against a 32-bit x86 machine spec named "2000", with the language id given as 0x0409.
class MainPageLogWindows2000Test : public MainPageLogTest {
 protected:
  MainPageLogWindows2000Test()
      : MainPageLogTest(vwin::testing::MachineSpec{"2000", vwin::Arch::x86, 0x0409, vwin::Bitness::b32}) {}
};

TEST_F(MainPageLogWindows2000Test, AMissingViewerIsNotReported) {
  // The same state that the other machine reports, a viewer folder without the viewer, is expected
  // to stay silent here.
  fs::create_directories(machine_.host(u"C:\\ORVADriverlog"));
  RunDocumentSheet({ClickViewer, Cancel});
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
  // An empty optional means lastrun.txt was never written, so nothing was started.
  EXPECT_FALSE(ViewerArguments());
}

}  // namespace
