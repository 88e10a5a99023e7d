// The folder browser answered without a person: the answer queued for it becomes an item list whose
// path SHGetPathFromIDList gives back; cancels and missing answers return nullptr; answers the tree
// could not give are refused and reported for the script. Item lists are made and freed as the
// platform's are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "automation/automation.h"
#include "base/base.h"
#include "shell_fixture.h"
#include "shlobj.h"

namespace vwin::shell::testing {
namespace {

using user::CommonDialogAnswer;
using user::CommonDialogKind;

class BrowseFolderTest : public ShellTest {
 protected:
  // A folder and a file side by side, so answers can name a folder, a file, or a path that does
  // not exist.
  BrowseFolderTest() {
    make_folder(u"C:\\Logs\\Thermal");
    write_file(u"C:\\Logs\\today.prn", "job");
  }

  // Runs the browser as the log folder's Browse button does: no root, no title, file-system folders.
  std::u16string browse(UINT flags = BIF_RETURNONLYFSDIRS, PCIDLIST_ABSOLUTE root = nullptr) {
    // Starts as "unchanged" so a test can see that a cancel leaves the display name alone.
    WCHAR name[MAX_PATH] = u"unchanged";
    BROWSEINFOW info{};
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = u"";
    info.ulFlags = flags;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    display_name_ = name;
    if (!chosen) return u"(cancelled)";
    WCHAR path[MAX_PATH]{};
    // The list is freed here with CoTaskMemFree and elsewhere with ILFree, so both must accept
    // what SHBrowseForFolderW returns.
    EXPECT_TRUE(SHGetPathFromIDListW(chosen, path));
    CoTaskMemFree(chosen);
    return path;
  }

  // A null path queues an answer with no folder, which the browser treats as a cancel; `source` is
  // the prefix of any refusal message.
  static void answer(const char16_t* path, const std::string& source = "script.txt:7") {
    user::queue_common_dialog_answer(
        CommonDialogKind::browse_folder,
        CommonDialogAnswer{path ? std::optional<std::u16string>(path) : std::nullopt, {}, source});
  }

  std::u16string display_name_;
};

TEST_F(BrowseFolderTest, TheQueuedFolderIsChosen) {
  struct Case {
    const char16_t* answer;
    std::u16string path;
    std::u16string display_name;
  };
  // Matches ignore case and give back the stored spelling, a trailing backslash is dropped,
  // forward slashes are accepted, and a drive root keeps its backslash and gets a drive display
  // name.
  const Case cases[] = {
      {u"C:\\Logs\\Thermal", u"C:\\Logs\\Thermal", u"Thermal"},
      {u"c:\\logs\\", u"C:\\Logs", u"Logs"},
      {u"C:/Logs/Thermal", u"C:\\Logs\\Thermal", u"Thermal"},
      {u"C:\\", u"C:\\", u"Local Disk (C:)"},
  };
  for (const Case& test : cases) {
    answer(test.answer);
    EXPECT_EQ(browse(), test.path) << to_utf8(test.answer);
    EXPECT_EQ(display_name_, test.display_name);
  }
  EXPECT_FALSE(user::take_refused_answer());
}

TEST_F(BrowseFolderTest, ItIsLoggedLikeAMessageBox) {
  user::sim::answer_folder_dialog(u"C:\\Logs");
  BROWSEINFOW info{};
  info.lpszTitle = u"Choose the log folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  ILFree(SHBrowseForFolderW(&info));
  const auto events = user::logged_events();
  ASSERT_EQ(events.size(), 2u);
  // 0x41 is BIF_RETURNONLYFSDIRS (0x1) together with BIF_NEWDIALOGSTYLE (0x40), printed as eight
  // hex digits.
  EXPECT_EQ(events[0], "folder dialog: title=\"Choose the log folder\" flags=0x00000041");
  EXPECT_EQ(events[1], "folder dialog answered: C:\\Logs");
}

TEST_F(BrowseFolderTest, ACancelOrNoAnswerGivesNothing) {
  // The first browse takes the queued cancel; the second finds the queue empty and cancels as
  // well, and each case logs its own line.
  user::sim::answer_folder_dialog(std::nullopt);
  EXPECT_EQ(browse(), u"(cancelled)");
  EXPECT_EQ(display_name_, u"unchanged");
  EXPECT_EQ(browse(), u"(cancelled)");
  const auto events = user::logged_events();
  EXPECT_NE(std::find(events.begin(), events.end(), "folder dialog cancelled"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "folder dialog: no answer queued; cancelled"), events.end());
  EXPECT_FALSE(user::take_refused_answer());
}

TEST_F(BrowseFolderTest, AnswersTheTreeCannotGiveAreRefused) {
  PIDLIST_ABSOLUTE root = ILCreateFromPathW(u"C:\\Logs");
  struct Case {
    const char16_t* answer;
    UINT flags;
    PCIDLIST_ABSOLUTE root;
    std::string failure;
  };
  // "C:\LogsOther" begins with the root's text but still gets the missing-folder message, not the
  // outside-the-root one.
  const Case cases[] = {
      {u"C:\\Nowhere", BIF_RETURNONLYFSDIRS, nullptr, "script.txt:7: the folder browser has no folder \"C:\\Nowhere\""},
      {u"C:\\Logs\\today.prn", BIF_RETURNONLYFSDIRS, nullptr,
       "script.txt:7: \"C:\\Logs\\today.prn\" is a file, and the folder browser shows only folders"},
      {u"C:\\Windows", 0, root, "script.txt:7: \"C:\\Windows\" is not below the browser's root \"C:\\Logs\""},
      {u"C:\\LogsOther", 0, root, "script.txt:7: the folder browser has no folder \"C:\\LogsOther\""},
  };
  for (const Case& test : cases) {
    answer(test.answer);
    // A refused answer cancels the dialog and leaves exactly one message for take_refused_answer,
    // which the next case would otherwise see.
    EXPECT_EQ(browse(test.flags, test.root), u"(cancelled)") << to_utf8(test.answer);
    EXPECT_EQ(user::take_refused_answer(), test.failure);
  }
  // The root is freed only after the loop, because every case borrows it.
  ILFree(root);
}

TEST_F(BrowseFolderTest, UnderARootRelativeAnswersAndFilesWhenAskedFor) {
  PIDLIST_ABSOLUTE root = ILCreateFromPathW(u"C:\\Logs");
  // A relative answer is resolved against the root, and BIF_BROWSEINCLUDEFILES below lets a file
  // be chosen, with the file name as its display name.
  answer(u"Thermal");
  EXPECT_EQ(browse(BIF_RETURNONLYFSDIRS, root), u"C:\\Logs\\Thermal");
  answer(u"C:\\Logs\\today.prn");
  EXPECT_EQ(browse(BIF_BROWSEINCLUDEFILES, root), u"C:\\Logs\\today.prn");
  EXPECT_EQ(display_name_, u"today.prn");
  ILFree(root);
  EXPECT_FALSE(user::take_refused_answer());
}

TEST_F(BrowseFolderTest, TheAnsiBrowserGivesAnsiNames) {
  // The ANSI call must return the folder made with U+00E9 as the byte "\xe9", in both the display
  // name and the path.
  make_folder(u"C:\\Logs\\Caf\u00e9");
  answer(u"C:\\Logs\\Caf\u00e9");
  char name[MAX_PATH]{};
  BROWSEINFOA info{};
  info.pszDisplayName = name;
  info.lpszTitle = "Folder";
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(name, "Caf\xe9");
  char path[MAX_PATH]{};
  EXPECT_TRUE(SHGetPathFromIDListA(chosen, path));
  EXPECT_STREQ(path, "C:\\Logs\\Caf\xe9");
  ILFree(chosen);
}

TEST_F(BrowseFolderTest, ItemListsHoldTheirPathAndTheirSize) {
  // ".." is folded away, so the list holds "C:\Logs\Thermal", 15 characters plus a terminator,
  // which is 32 bytes: 2 + 4 + 32 + 2 = 40.
  PIDLIST_ABSOLUTE list = ILCreateFromPathW(u"C:\\Logs\\..\\Logs\\Thermal");
  ASSERT_NE(list, nullptr);
  WCHAR path[MAX_PATH]{};
  EXPECT_TRUE(SHGetPathFromIDListW(list, path));
  EXPECT_EQ(std::u16string(path), u"C:\\Logs\\Thermal");
  // One item (size field, tag, the path and its terminator) and the final zero size.
  EXPECT_EQ(ILGetSize(list), 2u + 4u + 2u * 16u + 2u);
  ILFree(list);

  // A lone zero size is an empty list: it has no path, the output is set to an empty string, and
  // its size is just the 2-byte terminator.
  const BYTE desktop[2] = {0, 0};
  WCHAR other[MAX_PATH] = u"x";
  EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(desktop), other));
  EXPECT_EQ(other[0], 0);
  EXPECT_EQ(ILGetSize(reinterpret_cast<PCIDLIST_ABSOLUTE>(desktop)), 2u);
  // No list is made for a path on a drive the machine lacks.
  EXPECT_EQ(ILCreateFromPathW(u"D:\\elsewhere"), nullptr);
}

}  // namespace
}  // namespace vwin::shell::testing
