// The Water Mark page's parts, shared by its source files: the open page, the process-wide preview state,
// and the steps the dialog procedure runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "imaging/dib_canvas.h"
#include "text/message_texts.h"
#include "windef.h"

// Watermark kinds as watermarkMode stores them.
inline constexpr BYTE kNoWatermark = 0;
inline constexpr BYTE kImageWatermark = 1;
inline constexpr BYTE kTextWatermark = 2;

inline constexpr int kFontSizeMin = 8;
inline constexpr int kFontSizeMax = 72;
inline constexpr int kAngleMax = 360;
inline constexpr int kSizeMax = 100;
inline constexpr int kBrightnessMax = 255;

// One open Water Mark page and the record it edits in place.
struct WatermarkPage {
  HWND window = nullptr;
  DocSheetContext* sheet = nullptr;
  PrivateSettings* record = nullptr;  // the host's record, or `fallback` when the sheet gave none
  PrivateSettings fallback{};
  bool quiet = true;  // set while the page fills its own controls: their notifications are not the person's
};

// Keeps a page quiet for a scope.
class QuietScope {
 public:
  explicit QuietScope(WatermarkPage& page) : page_(page), previous_(page.quiet) { page.quiet = true; }
  ~QuietScope() { page_.quiet = previous_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  WatermarkPage& page_;
  bool previous_;
};

// What the page keeps for the whole process.
struct WatermarkProcessState {
  std::unique_ptr<DibCanvas> imagePixels;  // the image watermark's pixels, loaded from the page's file
  bool reloadImage = true;                 // load the image again at the next preview
  bool reportsAllowed = true;              // a bitmap failure is reported once per process
};
WatermarkProcessState& WatermarkState();

// Section "WATERMARK": control captions, the fixed texts of the text box, the lists' entries, tooltips.
void SetWatermarkCaptions(HWND page);
void FillTextBox(HWND page);
// Empties and refills the style list (four entries) or the position list (ten), selecting `selection`.
void FillStyleList(HWND page, int selection);
void FillPositionList(HWND page, int selection);
void AttachWatermarkTooltips(HWND page);

// A record text field copied in: at most N units, zero-terminated when shorter (`terminated` keeps the
// last unit for the terminator).
template <std::size_t N>
void StoreText(WCHAR (&field)[N], std::u16string_view text, bool terminated = true) {
  const std::size_t count = std::min(text.size(), terminated ? N - 1 : N);
  std::fill(std::copy_n(text.begin(), count, field), field + N, WCHAR{0});
}
template <std::size_t N>
std::u16string_view StoredText(const WCHAR (&field)[N]) {
  return std::u16string_view(field, std::find(field, field + N, WCHAR{0}) - field);
}

std::u16string DialogItemText(HWND page, int id);
// The text of a combo box's selected entry; empty when none is selected.
std::u16string SelectedEntry(HWND page, int id);
int SelectedIndex(HWND page, int id);
int SliderPosition(HWND page, int id);
void SetSliderPosition(HWND page, int id, int position);
// Tells the sheet the page has (or no longer has) changes to apply.
void MarkChanged(const WatermarkPage& page);
void MarkUnchanged(const WatermarkPage& page);

// The page's bitmap file: the user's temporary folder and a file name made from the printer's name.
std::u16string PageBitmapFile(const WatermarkPage& page);

// The information or error box of the page, with its loaded caption.
void ShowInformation(HWND page, MessageText text);
void ShowError(HWND page, MessageText text);
// An error box for a bitmap failure, shown only while reports are allowed (once per process).
void ReportBitmapFailure(HWND page, MessageText text);

// The opening steps: states, texts, lists, ranges and tooltips from the record.
void InitializeWatermarkPage(WatermarkPage& page);
// Enables the controls of `mode`'s kind plus position, size and brightness; disables the others.
void EnableKindControls(HWND page, BYTE mode);
// Repainting: reloads the texts, sets the captions and rebuilds the style and position lists.
void ReloadWatermarkTexts(WatermarkPage& page);

// WM_COMMAND and the sliders' scroll notifications.
void OnWatermarkCommand(WatermarkPage& page, int id, int code);
void OnSliderMoved(WatermarkPage& page);
void BrowseForBitmap(WatermarkPage& page);

// Draws the preview into the client area of 1085 now.
void RedrawPreview(WatermarkPage& page);

// PSN_APPLY: stores every field; for a text watermark writes the page's bitmap file. False when that file
// could not be written (the page then does not report to the host).
bool ApplyWatermarkPage(WatermarkPage& page);
