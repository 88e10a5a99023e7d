// ShellExecute: web addresses, documents and folders recorded as opened (in the machine's record and
// the run log), programs of the machine really started with their argument vector and current
// directory, and the error values and last errors of what cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/automation.h"
#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "shell/started_programs.h"
#include "shell_fixture.h"
#include "shellapi.h"
#include "winerror.h"
#include "winuser.h"

namespace vwin::shell::testing {
namespace {

using user::OpenedKind;

// A stand-in program: writes each argument on a line of args.txt in its current directory, and the
// machine it was given in machine.txt.
constexpr const char* kEchoArgs =
    "#!/bin/sh\n"
    ": > args.txt\n"
    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> args.txt; done\n"
    "printf '%s\\n' \"$VWIN_MACHINE\" > machine.txt\n";

class ShellExecuteTest : public ShellTest {
 protected:
  // The echo program sits in a folder whose name has a blank and gets the execute bits; broken.exe
  // gets neither the bits nor a program's contents.
  ShellExecuteTest() {
    write_file(u"C:\\Docs\\readme.txt", "text");
    write_file(u"C:\\Tools\\Echo Args\\echoargs.exe", kEchoArgs, true);
    write_file(u"C:\\Tools\\broken.exe", "not a program");
    make_folder(u"C:\\Work");
  }

  // ShellExecuteW returns an HINSTANCE whose value is above 32 on success and an error code
  // otherwise, so it is cast to an integer for comparison.
  static INT_PTR execute(const WCHAR* verb, const WCHAR* file, const WCHAR* parameters = nullptr,
                         const WCHAR* directory = nullptr) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, file, parameters, directory, SW_SHOWNORMAL));
  }

  // Only a whole log line counts as a match, not part of one.
  static bool logged(const std::string& line) {
    const auto events = user::logged_events();
    return std::find(events.begin(), events.end(), line) != events.end();
  }
};

TEST_F(ShellExecuteTest, WebAddressesAreRecordedNotLaunched) {
  struct Case {
    const WCHAR* verb;
    const WCHAR* address;
  };
  // A null verb and an uppercase verb are both accepted, and mailto counts as a web address.
  const Case cases[] = {
      {u"open", u"http://www.veltran.example/support"},
      {nullptr, u"https://www.veltran.example/"},
      {u"OPEN", u"mailto:service@veltran.example"},
  };
  for (const Case& test : cases) {
    // The last error is preset so the check shows that a successful call leaves it untouched.
    SetLastError(0xdeadbeef);
    EXPECT_GT(execute(test.verb, test.address), 32);
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    EXPECT_TRUE(logged("shell opened " + to_utf8(test.address))) << to_utf8(test.address);
  }
  const auto openings = user::shell_openings();
  ASSERT_EQ(openings.size(), 3u);
  EXPECT_EQ(openings[0].kind, OpenedKind::web_address);
  // The verb is recorded as given, so the null verb of the second case is recorded as empty.
  EXPECT_EQ(openings[0].verb, u"open");
  EXPECT_EQ(openings[1].target, u"https://www.veltran.example/");
  EXPECT_EQ(openings[1].verb, u"");
}

TEST_F(ShellExecuteTest, DocumentsAndFoldersAreRecordedAsOpened) {
  struct Case {
    const WCHAR* verb;
    const WCHAR* file;
    const WCHAR* directory;
    OpenedKind kind;
    std::u16string target;
  };
  // A relative file is resolved against `directory`; a folder is matched regardless of case,
  // recorded with its stored spelling and without a trailing backslash; "explore" opens a folder
  // too.
  const Case cases[] = {
      {u"open", u"C:\\Docs\\readme.txt", nullptr, OpenedKind::document, u"C:\\Docs\\readme.txt"},
      {nullptr, u"readme.txt", u"C:\\Docs", OpenedKind::document, u"C:\\Docs\\readme.txt"},
      {u"open", u"c:\\docs", nullptr, OpenedKind::folder, u"C:\\Docs"},
      {u"explore", u"C:\\WORK\\", nullptr, OpenedKind::folder, u"C:\\Work"},
  };
  for (const Case& test : cases) {
    SetLastError(0xdeadbeef);
    EXPECT_GT(execute(test.verb, test.file, nullptr, test.directory), 32) << to_utf8(test.file);
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    const auto openings = user::shell_openings();
    ASSERT_FALSE(openings.empty());
    EXPECT_EQ(openings.back().kind, test.kind) << to_utf8(test.file);
    EXPECT_EQ(openings.back().target, test.target);
  }
}

TEST_F(ShellExecuteTest, WhatCannotBeOpenedGivesAnErrorValueAndTheLastError) {
  struct Case {
    const char* name;
    const WCHAR* verb;
    const WCHAR* file;
    const WCHAR* directory;
    INT_PTR result;
    DWORD error;
  };
  // A path whose folder is missing gives SE_ERR_PNF, while a missing file in an existing folder,
  // or no file at all, gives SE_ERR_FNF; 1155 is ERROR_NO_ASSOCIATION, returned for a verb the
  // target does not support.
  const Case cases[] = {
      {"missing file", u"open", u"C:\\ORVADriverlog\\ORVADriverlogViewer.exe", nullptr, SE_ERR_PNF,
       ERROR_PATH_NOT_FOUND},
      {"missing file in a folder", u"open", u"C:\\Tools\\Setlink.exe", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"missing relative file", nullptr, u"Install.exe", u"C:\\Work", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"no file", u"open", u"", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"program that is no program", u"open", u"C:\\Tools\\broken.exe", nullptr, ERROR_BAD_FORMAT,
       ERROR_BAD_EXE_FORMAT},
      {"program in a missing directory", u"open", u"C:\\Tools\\Echo Args\\echoargs.exe", u"C:\\Nowhere", SE_ERR_PNF,
       ERROR_PATH_NOT_FOUND},
      {"unknown verb on a document", u"print", u"C:\\Docs\\readme.txt", nullptr, SE_ERR_NOASSOC, 1155},
      {"unknown verb on an address", u"edit", u"http://www.veltran.example/", nullptr, SE_ERR_NOASSOC, 1155},
  };
  for (const Case& test : cases) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(execute(test.verb, test.file, nullptr, test.directory), test.result) << test.name;
    EXPECT_EQ(GetLastError(), test.error) << test.name;
  }
  // No case recorded an opening or started a program, so the wait returns an empty list at once.
  EXPECT_TRUE(user::shell_openings().empty());
  EXPECT_TRUE(wait_for_started_programs().empty());
}

TEST_F(ShellExecuteTest, AProgramStartsWithItsArgumentVectorAndDirectory) {
  SetLastError(0xdeadbeef);
  const INT_PTR result = execute(u"open", u"C:\\Tools\\Echo Args\\echoargs.exe",
                                 u"999 \"two words\" \"say \\\"hi\\\"\" C:\\Logs\\ \"C:\\Log Files\\\\\"", u"C:\\Work");
  EXPECT_GT(result, 32);
  EXPECT_EQ(GetLastError(), 0xdeadbeefu);
  // Waiting first makes sure the program has finished writing its files, and shows that it exited
  // with 0.
  EXPECT_EQ(wait_for_started_programs(), std::vector<int>{0});
  // args.txt is found in C:\Work, so the program ran in the given directory, one bracketed line
  // per argument.
  EXPECT_EQ(read_file(u"C:\\Work\\args.txt"), "[999]\n[two words]\n[say \"hi\"]\n[C:\\Logs\\]\n[C:\\Log Files\\]\n");
  // The child got VWIN_MACHINE set to this machine's root.
  EXPECT_EQ(read_file(u"C:\\Work\\machine.txt"), machine_.root().string() + "\n");
  const auto openings = user::shell_openings();
  ASSERT_EQ(openings.size(), 1u);
  EXPECT_EQ(openings[0].kind, OpenedKind::program);
  EXPECT_EQ(openings[0].target, u"C:\\Tools\\Echo Args\\echoargs.exe");
  EXPECT_EQ(openings[0].directory, u"C:\\Work");
  EXPECT_EQ(openings[0].arguments,
            (std::vector<std::u16string>{u"999", u"two words", u"say \"hi\"", u"C:\\Logs\\", u"C:\\Log Files\\"}));
  // The log quotes each argument without escaping the quotes inside it.
  EXPECT_TRUE(
      logged("shell opened C:\\Tools\\Echo Args\\echoargs.exe (started with [\"999\" \"two words\" \"say \"hi\"\" "
             "\"C:\\Logs\\\" \"C:\\Log Files\\\"])"));
}

TEST_F(ShellExecuteTest, ABareProgramNameIsFoundInTheDirectoryAndRunsInTheCurrentOne) {
  ASSERT_TRUE(set_current_directory(u"C:\\Work"));
  // The bare name without ".exe" is found in the given directory, and args.txt lands there, so
  // that directory is also where it runs.
  EXPECT_GT(execute(nullptr, u"echoargs", u"2", u"C:\\Tools\\Echo Args"), 32);
  EXPECT_EQ(wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(read_file(u"C:\\Tools\\Echo Args\\args.txt"), "[2]\n");

  // With no directory it runs in the current directory, C:\Work, and with no parameters its
  // args.txt is truncated to nothing.
  EXPECT_GT(execute(u"open", u"C:\\Tools\\Echo Args\\echoargs.exe", nullptr), 32);
  EXPECT_EQ(wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(read_file(u"C:\\Work\\args.txt"), "");
}

TEST_F(ShellExecuteTest, TheAnsiCallTakesTheSamePathsInTheCodePage) {
  write_file(u"C:\\Tools\\Caf\u00e9\\echoargs.exe", kEchoArgs, true);
  SetLastError(0xdeadbeef);
  // The code-page byte in the directory names the folder written with U+00E9 above, and the one in
  // the argument reaches the program in its UTF-8 form.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", "echoargs.exe", "\"na\xefve arg\"", "C:\\Tools\\Caf\xe9", SW_SHOWNORMAL));
  EXPECT_GT(result, 32);
  EXPECT_EQ(wait_for_started_programs(), std::vector<int>{0});
  EXPECT_EQ(read_file(u"C:\\Tools\\Caf\u00e9\\args.txt"), "[na\xc3\xafve arg]\n");
  SetLastError(0xdeadbeef);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "C:\\Tools\\none.exe", nullptr, nullptr, 1)),
            SE_ERR_FNF);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace vwin::shell::testing
