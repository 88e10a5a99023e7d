// The Water Mark page's logic apart from its dialog: the kinds and limits of the record's watermark
// fields, what the page keeps for the whole process, the page's bitmap file, and the two conversions
// behind it: the chosen image loaded into preview pixels, and a text watermark written as the file.
#pragma once

#include <memory>
#include <optional>
#include <string>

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

// What the page keeps for the whole process.
struct WatermarkProcessState {
  std::unique_ptr<DibCanvas> imagePixels;  // the image watermark's pixels, loaded from the page's file
  bool reloadImage = true;                 // load the image again at the next preview
  bool reportsAllowed = true;              // a bitmap failure is reported once per process
  int openPages = 0;                       // the image's pixels are kept while a page is open
};
WatermarkProcessState& WatermarkState();

// The size a tiled watermark needs at least; other positions take any size.
int SizeForPosition(int position, int size);

// The page's bitmap file: the user's temporary folder and a file name made from the printer of the page's
// own sheet, or the name the Main page copied when the sheet gave none.
std::u16string PageBitmapFile(const DocSheetContext* sheet);

// Converts the record's bitmap through the page's file into the kept image pixels (the reload flag
// cleared); the message of the failure otherwise, the pixels kept so far left as they are.
std::optional<MessageText> ReloadImagePixels(const PrivateSettings& record, const std::u16string& pageFile);

// The record's text watermark rendered without brightness and written as the page's 300 x 300 bitmap
// file; false when it could not be written.
bool WriteTextBitmap(const PrivateSettings& record, const std::u16string& pageFile);
