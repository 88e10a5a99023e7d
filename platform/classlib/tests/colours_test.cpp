// Controls with colours, flashing and cursors of their own, as the setup program's note label and
// coloured edits are made: the control answers its reflected colour request and the painting shows
// it, a timer flashes the text on the machine clock, and the cursor over it is the one it sets.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "base/clock.h"
#include "classlib_fixture.h"
#include "classlib_test_ids.h"

namespace vwin::classlib::testing {
namespace {

namespace sim = vwin::user::sim;

constexpr COLORREF kNoteText = RGB(0, 0, 255);
constexpr COLORREF kNoteBack = RGB(255, 203, 253);
constexpr COLORREF kEditBack = RGB(255, 255, 0);
constexpr UINT_PTR kFlashTimer = 1;

class FlashLabel : public CStatic {
 public:
  std::string text;
  bool flashing = false;
  int flashes = 0;

  void StartFlashing(UINT interval) {
    GetWindowText(text);
    SetTimer(kFlashTimer, interval);
  }

 protected:
  HBRUSH CtlColor(CDC* dc, UINT) override {
    dc->SetTextColor(kNoteText);
    dc->SetBkMode(TRANSPARENT);
    return background_;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kFlashTimer) return CStatic::OnTimer(id);
    flashing = !flashing;
    ++flashes;
    SetWindowText(flashing ? "" : text);
  }
  BOOL OnSetCursor(CWnd*, UINT, UINT) override {
    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  }

 private:
  CBrush background_{kNoteBack};
};

class ColoursDlg : public CDialog {
 public:
  ColoursDlg() : CDialog(IDD_LABEL) {}
  FlashLabel note;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_NOTE, note); }
  HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind) override {
    if (kind != CTLCOLOR_EDIT) return CDialog::OnCtlColor(dc, child, kind);
    dc->SetBkColor(kEditBack);
    return edit_back_;
  }

 private:
  CBrush edit_back_{kEditBack};
};

// How many pixels of a control, as painted in its dialog, have the colour.
// Pixels of text in a blue colour drawn over a light background: mostly blue even where the glyph's edge
// blends with the background.
bool blue_text(COLORREF color) {
  return GetRValue(color) < 128 && GetGValue(color) < 160 && GetBValue(color) > 200;
}

template <typename Match>
int pixels_where(HWND control, Match match) {
  std::string error;
  const auto surface = vwin::user::render_window(control, error);
  if (!surface) {
    ADD_FAILURE() << error;
    return 0;
  }
  int count = 0;
  for (int y = 0; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x)
      if (match(surface->color_of(surface->pixel(x, y)))) ++count;
  return count;
}

int pixels_of(HWND control, COLORREF color) {
  return pixels_where(control, [color](COLORREF pixel) { return pixel == color; });
}

class ColoursTest : public ClasslibTest {};

TEST_F(ColoursTest, ControlsArePaintedInTheColoursTheirRequestsAnswer) {
  ColoursDlg dialog;
  Steps steps({act([&] {
    const HWND note = dialog.note.m_hWnd;
    RECT client{};
    GetClientRect(note, &client);
    const int area = client.right * client.bottom;
    EXPECT_GT(pixels_of(note, kNoteBack), area / 2);
    EXPECT_GT(pixels_where(note, blue_text), 0);
    const HWND edit = GetDlgItem(dialog.m_hWnd, IDC_TEXT);
    EXPECT_GT(pixels_of(edit, kEditBack), 0);
    sim::press(VK_ESCAPE);
  })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ColoursTest, TheLabelFlashesOnTheMachineClockAndSetsItsCursor) {
  ColoursDlg dialog;
  std::uint64_t started = 0;
  Steps steps({act([&] {
                 started = vwin::clock::now_ms();
                 dialog.note.StartFlashing(500);
               }),
               [&] { return dialog.note.flashes == 1; }, act([&] {
                 EXPECT_EQ(dialog.note.GetWindowText(), "");
                 EXPECT_GE(vwin::clock::now_ms() - started, 500u);
               }),
               [&] { return dialog.note.flashes == 2; }, act([&] {
                 EXPECT_EQ(dialog.note.GetWindowText(), "Update the driver");
                 EXPECT_GE(vwin::clock::now_ms() - started, 1000u);
                 sim::hover(dialog.note.m_hWnd);
                 EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
                 sim::hover(GetDlgItem(dialog.m_hWnd, IDOK));
                 EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
                 sim::press(VK_ESCAPE);
               })});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(steps.finished());
}

}  // namespace
}  // namespace vwin::classlib::testing
