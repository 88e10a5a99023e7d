// The hexadecimal command text: parsing, formatting, and the command edit's key filter driven by the user
// simulator on a real edit in a dialog.
#include "core/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "temp_machine.h"

namespace {

namespace sim = vwin::user::sim;

// The buffer holds text.size() / 2 + 1 bytes, each set to 0xEE so that bytes the parser did not
// write would show. The returned count is checked against that bound before the resize. For
// example, "123" gets a buffer of 2 bytes.
std::vector<BYTE> Parse(std::u16string_view text) {
  std::vector<BYTE> bytes(text.size() / 2 + 1, 0xEE);
  const int count = ParseCommandText(text.data(), static_cast<int>(text.size()), bytes.data());
  EXPECT_LE(static_cast<std::size_t>(count), text.size() / 2 + 1);
  bytes.resize(static_cast<std::size_t>(count));
  return bytes;
}

// The buffer holds 3 characters per byte plus one more, filled with '#'. The result is read only
// up to the first null, so FormatCommandBytes must terminate its output: 2 bytes give "FF AB "
// followed by the null.
std::u16string Format(const std::vector<BYTE>& bytes) {
  std::u16string text(3 * bytes.size() + 1, u'#');
  FormatCommandBytes(bytes.data(), static_cast<int>(bytes.size()), text.data());
  return std::u16string(text.c_str());
}

// Every character that is not a hexadecimal digit maps to 0, including the Arabic-Indic digit one.
TEST(CommandText, HexDigitValues) {
  struct Case {
    WCHAR ch;
    BYTE value;
  } const cases[] = {{u'0', 0}, {u'9', 9}, {u'A', 10}, {u'F', 15}, {u'a', 10},    {u'f', 15},
                     {u'G', 0}, {u'g', 0}, {u'-', 0},  {u' ', 0},  {u'\u0661', 0}};
  for (const auto& c : cases) EXPECT_EQ(HexDigitValue(c.ch), c.value) << static_cast<int>(c.ch);
}

// A blank ends a group of characters. Inside a group, digits are paired from the left, and an odd
// last digit becomes a byte of its own, so "123" gives 12 and 03. Non-hex characters count as
// digit 0: "-5" pairs as 0 and 5 to give 05, and "zz" gives 00. Blanks alone give no bytes.
TEST(CommandText, ParsingPairsDigitsFromTheLeftWithinEachGroup) {
  struct Case {
    std::u16string_view text;
    std::vector<BYTE> bytes;
  } const cases[] = {
      {u"1D 56 42 00", {0x1D, 0x56, 0x42, 0x00}},
      {u"1d5642", {0x1D, 0x56, 0x42}},
      {u"1D56", {0x1D, 0x56}},
      {u"123", {0x12, 0x03}},
      {u"1 D", {0x01, 0x0D}},
      {u"F F", {0x0F, 0x0F}},
      {u"A", {0x0A}},
      {u"1D 5", {0x1D, 0x05}},
      {u"  1B   40 ", {0x1B, 0x40}},
      {u"-5", {0x05}},
      {u"zz", {0x00}},
      {u"", {}},
      {u"    ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Parse(c.text), c.bytes);
  }
}

// A length of 3 reads only "1D5", giving 1D and then 05 from the lone last digit. Zero and
// negative lengths give no bytes.
TEST(CommandText, ParsingReadsOnlyTheGivenLength) {
  const std::u16string text = u"1D56";
  BYTE bytes[4] = {};
  EXPECT_EQ(ParseCommandText(text.data(), 3, bytes), 2);
  EXPECT_EQ(bytes[0], 0x1D);
  EXPECT_EQ(bytes[1], 0x05);
  EXPECT_EQ(ParseCommandText(text.data(), 0, bytes), 0);
  EXPECT_EQ(ParseCommandText(text.data(), -1, bytes), 0);
}

// Both layouts give all 300 bytes: 300 blank-separated pairs, and one unbroken group of 600 digits
// paired from the left.
TEST(CommandText, ParsingLongTextsYieldsEveryByte) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"7E ";
  EXPECT_EQ(Parse(text), std::vector<BYTE>(300, 0x7E));
  EXPECT_EQ(Parse(std::u16string(600, u'c')), std::vector<BYTE>(300, 0xCC));
}

// Each byte becomes two upper-case digits followed by a blank, so n bytes give 3n characters and
// no bytes give an empty string.
TEST(CommandText, FormattingWritesUpperCasePairsEachFollowedByABlank) {
  struct Case {
    std::vector<BYTE> bytes;
    std::u16string_view text;
  } const cases[] = {
      {{}, u""},
      {{0x1D, 0x56, 0x42, 0x00}, u"1D 56 42 00 "},
      {{0x0A}, u"0A "},
      {{0xFF, 0xab}, u"FF AB "},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.bytes), c.text);
}

// All 256 byte values survive a format-then-parse round trip.
TEST(CommandText, FormattedTextParsesBackToTheSameBytes) {
  std::vector<BYTE> all;
  for (int value = 0; value < 256; ++value) all.push_back(static_cast<BYTE>(value));
  EXPECT_EQ(Parse(Format(all)), all);
  EXPECT_EQ(Format(Parse(u"1D 56 42 00")), u"1D 56 42 00 ");
}

// A dialog with a filtered command edit followed by a button. Below the filter a recorder notes the
// characters the filter passes on to the edit's own procedure.
class CommandEditFilterTest : public vwin::testing::MachineTest {
 protected:
  static constexpr int kEditId = 100;
  static constexpr int kButtonId = 101;

  // The static record is cleared because it outlives each test. The recorder is installed on the
  // edit before the filter, so the filter sits on top and the recorder sees only the characters
  // the filter passes on. Installing them in the other order would record every character typed.
  CommandEditFilterTest() {
    passed().clear();
    // The template is DWORD-aligned and has no menu, the default dialog class and the
    // null-terminated title "Cmd".
    struct alignas(4) Template {
      DLGTEMPLATE dialog;
      WORD menu, windowClass, title[4];
    } const dialogTemplate{{WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 10, 10, 200, 80}, 0, 0, {u'C', u'm', u'd', 0}};
    dialog_ = CreateDialogIndirectParamW(nullptr, &dialogTemplate.dialog, nullptr, DialogProc, 0);
    edit_ = CreateChild(u"EDIT", kEditId, WS_BORDER | ES_AUTOHSCROLL, 10);
    button_ = CreateChild(u"BUTTON", kButtonId, BS_PUSHBUTTON, 40);
    previousOfRecorder() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPassedCharacters)));
    InstallCommandEditFilter(edit_);
    SetFocus(edit_);
    // Queued messages are processed before any test starts typing.
    sim::settle();
  }
  ~CommandEditFilterTest() override {
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    sim::settle();
  }

  // This is a function-local static because the window procedures are plain static functions with
  // no access to the fixture object.
  static std::u16string& passed() {
    static std::u16string characters;
    return characters;
  }
  std::u16string EditText() const {
    WCHAR text[128] = {};
    GetWindowTextW(edit_, text, 128);
    return text;
  }

  HWND dialog_ = nullptr;
  HWND edit_ = nullptr;
  HWND button_ = nullptr;

 private:
  // Returns TRUE only for WM_INITDIALOG; every other message is left to the default dialog
  // handling.
  static INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
  static WNDPROC& previousOfRecorder() {
    static WNDPROC previous = nullptr;
    return previous;
  }
  // Each WM_CHAR is noted, and every message is then forwarded to the edit procedure that was in
  // place before the recorder.
  static LRESULT CALLBACK RecordPassedCharacters(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) passed() += static_cast<WCHAR>(wParam);
    return CallWindowProcW(previousOfRecorder(), hwnd, message, wParam, lParam);
  }
  HWND CreateChild(const WCHAR* windowClass, int id, DWORD style, int top) {
    return CreateWindowExW(0, windowClass, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, top, 150, 22, dialog_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

// Hexadecimal digits in either case and blanks reach the edit; g, x, Z and ! are dropped. The
// recorder's log matches the edit's text.
TEST_F(CommandEditFilterTest, HexadecimalDigitsAndBlanksReachTheEditOtherLettersDoNot) {
  ASSERT_NE(edit_, nullptr);
  sim::type(u"1d 5g6");
  EXPECT_EQ(EditText(), u"1d 56");
  sim::type(u"g");
  EXPECT_EQ(EditText(), u"1d 56");
  sim::type(u"xZ!");
  EXPECT_EQ(EditText(), u"1d 56");
  EXPECT_EQ(passed(), u"1d 56");
}

// Backspace still edits, and '-' and '.' are passed on even though the parser reads them as digit
// 0.
TEST_F(CommandEditFilterTest, BackspaceMinusAndPointArePassedOn) {
  sim::type(u"1D");
  sim::press(VK_BACK);
  EXPECT_EQ(EditText(), u"1");
  sim::type(u"-.");
  EXPECT_EQ(EditText(), u"1-.");
}

// Ctrl+G produces character 7, which is passed on. Enter and Escape neither add text, nor close
// the dialog, nor move the focus.
TEST_F(CommandEditFilterTest, ControlCharactersArePassedOnAndEnterAndEscapeDoNothing) {
  sim::type(u"AB");
  sim::press('G', {VK_CONTROL});
  EXPECT_EQ(passed(), u"AB\u0007");
  sim::press(VK_RETURN);
  sim::press(VK_ESCAPE);
  EXPECT_EQ(EditText(), u"AB");
  EXPECT_TRUE(IsWindow(dialog_));
  EXPECT_EQ(GetFocus(), edit_);
}

// The edit claims all keys, yet Tab still moves the focus to the button and types nothing.
TEST_F(CommandEditFilterTest, TheEditWantsAllKeysAndTabMovesTheFocusOn) {
  EXPECT_EQ(SendMessageW(edit_, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  sim::press(VK_TAB);
  EXPECT_EQ(GetFocus(), button_);
  EXPECT_EQ(EditText(), u"");
}

}  // namespace
