// The paper path picture of the event dialog: the picture of the event, the "Feed to cut position before
// cut" box and the cut choice, drawn stretched over the frame's client area at each repaint and following
// the box and the list as they change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libloaderapi.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// `picture` is the bitmap resource expected for this event, feed box and cut.
struct PictureCase {
  int event;
  bool feedToCut;
  const WCHAR* cut;
  WORD picture;
};

// There are sixteen cases, four per event. Some events share a bitmap, such as 149 for the unfed
// No Cut of both start events, and 139 for both end events.
const PictureCase kPictures[] = {
    {kStartOfDocument, true, u"No Cut", 144},  {kStartOfDocument, true, u"Partial Cut", 143},
    {kStartOfDocument, false, u"No Cut", 149}, {kStartOfDocument, false, u"Full Cut", 145},
    {kStartOfPage, true, u"No Cut", 147},      {kStartOfPage, true, u"Full Cut", 146},
    {kStartOfPage, false, u"No Cut", 149},     {kStartOfPage, false, u"Partial Cut", 148},
    {kEndOfPage, true, u"No Cut", 141},        {kEndOfPage, true, u"Partial Cut", 140},
    {kEndOfPage, false, u"No Cut", 139},       {kEndOfPage, false, u"Full Cut", 142},
    {kEndOfDocument, true, u"No Cut", 137},    {kEndOfDocument, true, u"Full Cut", 136},
    {kEndOfDocument, false, u"No Cut", 139},   {kEndOfDocument, false, u"Partial Cut", 138},
};

using Pixels = std::vector<COLORREF>;

// The pixels inside the frame's one-pixel border, read through a device context of the frame.
Pixels Inside(HDC dc, SIZE size) {
  // Skips the outermost row and column on every side. For a 10 by 5 area, x runs 1..8 and y runs
  // 1..3.
  Pixels pixels;
  for (int y = 1; y + 1 < size.cy; ++y)
    for (int x = 1; x + 1 < size.cx; ++x) pixels.push_back(GetPixel(dc, x, y));
  return pixels;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

Pixels Shown() {
  const HWND frame = OperationSheetTest::Item(IDC_EVENT_PAPER_PATH);
  const HDC dc = GetDC(frame);
  Pixels pixels = Inside(dc, ClientSize(frame));
  ReleaseDC(frame, dc);
  return pixels;
}

// The picture resource stretched to `size`, as a picture of that size shows it.
Pixels Expected(WORD picture, SIZE size) {
  // The bitmap is loaded from the executable's own module, and it must be 184 by 61 pixels.
  const HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture));
  EXPECT_NE(bitmap, nullptr) << picture;
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 184);
  EXPECT_EQ(info.bmHeight, 61);
  // Both memory contexts are made compatible with the screen, so the stretched copy uses the same
  // pixel format that GetPixel reads from the frame.
  const HDC screen = GetDC(nullptr);
  const HDC source = CreateCompatibleDC(screen);
  const HDC target = CreateCompatibleDC(screen);
  const HBITMAP canvas = CreateCompatibleBitmap(screen, size.cx, size.cy);
  const HGDIOBJ oldSource = SelectObject(source, bitmap);
  const HGDIOBJ oldTarget = SelectObject(target, canvas);
  // Stretches the bitmap across the whole frame size before the border is trimmed, which matches
  // how the dialog fills the frame's client area.
  StretchBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  Pixels pixels = Inside(target, size);
  // The original objects are selected back in before the bitmap, canvas and contexts are deleted.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteObject(canvas);
  DeleteDC(target);
  DeleteDC(source);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return pixels;
}

class EventPictureTest : public OperationSheetTest {};

TEST_F(EventPictureTest, ThePictureFollowsTheEventTheFeedBoxAndTheCut) {
  std::vector<Step> steps;
  // Every event is opened in turn within one sheet run and cancelled after its four cases.
  for (int event = 0; event < kEventCount; ++event) {
    steps.push_back([event] { OpenEvent(event); });
    for (const PictureCase& c : kPictures) {
      if (c.event != event) continue;
      // Setting the controls and reading the pixels are split into two steps; the read relies on
      // the repaint that happens between them.
      steps.push_back([&c] {
        SetCheck(IDC_EVENT_FEED_TO_CUT, c.feedToCut);
        Choose(IDC_EVENT_CUT, c.cut);
      });
      steps.push_back([&c] {  // after the repaint
        SCOPED_TRACE(testing::Message() << "event " << c.event << ", picture " << c.picture);
        const Pixels shown = Shown();
        // The expected pixels are stretched to the frame's current client size, so the comparison
        // holds for any frame size.
        EXPECT_EQ(shown, Expected(c.picture, ClientSize(Item(IDC_EVENT_PAPER_PATH))));
      });
    }
    steps.push_back([] { Click(IDCANCEL); });
  }
  steps.push_back([] { PressButton(PSBTN_CANCEL); });
  RunOperationSheet(std::move(steps));
}

TEST_F(EventPictureTest, TheDialogOpensWithThePictureOfTheStoredFeedAndCut) {
  RunOperationSheet({
      [] { OpenEvent(kEndOfDocument); },
      [] {
        EXPECT_EQ(Shown(), Expected(136, ClientSize(Item(IDC_EVENT_PAPER_PATH)))) << "fed, partial cut";
        // Default restores the event's stored feed and cut, and the picture is expected to stay
        // the same bitmap.
        Click(IDC_EVENT_DEFAULT);
      },
      [] {
        EXPECT_EQ(Shown(), Expected(136, ClientSize(Item(IDC_EVENT_PAPER_PATH))));
        Click(IDCANCEL);
      },
      [] { PressButton(PSBTN_CANCEL); },
  });
}

}  // namespace
