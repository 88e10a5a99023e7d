// The setup program's custom controls in a dialog: the coloured edit with a character filter, and the
// note label with its own colours and font.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "classlib_fixture.h"
#include "edit_ex.h"
#include "label.h"

namespace {

namespace sim = vwin::user::sim;
using vwin::classlib::testing::act;
using vwin::classlib::testing::ClasslibTest;
using vwin::classlib::testing::Steps;

// Template and control ids the test dialog is built from.
constexpr UINT kDialog = 100;
constexpr int kNote = 1065;
constexpr int kEdit = 1081;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kPink = RGB(255, 203, 253);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Accepts only the ASCII digits; the first test installs it on the edit.
class DigitsOnly : public CharacterFilter {
 public:
  bool Accepts(UINT character) const override { return character >= '0' && character <= '9'; }
};

class ControlsDlg : public CDialog {
 public:
  ControlsDlg() : CDialog(kDialog) {}
  CLabel note;
  CEditEx edit;

 protected:
  // Binds the template's controls to the CLabel and CEditEx members so those classes handle their
  // messages.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kNote, note);
    DDX_Control(dx, kEdit, edit);
  }
};

// Counts the pixels of exactly the given colour in the rendered window; -1 when rendering fails,
// which fails the EXPECT_GT checks.
int PixelsOf(HWND control, COLORREF color) {
  std::string error;
  const auto surface = vwin::user::render_window(control, error);
  if (!surface) return -1;
  int count = 0;
  for (int y = 0; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x)
      if (surface->color_of(surface->pixel(x, y)) == color) ++count;
  return count;
}

int Beeps() {
  int beeps = 0;
  // rfind from position 0 acts as a prefix test for "beep:".
  for (const std::string& event : vwin::user::logged_events()) beeps += event.rfind("beep:", 0) == 0;
  return beeps;
}

class CustomControlsTest : public ClasslibTest {};

TEST_F(CustomControlsTest, TheEditDropsFilteredCharactersWithABeepAndPaintsItsColours) {
  ControlsDlg dialog;
  DigitsOnly digits;
  // The steps run inside the modal loop, once the controls exist, and end with Escape, so DoModal
  // returns IDCANCEL.
  Steps steps({act([&] {
    EXPECT_EQ(PixelsOf(dialog.edit.m_hWnd, kYellow), 0) << "system colours until told otherwise";
    dialog.edit.SetCharacterFilter(&digits);
    dialog.edit.SetBkColor(kYellow);
    const int beepsBefore = Beeps();
    sim::click(dialog.edit.m_hWnd);
    // 'a' and 'b' are refused with one beep each, leaving "12".
    sim::type(u"a1b2");
    EXPECT_EQ(dialog.edit.GetWindowText(), "12");
    EXPECT_EQ(Beeps() - beepsBefore, 2);
    EXPECT_GT(PixelsOf(dialog.edit.m_hWnd, kYellow), 0);
    // Removing the filter lets every character through again.
    dialog.edit.SetCharacterFilter(nullptr);
    sim::type(u"x");
    EXPECT_EQ(dialog.edit.GetWindowText(), "12x");
    sim::press(VK_ESCAPE);
  })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(CustomControlsTest, TheLabelAnswersItsColourRequestWithItsColoursAndFont) {
  ControlsDlg dialog;
  Steps steps({act([&] {
    dialog.note.SetTextColor(kBlue).SetBkColor(kPink).SetFontName("Arial").SetFontSize(14);
    HDC dc = GetDC(dialog.note.m_hWnd);
    // Sends the parent the static-colour request; the returned brush carries the label's
    // background colour.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog.note.m_hWnd)));
    LOGBRUSH fill{};
    GetObjectA(brush, sizeof(fill), &fill);
    EXPECT_EQ(fill.lbColor, kPink);
    EXPECT_EQ(GetTextColor(dc), kBlue);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // Size 14 is taken as a character height in pixels, as the lfHeight of -14 below confirms.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 14);
    LOGFONTA font{};
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, -14);
    ReleaseDC(dialog.note.m_hWnd, dc);
    EXPECT_GT(PixelsOf(dialog.note.m_hWnd, kPink), 0);
    sim::press(VK_ESCAPE);
  })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
