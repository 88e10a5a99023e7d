// The Main page's document settings: print as graphics, zoom with its scale, and the (hidden) rotation.
// Printing text as graphics is forced to Yes and locked while zoom printing, rotation or a watermark is
// on; the person is told once, when the switch turns it on.
#include "commctrl.h"
#include "core/plugin_state.h"
#include "pages/main_page.h"
#include "pages/main_page_parts.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

constexpr int kScaleMin = 10;
constexpr int kScaleMax = 100;
constexpr UINT kScaleDigits = 3;

bool NothingForcesGraphics(const PrivateSettings& record) {
  return record.zoomEnabled == 0 && record.rotate180 == 0 && record.watermarkMode == 0;
}

void EnableScale(HWND window, bool enable) {
  EnableControls(window, {IDC_MAIN_SCALE, IDC_MAIN_SCALE_SPIN, IDC_MAIN_SCALE_LABEL}, enable);
}

void EnableAsGraphics(HWND window, bool enable) {
  EnableControls(window, {IDC_MAIN_AS_GRAPHICS_YES, IDC_MAIN_AS_GRAPHICS_NO}, enable);
}

void ShowAsGraphics(HWND window, bool yes) {
  SetChecked(window, IDC_MAIN_AS_GRAPHICS_YES, yes);
  SetChecked(window, IDC_MAIN_AS_GRAPHICS_NO, !yes);
}

// Yes selected and both choices disabled; the message when this turns printing as graphics on.
void ForceAsGraphics(const MainPage& page) {
  if (page.record.printAsGraphics == 0) {
    ShowMessage(page.window, Message(MessageText::layoutInformation1), Message(MessageText::information),
                MB_OK | MB_ICONINFORMATION);
    page.record.printAsGraphics = 1;
  }
  ShowAsGraphics(page.window, true);
  EnableAsGraphics(page.window, false);
}

void SetSpin(HWND window, int position) {
  SendDlgItemMessageW(window, IDC_MAIN_SCALE_SPIN, UDM_SETPOS32, 0, position);
}

// The scale typed into the edit, when it loses the focus: above 100 or negative gives 100, 0 gives 10.
void TakeScale(const MainPage& page) {
  BOOL read = FALSE;
  int scale = static_cast<int>(GetDlgItemInt(page.window, IDC_MAIN_SCALE, &read, TRUE));
  if (scale > kScaleMax || scale < 0) {
    scale = kScaleMax;
    SetSpin(page.window, scale);
  } else if (scale == 0) {
    scale = kScaleMin;
    SetSpin(page.window, scale);
  }
  page.record.zoomScale = static_cast<BYTE>(scale);
  MarkChanged(page);
}

void ToggleZoom(const MainPage& page) {
  MarkChanged(page);
  if (IsChecked(page.window, IDC_MAIN_ZOOM)) {
    EnableScale(page.window, true);
    ForceAsGraphics(page);
    page.record.zoomEnabled = 1;
    return;
  }
  page.record.zoomEnabled = 0;
  if (page.record.rotate180 == 0 && page.record.watermarkMode == 0) EnableAsGraphics(page.window, true);
  EnableScale(page.window, false);
}

void ChooseRotation(const MainPage& page, bool rotated) {
  if (rotated) {
    ForceAsGraphics(page);
    page.record.rotate180 = 1;
  } else {
    page.record.rotate180 = 0;
    if (page.record.zoomEnabled == 0 && page.record.watermarkMode == 0) EnableAsGraphics(page.window, true);
  }
  MarkChanged(page);
}

}  // namespace

void ShowLayoutSettings(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, record.rotate180 == 1 ? IDC_MAIN_ROTATE_180 : IDC_MAIN_ROTATE_NORMAL, true);
  SendDlgItemMessageW(window, IDC_MAIN_SCALE, EM_LIMITTEXT, kScaleDigits, 0);
  SendDlgItemMessageW(window, IDC_MAIN_SCALE_SPIN, UDM_SETRANGE32, kScaleMin, kScaleMax);
  SetSpin(window, record.zoomScale);
}

// The part of the opening that follows the driver log settings: zoom, then print as graphics.
void ShowZoomAndAsGraphics(const MainPage& page) {
  const HWND window = page.window;
  const PrivateSettings& record = page.record;
  SetChecked(window, IDC_MAIN_ZOOM, record.zoomEnabled != 0);
  EnableScale(window, record.zoomEnabled != 0);
  ShowAsGraphics(window, record.printAsGraphics != 0);
  EnableAsGraphics(window, NothingForcesGraphics(record));
}

void RefreshAsGraphicsLock(const MainPage& page) {
  if (!NothingForcesGraphics(page.record)) {
    EnableAsGraphics(page.window, false);
    ShowAsGraphics(page.window, true);
    return;
  }
  EnableAsGraphics(page.window, true);
  if (Plugin().watermarkCleared) {
    ShowAsGraphics(page.window, false);
    Plugin().watermarkCleared = false;
  }
}

bool HandleLayoutCommand(const MainPage& page, int id, int code) {
  switch (id) {
    case IDC_MAIN_SCALE:
      if (code == EN_KILLFOCUS) TakeScale(page);
      return true;
    case IDC_MAIN_SCALE_SPIN:
      page.record.zoomScale =
          static_cast<BYTE>(SendDlgItemMessageW(page.window, IDC_MAIN_SCALE_SPIN, UDM_GETPOS32, 0, 0));
      MarkChanged(page);
      return true;
    case IDC_MAIN_AS_GRAPHICS_YES:
    case IDC_MAIN_AS_GRAPHICS_NO:
      page.record.printAsGraphics = id == IDC_MAIN_AS_GRAPHICS_YES ? 1 : 0;
      MarkChanged(page);
      return true;
    case IDC_MAIN_ROTATE_NORMAL:
    case IDC_MAIN_ROTATE_180:
      ChooseRotation(page, id == IDC_MAIN_ROTATE_180);
      return true;
    case IDC_MAIN_ZOOM:
      if (code == BN_CLICKED) ToggleZoom(page);
      return true;
    default:
      return false;
  }
}
