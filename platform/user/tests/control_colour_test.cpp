// Control colours and cursors: each control asks its parent for its colours with its own WM_CTLCOLOR*
// message and paints with the brush and text colour it gets; the cursor over a window is the one
// WM_SETCURSOR settles on (the parent may decide for its children, else the class cursor).
#include <gtest/gtest.h>

#include <algorithm>

#include "user/screenshot.h"
#include "user/simulator.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

// The parent's answer to every colour request: the background colour it sets and the colour of the
// brush it returns. pixels_of counts exact matches of this value.
constexpr COLORREF kBack = RGB(255, 203, 253);
// Pure blue, so blue_text accepts glyph pixels and rejects kBack, whose red is 255.
constexpr COLORREF kText = RGB(0, 0, 255);

// State that colouring_proc and the tests share through the one static instance in colour_log. The
// fixture resets it for each test.
struct ColourLog {
  // Every WM_CTLCOLOR* message the parent received, in arrival order, duplicates included.
  std::vector<UINT> requests;
  // Created by the fixture constructor and deleted by its destructor. colouring_proc only returns
  // it and never frees it.
  HBRUSH brush = nullptr;
  // When set, the parent picks the cursor for its children instead of leaving it to their class.
  bool hand_for_children = false;
};

ColourLog& colour_log() {
  static ColourLog log;
  return log;
}

LRESULT CALLBACK colouring_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  ColourLog& log = colour_log();
  // The WM_CTLCOLOR* messages are consecutive, from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, so one
  // range test catches the request of every kind of control.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    log.requests.push_back(message);
    // wparam is the control's device context, so the colours set here are the ones its text is
    // drawn with.
    SetTextColor(reinterpret_cast<HDC>(wparam), kText);
    SetBkColor(reinterpret_cast<HDC>(wparam), kBack);
    return reinterpret_cast<LRESULT>(log.brush);
  }
  // wparam names the window under the cursor. Only a child differs from hwnd, so the parent itself
  // still gets the class arrow. Returning TRUE stops the child's own class cursor from being set.
  if (message == WM_SETCURSOR && log.hand_for_children && reinterpret_cast<HWND>(wparam) != hwnd) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

const WCHAR* colouring_class() {
  // The lambda runs once per process, at the first call, and later calls reuse its result.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = colouring_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = u"VwinTestColouring";
    return RegisterClassExW(&wc) != 0;
  }();
  // On failure the null class name makes the CreateWindowExW in parent() fail too.
  return registered ? u"VwinTestColouring" : nullptr;
}

// Pixels of text in a blue colour drawn over a light background: mostly blue even where the glyph's edge
// blends with the background.
bool blue_text(COLORREF color) {
  return GetRValue(color) < 128 && GetGValue(color) < 160 && GetBValue(color) > 200;
}

template <typename Match>
int pixels_where(HWND control, Match match) {
  std::string error;
  const auto surface = render_window(control, error);
  // A failed render is recorded as a test failure and counts as zero pixels, so the caller's
  // expectation fails as well.
  if (!surface) {
    ADD_FAILURE() << error;
    return 0;
  }
  int count = 0;
  // Every pixel of the rendered control is converted to a COLORREF before it is tested.
  for (int y = 0; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x)
      if (match(surface->color_of(surface->pixel(x, y)))) ++count;
  return count;
}

int pixels_of(HWND control, COLORREF color) {
  return pixels_where(control, [color](COLORREF pixel) { return pixel == color; });
}

class ControlColourTest : public UserTest {
 protected:
  ControlColourTest() {
    // A fresh log per test, so requests and hand_for_children never carry over from an earlier
    // test.
    colour_log() = ColourLog{};
    colour_log().brush = CreateSolidBrush(kBack);
  }
  ~ControlColourTest() override { DeleteObject(colour_log().brush); }
  // Each call makes a new visible top-level parent, and the caller must destroy it.
  HWND parent() {
    return CreateWindowExW(0, colouring_class(), u"Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                           nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(ControlColourTest, EachControlAsksWithItsOwnMessageAndPaintsWithTheAnswer) {
  struct Case {
    const char16_t* class_name;
    DWORD style;
    UINT request;
  };
  // The read-only edit and the check box both ask with WM_CTLCOLORSTATIC, while the writable edit
  // asks with WM_CTLCOLOREDIT.
  const Case cases[] = {
      {u"Static", SS_LEFT, WM_CTLCOLORSTATIC},
      {u"Edit", ES_LEFT | WS_BORDER, WM_CTLCOLOREDIT},
      {u"Edit", ES_LEFT | ES_READONLY | WS_BORDER, WM_CTLCOLORSTATIC},
      {u"Button", BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
      {u"ListBox", WS_BORDER, WM_CTLCOLORLISTBOX},
  };
  for (const Case& test : cases) {
    // Copies each char16_t into a char. This is exact for the ASCII class names used here.
    SCOPED_TRACE(std::string(test.class_name, test.class_name + std::char_traits<char16_t>::length(test.class_name)));
    // Cleared so the search below sees only requests made for this case's control.
    colour_log().requests.clear();
    HWND top = parent();
    HWND control = CreateWindowExW(0, test.class_name, u"Text shown", WS_CHILD | WS_VISIBLE | test.style, 10, 10, 200,
                                   60, top, nullptr, nullptr, nullptr);
    // A list box draws no text until it has an item, so without this the blue-text count would be
    // zero.
    if (test.request == WM_CTLCOLORLISTBOX)
      SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Text shown"));
    const int back = pixels_of(control, kBack);
    const int text = pixels_where(control, blue_text);
    // The expected message only has to appear among the logged requests; other requests may be
    // logged too.
    EXPECT_NE(std::find(colour_log().requests.begin(), colour_log().requests.end(), test.request),
              colour_log().requests.end());
    // 200 * 60 / 3 = 4000, a third of the control's area, which shows that the returned brush
    // painted the background and not only the text.
    EXPECT_GT(back, 200 * 60 / 3);
    EXPECT_GT(text, 0);
    DestroyWindow(top);
  }
}

TEST_F(ControlColourTest, TheCursorIsTheParentsChoiceElseTheClassCursor) {
  HWND top = parent();
  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, top, nullptr,
                              nullptr, nullptr);
  // The parent has not chosen yet, so the edit's class cursor, the I-beam, applies.
  sim::hover(edit);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  sim::hover(top);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  // From here on, the parent answers WM_SETCURSOR for its children.
  colour_log().hand_for_children = true;
  sim::hover(edit);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  // The parent itself is the window under the cursor, so the request falls to DefWindowProcW and
  // the class arrow.
  sim::hover(top);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace vwin::user::testing
