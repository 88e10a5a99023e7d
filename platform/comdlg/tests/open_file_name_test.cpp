// GetOpenFileName answered without a person: the structure checked, the queued file checked against
// the type shown and the flags as the dialog's list would, and the choice written back (path, offsets,
// title, type, current directory); cancels, refusals and a buffer too small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "automation/automation.h"
#include "comdlg_fixture.h"
#include "commdlg.h"
#include "errhandlingapi.h"
#include "machine/machine.h"

namespace vwin::comdlg::testing {
namespace {

// Type 1 is "Bitmap files" with *.bmp; type 2 is "All" with *.*.
constexpr WCHAR kBitmapFilter[] = u"Bitmap files\0*.bmp\0All\0*.*\0";
// Descriptions here differ from their patterns, so picking a type by description, as
// "*.DAT(Data)", selects the second pair, type 2.
constexpr WCHAR kFirmwareFilter[] =
    u"*.JK(Firmware)\0*.JK\0*.DAT(Data)\0*.DAT\0*.FNT(Font)\0*.FNT\0*.ZK(Font)\0*.ZK\0*.EEP(EEPROM)\0*.EEP\0";

class OpenFileNameTest : public ComdlgTest {
 protected:
  // Files for the cases below: a bitmap, a file with no extension, a non-bitmap and a data file.
  // gone.bmp and C:\Nowhere are never written, so the existence checks fail on them.
  OpenFileNameTest() {
    write_file(u"C:\\Pictures\\logo.bmp");
    write_file(u"C:\\Pictures\\notes");
    write_file(u"C:\\Pictures\\photo.jpeg");
    write_file(u"C:\\Firmware\\main.dat");
  }

  // Builds a fresh request over the fixture's buffers and empties both, so each case starts clean;
  // nFilterIndex 1 selects the filter's first pair.
  OPENFILENAMEW request(const WCHAR* filter = kBitmapFilter, DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = 510;
    ofn.lpstrFileTitle = title_;
    ofn.nMaxFileTitle = 64;
    ofn.Flags = flags;
    file_[0] = 0;
    title_[0] = 0;
    return ofn;
  }

  WCHAR file_[510]{};
  WCHAR title_[64]{};
};

TEST_F(OpenFileNameTest, TheQueuedFileIsChosenAndDescribed) {
  struct Case {
    const char* name;
    const WCHAR* filter;
    const char16_t* answer;
    std::u16string type;
    const WCHAR* initial_dir;
    const WCHAR* default_extension;
    std::u16string path;
    WORD offset;
    WORD extension;
    DWORD type_index;
    std::u16string title;
  };
  // Offsets count characters from the start of the path: in C:\Pictures\logo.bmp the name starts
  // at 12 and the extension, after the dot, at 17. For notes, which has no dot, 17 is the index of
  // the terminator. LOGO.BMP is found in c:\pictures and returned in the disk's spelling, and logo
  // gets .bmp appended only because lpstrDefExt is set.
  const Case cases[] = {
      {"full path", kBitmapFilter, u"C:\\Pictures\\logo.bmp", u"", nullptr, nullptr, u"C:\\Pictures\\logo.bmp", 12, 17,
       1, u"logo.bmp"},
      {"relative to the initial folder, any case", kBitmapFilter, u"LOGO.BMP", u"", u"c:\\pictures", nullptr,
       u"C:\\Pictures\\logo.bmp", 12, 17, 1, u"logo.bmp"},
      {"another type picked by number", kBitmapFilter, u"C:\\Pictures\\notes", u"2", nullptr, nullptr,
       u"C:\\Pictures\\notes", 12, 17, 2, u"notes"},
      {"default extension added", kBitmapFilter, u"C:\\Pictures\\logo", u"", nullptr, u"bmp", u"C:\\Pictures\\logo.bmp",
       12, 17, 1, u"logo.bmp"},
      {"type picked by description", kFirmwareFilter, u"C:\\Firmware\\main.dat", u"*.DAT(Data)", nullptr, nullptr,
       u"C:\\Firmware\\main.dat", 12, 17, 2, u"main.dat"},
  };
  for (const Case& test : cases) {
    OPENFILENAMEW ofn = request(test.filter);
    ofn.lpstrInitialDir = test.initial_dir;
    ofn.lpstrDefExt = test.default_extension;
    answer(test.answer, test.type);
    // On failure the message shows why the answer was refused.
    ASSERT_TRUE(GetOpenFileNameW(&ofn)) << test.name << ": " << user::take_refused_answer().value_or("");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(file_), test.path) << test.name;
    EXPECT_EQ(ofn.nFileOffset, test.offset) << test.name;
    EXPECT_EQ(ofn.nFileExtension, test.extension) << test.name;
    EXPECT_EQ(ofn.nFilterIndex, test.type_index) << test.name;
    EXPECT_EQ(std::u16string(title_), test.title) << test.name;
  }
}

TEST_F(OpenFileNameTest, FilesTheDialogWouldNotTakeAreRefused) {
  struct Case {
    const char* name;
    const char16_t* answer;
    std::u16string type;
    DWORD flags;
    std::string failure;
  };
  // Every refusal returns false with no extended error and an empty buffer, and its message names
  // script.txt:3, the line answer() gives by default. "missing folder" sets only
  // OFN_PATHMUSTEXIST, so the file need not exist but its folder must; "a folder" uses type 2
  // (*.*) so that only the folder check refuses it.
  const Case cases[] = {
      {"another type", u"C:\\Pictures\\photo.jpeg", u"", OFN_FILEMUSTEXIST,
       "script.txt:3: \"photo.jpeg\" is not of the file type \"Bitmap files\" (*.bmp)"},
      {"missing file", u"C:\\Pictures\\gone.bmp", u"", OFN_FILEMUSTEXIST,
       "script.txt:3: the file \"C:\\Pictures\\gone.bmp\" does not exist"},
      {"missing folder", u"C:\\Nowhere\\new.bmp", u"", OFN_PATHMUSTEXIST,
       "script.txt:3: the folder of \"C:\\Nowhere\\new.bmp\" does not exist"},
      {"a folder", u"C:\\Pictures", u"2", 0, "script.txt:3: \"C:\\Pictures\" is a folder"},
      {"unknown type", u"C:\\Pictures\\logo.bmp", u"Icons", 0,
       "script.txt:3: the file dialog has no file type \"Icons\""},
  };
  for (const Case& test : cases) {
    OPENFILENAMEW ofn = request(kBitmapFilter, test.flags);
    answer(test.answer, test.type);
    EXPECT_FALSE(GetOpenFileNameW(&ofn)) << test.name;
    EXPECT_EQ(CommDlgExtendedError(), 0u) << test.name;
    EXPECT_EQ(file_[0], 0) << test.name;
    EXPECT_EQ(user::take_refused_answer(), test.failure) << test.name;
  }
}

// With only OFN_PATHMUSTEXIST, a file that does not exist is taken as long as its folder does.
TEST_F(OpenFileNameTest, ANewFileIsTakenWhenItNeedNotExist) {
  OPENFILENAMEW ofn = request(kBitmapFilter, OFN_PATHMUSTEXIST);
  answer(u"C:\\Pictures\\new.bmp");
  EXPECT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(std::u16string(file_), u"C:\\Pictures\\new.bmp");
}

TEST_F(OpenFileNameTest, ACancelOrNoAnswerReturnsFalseWithoutAnError) {
  OPENFILENAMEW ofn = request();
  ofn.lStructSize = 12;
  // The wrong size fails before any dialog is shown.
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  ofn = request();
  user::sim::answer_file_dialog(std::nullopt);
  // The queued cancel ends this call; the next call finds no answer queued and cancels as well,
  // and neither sets an extended error.
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  const auto events = user::logged_events();
  // Four events: the size-refused call logs none, and each of the next two logs the dialog line
  // followed by its cancel line. flags=0x00001004 is OFN_FILEMUSTEXIST (0x1000) with
  // OFN_HIDEREADONLY (0x4).
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], "file dialog: title=\"Open\" type=\"Bitmap files (*.bmp)\" folder=\"C:\\\" flags=0x00001004");
  EXPECT_EQ(events[1], "file dialog cancelled");
  EXPECT_EQ(events[3], "file dialog: no answer queued; cancelled");
}

TEST_F(OpenFileNameTest, StructureErrorsComeFromCommDlgExtendedError) {
  struct Case {
    const char* name;
    DWORD size;
    bool file_buffer;
    DWORD flags;
    DWORD error;
  };
  // Sizes 0 and one larger than the structure both give CDERR_STRUCTSIZE, while the older
  // OPENFILENAME_SIZE_VERSION_400W size is accepted below.
  const Case cases[] = {
      {"size of nothing", 0, true, 0, CDERR_STRUCTSIZE},
      {"size too large", sizeof(OPENFILENAMEW) + 8, true, 0, CDERR_STRUCTSIZE},
      {"no file buffer", sizeof(OPENFILENAMEW), false, 0, CDERR_INITIALIZATION},
      {"hook flag without a hook", sizeof(OPENFILENAMEW), true, OFN_ENABLEHOOK, CDERR_NOHOOK},
      {"template flag without a template", sizeof(OPENFILENAMEW), true, OFN_ENABLETEMPLATE, CDERR_NOTEMPLATE},
  };
  for (const Case& test : cases) {
    OPENFILENAMEW ofn = request(kBitmapFilter, test.flags);
    ofn.lStructSize = test.size;
    if (!test.file_buffer) ofn.lpstrFile = nullptr;
    answer(u"C:\\Pictures\\logo.bmp");
    EXPECT_FALSE(GetOpenFileNameW(&ofn)) << test.name;
    EXPECT_EQ(CommDlgExtendedError(), test.error) << test.name;
    // Cleared so that an answer a refused call left unused cannot reach the next case.
    user::clear_common_dialog_answers();
  }
  OPENFILENAMEW older = request();
  older.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  answer(u"C:\\Pictures\\logo.bmp");
  EXPECT_TRUE(GetOpenFileNameW(&older));
}

TEST_F(OpenFileNameTest, ABufferTooSmallHoldsTheSizeNeeded) {
  OPENFILENAMEW ofn = request();
  ofn.nMaxFile = 10;
  answer(u"C:\\Pictures\\logo.bmp");
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed = 0;
  std::memcpy(&needed, file_, sizeof(needed));
  // With nMaxFile 10 the path does not fit, so the first WORD of the buffer holds the characters
  // needed: 20 for C:\Pictures\logo.bmp plus 1 for the terminator.
  EXPECT_EQ(needed, 21);
}

// With OFN_NOCHANGEDIR the current directory stays at C:\; without it, a successful choice moves
// the current directory to the chosen file's folder.
TEST_F(OpenFileNameTest, TheCurrentDirectoryFollowsTheFileUnlessAskedNotTo) {
  OPENFILENAMEW ofn = request(kBitmapFilter, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
  answer(u"C:\\Pictures\\logo.bmp");
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(current_directory(), u"C:\\");
  ofn = request();
  answer(u"C:\\Pictures\\logo.bmp");
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(current_directory(), u"C:\\Pictures");
}

class AnsiOpenFileNameTest : public ComdlgTest {
 protected:
  AnsiOpenFileNameTest() : ComdlgTest(vwin::testing::MachineSpec{"7", Arch::x64, 0x0804, Bitness::b32}) {}
};

// The A form takes and returns code-page bytes, so nFileOffset and nFileExtension count bytes of
// the returned path rather than characters. The answer is relative to lpstrInitialDir.
TEST_F(AnsiOpenFileNameTest, OffsetsCountTheBytesOfTheCodePage) {
  write_file(u"C:\\\u56fe\u7247\\\u6807\u5fd7.bmp");
  char file[64]{};
  char title[64]{};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFilter = "\xce\xbb\xcd\xbc (*.bmp)\0*.bmp\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof(title);
  ofn.lpstrInitialDir = "C:\\\xcd\xbc\xc6\xac";
  ofn.Flags = OFN_FILEMUSTEXIST;
  answer(u"\u6807\u5fd7.bmp");
  ASSERT_TRUE(GetOpenFileNameA(&ofn)) << user::take_refused_answer().value_or("");
  EXPECT_STREQ(file, "C:\\\xcd\xbc\xc6\xac\\\xb1\xea\xd6\xbe.bmp");
  EXPECT_EQ(ofn.nFileOffset, 8);
  EXPECT_EQ(ofn.nFileExtension, 13);
  EXPECT_STREQ(title, "\xb1\xea\xd6\xbe.bmp");
  const auto events = user::logged_events();
  ASSERT_FALSE(events.empty());
  // The log appends the pattern in parentheses to the description even when the description
  // already ends with it; flags=0x00001000 is OFN_FILEMUSTEXIST alone.
  EXPECT_EQ(events[0],
            "file dialog: title=\"Open\" type=\"\xe4\xbd\x8d\xe5\x9b\xbe (*.bmp) (*.bmp)\" "
            "folder=\"C:\\\xe5\x9b\xbe\xe7\x89\x87\" flags=0x00001000");
}

}  // namespace
}  // namespace vwin::comdlg::testing
