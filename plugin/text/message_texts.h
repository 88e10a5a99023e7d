// The message-box texts of both sheets (section "MessageBox", 1024 units each): three captions and the
// texts of the pages' messages.
#pragma once

#include <cstddef>

#include "text/text_table.h"
#include "windef.h"

enum class MessageText : std::size_t {
  information,
  warning,
  error,
  barcode1DError1,
  barcode2DError1,
  watermarkError1,
  watermarkError2,
  watermarkError4,
  watermarkError5,
  watermarkError6,
  watermarkInformation1,
  layoutInformation1,
  layoutViewer,
  operationError1,
  utilityError1,
  utilityError2,
  downloadError1,
  downloadError2,
  downloadError3,
  downloadError4,
  downloadError5,
  downloadError6,
  downloadError7,
  downloadError8,
  downloadError9,
  downloadError10,
  count
};

inline constexpr DWORD kMessageTextCapacity = 1024;

TextSection& MessageTexts();
LPCWSTR Message(MessageText which);

// The messages the document sheet's pages show, loaded when that sheet starts.
void LoadDocumentSheetMessages();
// The messages the device sheet's pages show, loaded when that sheet starts.
void LoadDeviceSheetMessages();
// Every message text (the Main page's repaint).
void LoadAllMessages();
