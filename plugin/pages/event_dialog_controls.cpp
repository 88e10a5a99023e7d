/*
 * Gives the event dialog small helpers over Win32 controls: it reads and sets list selections,
 * check boxes and number edits, keeps each spin in step with its edit, and enables groups of
 * controls together. Every function takes the dialog window and a control identifier and keeps no
 * state between calls. DrawPaperPath loads a bitmap resource chosen from the edited event and two
 * controls, then copies it through a memory device context onto the picture frame, with small
 * owner classes releasing each GDI object.
 */
#include "pages/event_dialog_controls.h"

#include <memory>
#include <string>
#include <type_traits>

#include "commctrl.h"
#include "core/plugin_state.h"
#include "imaging/paper_path_picture.h"
#include "pages/event_dialog.h"
#include "wingdi.h"
#include "winuser.h"

namespace event_controls {
namespace {

// One switch covers both the alignment radios and the before/after-cut radios.
constexpr int kLogoPlacement[] = {IDC_EVENT_ALIGN_LEFT, IDC_EVENT_ALIGN_CENTERED, IDC_EVENT_ALIGN_RIGHT,
                                  IDC_EVENT_BEFORE_CUT, IDC_EVENT_AFTER_CUT};

void Enable(HWND dialog, int control, bool enable) {
  EnableWindow(GetDlgItem(dialog, control), enable ? TRUE : FALSE);
}

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A window's device context for the length of a drawing.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context with a bitmap selected into it.
class BitmapDc {
 public:
  BitmapDc(HDC compatible, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatible)) {
    if (dc_) previous_ = SelectObject(dc_, bitmap);
  }
  ~BitmapDc() {
    if (!dc_) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  BitmapDc(const BitmapDc&) = delete;
  BitmapDc& operator=(const BitmapDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// GetDlgItemTextW yields wide text, so the ASCII digits from std::to_string are widened one by one
// for the comparison in FollowNumberWithSpin.
std::u16string DecimalText(UINT value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

int SelectedEntry(HWND dialog, int list) {
  return static_cast<int>(SendDlgItemMessageW(dialog, list, CB_GETCURSEL, 0, 0));
}

void SelectEntry(HWND dialog, int list, int index) {
  SendDlgItemMessageW(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool IsChecked(HWND dialog, int button) {
  return IsDlgButtonChecked(dialog, button) == BST_CHECKED;
}

UINT NumberIn(HWND dialog, int edit) {
  return GetDlgItemInt(dialog, edit, nullptr, TRUE);
}

void SetSpinPosition(HWND dialog, int spin, UINT position) {
  SendDlgItemMessageW(dialog, spin, UDM_SETPOS, 0, MAKELPARAM(position, 0));
}

void FollowNumberWithSpin(HWND dialog, int edit, int spin, UINT maximum) {
  const UINT number = NumberIn(dialog, edit);
  const UINT position = number > maximum ? maximum : number;
  WCHAR shown[16] = {};
  GetDlgItemTextW(dialog, edit, shown, 16);
  // Example with a maximum of 100: "042" reads as 42, and "42" differs from "042", so the spin
  // rewrites the edit. "250" is clamped to 100. "-5" reads as 4294967291 and also becomes 100. An
  // empty edit reads as 0 and is rewritten to "0". "42" already matches and is left alone.
  if (DecimalText(position) != shown) SetSpinPosition(dialog, spin, position);
}

void ChooseDrawerOrHerald(HWND dialog, bool herald) {
  // CheckRadioButton unchecks every button whose identifier lies between the two bounds, so the
  // drawer and herald radios must bound their group.
  CheckRadioButton(dialog, IDC_EVENT_OPEN_DRAWER, IDC_EVENT_USE_HERALD,
                   herald ? IDC_EVENT_USE_HERALD : IDC_EVENT_OPEN_DRAWER);
  Enable(dialog, IDC_EVENT_DRAWER, !herald);
  Enable(dialog, IDC_EVENT_HERALD, herald);
}

void EnableLogoPlacement(HWND dialog, bool enable) {
  for (int control : kLogoPlacement) Enable(dialog, control, enable);
}

void EnableVolume(HWND dialog, bool enable) {
  Enable(dialog, IDC_EVENT_VOLUME, enable);
  Enable(dialog, IDC_EVENT_VOLUME_SPIN, enable);
}

void DrawPaperPath(HWND dialog) {
  const WORD pictureId = PaperPathPictureId(CurrentEventEdit().editedEvent, IsChecked(dialog, IDC_EVENT_FEED_TO_CUT),
                                            SelectedEntry(dialog, IDC_EVENT_CUT));
  // The bitmap is loaded again on each draw. Locals are destroyed in reverse order, so source
  // deselects the bitmap from its memory DC before picture deletes it.
  const Bitmap picture(LoadBitmapW(PluginModule(), MAKEINTRESOURCEW(pictureId)));
  if (!picture) return;
  BITMAP size{};
  GetObjectW(picture.get(), sizeof(size), &size);
  const HWND frame = GetDlgItem(dialog, IDC_EVENT_PAPER_PATH);
  RECT client{};
  GetClientRect(frame, &client);
  const WindowDc target(frame);
  const BitmapDc source(target.get(), picture.get());
  // Either device context can fail to be created. The owner classes then skip releasing it, and
  // nothing is drawn.
  if (!target.get() || !source.get()) return;
  // The whole bitmap is scaled to the frame's client size, whatever size the resource has.
  StretchBlt(target.get(), 0, 0, client.right, client.bottom, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
}

}  // namespace event_controls
