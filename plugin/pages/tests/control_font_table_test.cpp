// The control font translation table and its translator, reached from the Utility page's hidden button:
// the 96 rows as the table file holds them, a row edited through the translator and the file written on
// OK (and left alone on Cancel), the 128-byte limit in both dialogs, malformed and missing entries read
// without harm, and a file that cannot be replaced refused with a message and nothing lost.
#include "pages/control_font_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "automation/automation.h"
#include "commctrl.h"
#include "fileapi.h"
#include "pages/tests/utility_sheet_fixture.h"
#include "profileapi.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// This path belongs to the default 64-bit machine, where the driver's files are under x64\3.
// machine_.host maps it to the file on the host.
constexpr WCHAR kTablePath[] = u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\Wvx3364CONTROL.dat";
constexpr WCHAR kSection[] = u"Character Translation Table";

// Each group is three units, "1B " with a trailing space, and stands for one command byte. So
// Groups(128) is 384 units holding 128 bytes, and the last group keeps its trailing space.
std::u16string Groups(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"1B ";
  return text;
}

class ControlFontTableTest : public UtilitySheetTest {
 protected:
  std::filesystem::path TableFile() const { return machine_.host(kTablePath); }
  // Returns nullopt when the file cannot be opened. Comparing two results therefore also catches a
  // file that was created or removed, not only changed bytes.
  std::optional<std::string> TableBytes() const {
    std::ifstream in(TableFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 public:
  static HWND Table() { return Item(IDC_CONTROL_TABLE_LIST); }
  // Reads the text of one cell through LVM_GETITEMTEXTW into a 512-unit buffer. Column 0 is the
  // character, 1 its hex code and 2 the command.
  static std::u16string Cell(int row, int column) {
    WCHAR text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(Table(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // The list has one row per character from 0x20 to 0x7F, so a character's row is its code minus
  // 0x20. For example, 'A' (0x41) is row 33.
  static int Row(WCHAR character) { return character - 0x20; }
  // A person scrolls to the row and clicks it (or double-clicks it).
  static void ClickRow(WCHAR character, bool twice = false) {
    // Scrolls the row into view before taking its rectangle. A row outside the visible area would
    // give a point off the list, and the click would miss.
    SendMessageW(Table(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(Row(character)), FALSE);
    RECT place{};
    ListView_GetItemRect(Table(), Row(character), &place, LVIR_LABEL);
    // Clicks the middle of the row's label rectangle, converted to screen coordinates because the
    // simulated click is given in screen coordinates.
    POINT point{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ClientToScreen(Table(), &point);
    if (twice)
      sim::double_click_at(point);
    else
      sim::click_at(point);
  }
  static std::u16string Value(const WCHAR* key) {
    WCHAR text[512] = {};
    GetPrivateProfileStringW(kSection, key, u"<none>", text, 512, kTablePath);
    return text;
  }
  // A click into the edit, and the caret to the end of its text.
  static void AtTheEnd(int id) {
    Click(id);
    // Ctrl+End moves the caret past the last character, so anything typed next is appended to the
    // existing text.
    sim::press(VK_END, {VK_CONTROL});
  }
  // Returns every box shown so far in the run, not only new ones. That is why the counts below
  // grow from 1 to 2 and then stay at 2.
  static std::vector<vwin::user::ShownMessageBox> Boxes() { return vwin::user::shown_message_boxes(); }
};

TEST_F(ControlFontTableTest, TheTableShowsEveryCharacterWithTheFilesCommandUnchanged) {
  // The file holds A's command in lowercase, and the table must show it exactly as written.
  WriteIni(kTablePath, u"[Character Translation Table]\r\n41=1b 40\r\n7F=1D 56 41 00\r\n");
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     EXPECT_EQ(TextOf(GetActiveWindow()), u"Control Font Character Translation Table");
                     EXPECT_EQ(ItemText(IDC_CONTROL_TABLE_DRIVER), u"Thermal Printer Driver");
                     // 96 rows is one per character from 0x20 through 0x7F. Row 95 is 0x7F, the
                     // file's second key.
                     ASSERT_EQ(ListView_GetItemCount(Table()), 96);
                     EXPECT_EQ(Cell(0, 0), u" ");
                     EXPECT_EQ(Cell(0, 1), u"20");
                     EXPECT_EQ(Cell(Row(u'A'), 0), u"A");
                     EXPECT_EQ(Cell(Row(u'A'), 1), u"41");
                     EXPECT_EQ(Cell(Row(u'A'), 2), u"1b 40") << "shown as the file holds it";
                     EXPECT_EQ(Cell(95, 1), u"7F");
                     EXPECT_EQ(Cell(95, 2), u"1D 56 41 00");
                     EXPECT_EQ(Cell(Row(u'B'), 2), u"");
                     const int widths[] = {50, 50, 450};
                     for (int column = 0; column < 3; ++column)
                       EXPECT_EQ(SendMessageW(Table(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0),
                                 widths[column]);
                     EXPECT_TRUE(SendMessageW(Table(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
                     Click(IDCANCEL);
                   },
                   [] { PressButton(PSBTN_CANCEL); }});
}

TEST_F(ControlFontTableTest, AnEditedRowIsWrittenOnOkInTheTranslatorsForm) {
  WriteIni(kTablePath, u"[Character Translation Table]\r\n41=1b 40\r\n42=1B 42 03 02\r\n");
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     ClickRow(u'A');
                     Click(IDC_CONTROL_TABLE_EDIT);
                   },
                   [] {
                     EXPECT_EQ(TextOf(GetActiveWindow()), u"Control Font Character Translator");
                     EXPECT_EQ(ItemText(IDC_CONTROL_CHAR), u"A");
                     EXPECT_EQ(ItemText(IDC_CONTROL_HEX), u"41");
                     // The translator shows the command in its own form: uppercase pairs, each
                     // followed by a space. So "1b 40" from the file appears as "1B 40 ".
                     EXPECT_EQ(ItemText(IDC_CONTROL_COMMAND), u"1B 40 ");
                     Click(IDOK);
                   },
                   [] {
                     EXPECT_EQ(Cell(Row(u'A'), 2), u"1B 40 ");
                     ClickRow(u'C', true);  // a double click edits too
                   },
                   [] {
                     EXPECT_EQ(ItemText(IDC_CONTROL_HEX), u"43");
                     // The hex digits here are 1, d, 5, 6, 4, 1 and 0, while x, y and z are
                     // dropped. They pair as 1D 56 41, and the lone 0 ends up as 00, giving "1D 56
                     // 41 00 ".
                     TypeInto(IDC_CONTROL_COMMAND, u"1d5641xyz 0");  // letters past F are dropped
                     Click(IDOK);
                   },
                   [] {
                     EXPECT_EQ(Cell(Row(u'C'), 2), u"1D 56 41 00 ");
                     ClickRow(u'B');
                     Click(IDC_CONTROL_TABLE_DELETE);
                     EXPECT_EQ(Cell(Row(u'B'), 2), u"");
                     // After Delete, focus is back on the list, so a person can pick the next row
                     // straight away.
                     EXPECT_EQ(GetFocus(), Table());
                     Click(IDOK);
                   },
                   [] { PressButton(PSBTN_CANCEL); }});
  // The file holds each command without the translator's trailing space.
  EXPECT_EQ(Value(u"41"), u"1B 40");
  EXPECT_EQ(Value(u"42"), u"<none>") << "a deleted command leaves no key";
  EXPECT_EQ(Value(u"43"), u"1D 56 41 00");
  // A successful OK leaves no ".new" file beside the table, and it shows no message box.
  EXPECT_FALSE(std::filesystem::exists(TableFile().string() + ".new"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ControlFontTableTest, CancelLeavesTheFileAsItWas) {
  // The leading comment line lets the byte-for-byte comparison below confirm that Cancel did not
  // rewrite the file in any form.
  WriteIni(kTablePath, u"; the maker's table\r\n[Character Translation Table]\r\n41=1b 40\r\n");
  const auto before = TableBytes();
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     ClickRow(u'A');
                     Click(IDC_CONTROL_TABLE_DELETE);
                     ClickRow(u'D');
                     Click(IDC_CONTROL_TABLE_EDIT);
                   },
                   [] {
                     TypeInto(IDC_CONTROL_COMMAND, u"1B 70 00");
                     Click(IDCANCEL);
                   },
                   [] {
                     EXPECT_EQ(Cell(Row(u'D'), 2), u"") << "the translator's Cancel changes nothing";
                     Click(IDCANCEL);
                   },
                   [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(TableBytes(), before);
}

TEST_F(ControlFontTableTest, ACommandOf128BytesIsTakenAnd129AreRefusedInBothDialogs) {
  // Key 30 holds 129 groups, one byte over the limit. Key 31 holds exactly 128.
  WriteIni(kTablePath, u"[Character Translation Table]\r\n30=" + Groups(129) + u"\r\n31=" + Groups(128) + u"\r\n");
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     ClickRow(u'0');
                     // The 129-byte row is refused by the table dialog itself, with "Command
                     // length error" and no exclamation mark, and the table stays in front.
                     Click(IDC_CONTROL_TABLE_EDIT);  // refused before the translator opens
                     ASSERT_EQ(Boxes().size(), 1u);
                     EXPECT_EQ(Boxes()[0].text, u"Command length error");
                     EXPECT_EQ(Boxes()[0].caption, u"Error");
                     EXPECT_EQ(TextOf(GetActiveWindow()), u"Control Font Character Translation Table");
                     ClickRow(u'1');
                     Click(IDC_CONTROL_TABLE_EDIT);
                   },
                   [] {
                     EXPECT_EQ(ItemText(IDC_CONTROL_COMMAND), Groups(128));
                     AtTheEnd(IDC_CONTROL_COMMAND);
                     // These two digits add a 129th group to the 128 already there. The
                     // translator's own refusal then ends with an exclamation mark.
                     sim::type(u"1B");  // the 129th byte
                     Click(IDOK);
                     ASSERT_EQ(Boxes().size(), 2u);
                     EXPECT_EQ(Boxes()[1].text, u"Command length error!");
                     EXPECT_EQ(Boxes()[1].caption, u"Error");
                     EXPECT_EQ(TextOf(GetActiveWindow()), u"Control Font Character Translator") << "kept open";
                     AtTheEnd(IDC_CONTROL_COMMAND);
                     // Two backspaces remove the two typed digits, bringing the command back to
                     // exactly 128 bytes, which OK accepts without a box.
                     sim::press(VK_BACK);
                     sim::press(VK_BACK);
                     Click(IDOK);
                     EXPECT_EQ(Boxes().size(), 2u);
                   },
                   [] {
                     EXPECT_EQ(Cell(Row(u'1'), 2), Groups(128));
                     Click(IDOK);
                   },
                   [] { PressButton(PSBTN_CANCEL); }});
  // 128 groups are 384 units, and the file holds 383, without the last trailing space. The refused
  // 129-byte row is written back on OK just as it was read, also without its trailing space.
  EXPECT_EQ(Value(u"31"), Groups(128).substr(0, 128 * 3 - 1));
  EXPECT_EQ(Value(u"30"), Groups(129).substr(0, 129 * 3 - 1)) << "kept as it was read";
}

TEST_F(ControlFontTableTest, MalformedOrMissingEntriesAreReadWithoutHarm) {
  struct Case {
    const char* what;
    std::u16string file;
    std::u16string shownForA;
  } const cases[] = {
      {"no file", u"", u""},
      {"no section", u"41=1B 40\r\n", u""},
      {"lines without a value", u"[Character Translation Table]\r\n41\r\n=1B\r\n7G=1B 40\r\n\r\n", u""},
      {"quoted and padded", u"[character translation table]\r\n  41 =  \"1B 40\"  \r\n", u"1B 40"},
      {"a value longer than the row takes", u"[Character Translation Table]\r\n41=" + Groups(200) + u"\r\n",
       Groups(200).substr(0, 399)},
  };
  // Each case removes the file first, so a case starts from its own content. The "no file" case
  // writes nothing at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(TableFile());
    if (!c.file.empty()) WriteIni(kTablePath, c.file);
    const std::u16string expected = c.shownForA;
    RunUtilitySheet({[] { ActivateControlFontButton(); },
                     [expected] {
                       ASSERT_EQ(ListView_GetItemCount(Table()), 96);
                       EXPECT_EQ(Cell(Row(u'A'), 2), expected);
                       EXPECT_EQ(Cell(Row(u'B'), 2), u"");
                       Click(IDCANCEL);
                     },
                     [] { PressButton(PSBTN_CANCEL); }});
  }
  // Without a file, OK writes no keys and makes no file.
  std::filesystem::remove(TableFile());
  // With no file present, OK must not create one, even though the dialog holds 96 rows.
  RunUtilitySheet({[] { ActivateControlFontButton(); }, [] { Click(IDOK); }, [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_FALSE(std::filesystem::exists(TableFile()));
}

TEST_F(ControlFontTableTest, AFileThatCannotBeReplacedIsRefusedAndNothingIsLost) {
  WriteIni(kTablePath, u"[Character Translation Table]\r\n41=1B 40\r\n42=1B 42 03 02\r\n");
  // The read-only attribute makes replacing the table fail, which is how this case reaches the
  // administrator message.
  ASSERT_TRUE(SetFileAttributesW(kTablePath, FILE_ATTRIBUTE_READONLY));
  const auto before = TableBytes();
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     ClickRow(u'A');
                     Click(IDC_CONTROL_TABLE_DELETE);
                     Click(IDOK);
                     ASSERT_EQ(Boxes().size(), 1u);
                     EXPECT_EQ(Boxes()[0].text, u"Please check if user has administrator privileges!");
                     EXPECT_EQ(Boxes()[0].caption, u"Error");
                     EXPECT_EQ(Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
                     EXPECT_EQ(TextOf(GetActiveWindow()), u"Control Font Character Translation Table")
                         << "kept open to retry or cancel";
                     Click(IDCANCEL);
                   },
                   [] { PressButton(PSBTN_CANCEL); }});
  // The file is byte-for-byte as it was, and no ".new" file is left behind.
  EXPECT_EQ(TableBytes(), before);
  EXPECT_FALSE(std::filesystem::exists(TableFile().string() + ".new"));
}

// A 32-bit machine keeps the driver's files in w32x86\3, and so does the table.
class ControlFontTable32BitTest : public UtilitySheetTest {
 protected:
  // The spec describes a 32-bit x86 machine, so the driver folder is w32x86\3 instead of x64\3.
  ControlFontTable32BitTest()
      : UtilitySheetTest(vwin::testing::MachineSpec{"7", vwin::Arch::x86, 0x0409, vwin::Bitness::b32}) {}
};

TEST_F(ControlFontTable32BitTest, TheTableIsTheDriverFolderOfThe32BitPlatform) {
  constexpr WCHAR kPath32[] = u"C:\\Windows\\system32\\spool\\drivers\\w32x86\\3\\Wvx3364CONTROL.dat";
  WriteIni(kPath32, u"[Character Translation Table]\r\n41=1B 40\r\n");
  RunUtilitySheet({[] { ActivateControlFontButton(); },
                   [] {
                     // The helpers are static members of ControlFontTableTest, so they can be used
                     // from this other fixture.
                     EXPECT_EQ(ControlFontTableTest::Cell(ControlFontTableTest::Row(u'A'), 2), u"1B 40");
                     ControlFontTableTest::ClickRow(u'A');
                     Click(IDC_CONTROL_TABLE_DELETE);
                     ControlFontTableTest::ClickRow(u'0');
                     Click(IDC_CONTROL_TABLE_EDIT);
                   },
                   [] {
                     TypeInto(IDC_CONTROL_COMMAND, u"1B 70 00 19 FA");
                     Click(IDOK);
                   },
                   [] { Click(IDOK); }, [] { PressButton(PSBTN_CANCEL); }});
  WCHAR text[64] = {};
  GetPrivateProfileStringW(kSection, u"30", u"", text, 64, kPath32);
  EXPECT_EQ(std::u16string(text), u"1B 70 00 19 FA");
  GetPrivateProfileStringW(kSection, u"41", u"<none>", text, 64, kPath32);
  EXPECT_EQ(std::u16string(text), u"<none>");
}

}  // namespace
