// Tooltips of a page's controls: the page's tooltip window, the control registered when the mouse moves
// over it with the text its buffer holds at that moment (cut to 1023 characters), and the control's own
// procedure still receiving every message.
#include "text/tooltips.h"

#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/tests/startup_fixture.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// A plain page window with two push buttons: one button gets a tooltip and the other does not, so
// a hover elsewhere can be tested.
class TooltipTest : public PluginMachineTest {
 protected:
  static constexpr const WCHAR* kPageClass = u"TooltipTestPage";

  void SetUp() override {
    Start();
    WNDCLASSW pageClass{};
    pageClass.lpfnWndProc = DefWindowProcW;
    pageClass.lpszClassName = kPageClass;
    RegisterClassW(&pageClass);
    page_ = CreateWindowExW(0, kPageClass, u"Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    control_ = CreateWindowExW(0, u"BUTTON", u"Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 120, 30, page_,
                               nullptr, nullptr, nullptr);
    other_ = CreateWindowExW(0, u"BUTTON", u"Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 120, 120, 30, page_,
                             nullptr, nullptr, nullptr);
    sim::settle();
  }
  // Destroying the page also destroys its buttons. The class is unregistered so that the next
  // test's SetUp can register it again.
  void TearDown() override {
    DestroyWindow(page_);
    UnregisterClassW(kPageClass, nullptr);
  }

  // The text the tooltip holds for the control ("" when the control is no tool of it).
  std::u16string TipText() const {
    // The 4096-unit buffer is larger than any tip; c_str stops at the first zero, so a control
    // with no tool yields "".
    std::u16string text(4096, u'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = control_;
    tool.lpszText = text.data();
    // The tool is looked up by the control's handle with uId 0, matching how RegisterWithTooltip
    // adds it.
    SendMessageW(tip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.c_str();
  }
  LRESULT ToolCount() const { return SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0); }

  HWND page_ = nullptr;
  HWND control_ = nullptr;
  HWND other_ = nullptr;
  HWND tip_ = nullptr;
};

TEST_F(TooltipTest, ThePageGetsATopmostTooltipWindowItOwns) {
  tip_ = AttachTooltip(page_);
  ASSERT_NE(tip_, nullptr);
  WCHAR className[64] = {};
  GetClassNameW(tip_, className, 64);
  EXPECT_EQ(std::u16string(className), u"tooltips_class32");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(tip_, GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX),
            static_cast<DWORD>(WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX));
  EXPECT_TRUE(GetWindowLongPtrW(tip_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(tip_, GW_OWNER), page_);
}

TEST_F(TooltipTest, ALongTextIsCutTo1023Characters) {
  tip_ = AttachTooltip(page_);
  // 1500 units exceed the 1024-unit tooltip capacity, so 1023 characters are kept along with the
  // terminator.
  const std::u16string text(1500, u'x');
  SubclassForTooltip(control_, text.c_str());
  EXPECT_EQ(ToolCount(), 0) << "registered only when the mouse comes";

  sim::hover(control_);

  EXPECT_EQ(ToolCount(), 1);
  EXPECT_EQ(TipText(), std::u16string(1023, u'x'));
  // The automatic delay of 1000 ms sets the initial delay to 1000; the maximum width is 300
  // pixels.
  EXPECT_EQ(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 1000);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETMAXTIPWIDTH, 0, 0), 300);
}

TEST_F(TooltipTest, TheTipFollowsItsBufferAtTheNextMouseMove) {
  tip_ = AttachTooltip(page_);
  WCHAR buffer[64] = u"Apply the settings";
  SubclassForTooltip(control_, buffer);
  sim::hover(control_);
  ASSERT_EQ(TipText(), u"Apply the settings");

  // The buffer is changed in place, and the tooltip only reads it again at the next hover. copy
  // writes no terminator, so one is placed after the 24 copied units.
  std::u16string_view(u"Aplicar as configurações").copy(buffer, 63);
  buffer[24] = 0;
  // The other button was never subclassed, so hovering over it leaves the registered text as it
  // was.
  sim::hover(other_);
  EXPECT_EQ(TipText(), u"Apply the settings") << "a move over another control changes nothing";
  sim::hover(control_);
  EXPECT_EQ(TipText(), u"Aplicar as configurações");
  EXPECT_EQ(ToolCount(), 1) << "one tool per control however often the mouse comes";
}

// After subclassing, text and dialog-code messages must still reach the button's own procedure.
TEST_F(TooltipTest, TheControlsOwnProcedureStillAnswers) {
  tip_ = AttachTooltip(page_);
  SubclassForTooltip(control_, u"tip");
  SetWindowTextW(control_, u"Save");
  WCHAR text[16] = {};
  EXPECT_EQ(GetWindowTextW(control_, text, 16), 4);
  EXPECT_EQ(std::u16string(text), u"Save");
  EXPECT_EQ(SendMessageW(control_, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON, DLGC_BUTTON);
}

}  // namespace
