/*
 * Declares the "MessageBox" text section, indexed by the MessageText enumeration, and loads it in
 * subsets for each sheet or all at once. Message and the loaders turn an enumerator into a
 * position in kMessageKeys, so the table's order must follow the enumeration's order. All
 * functions share one TextSection, which is created on first use by MessageTexts.
 */
#include "text/message_texts.h"

#include <iterator>

namespace {

// Each entry holds a key name, an English text and kMessageTextCapacity. Its position must match
// its MessageText value, because lookups index by that value.
constexpr TextKey kMessageKeys[] = {
    {u"MB_INFORMATION", u"Information", kMessageTextCapacity},
    {u"MB_WARNING", u"Warning", kMessageTextCapacity},
    {u"MB_ERROR", u"Error", kMessageTextCapacity},
    {u"MB_1DCODE_ERROR1", u"BarCode data error!", kMessageTextCapacity},
    {u"MB_2DCODE_ERROR1", u"BarCode data error!", kMessageTextCapacity},
    {u"MB_WATERMARK_ERROR1", u"The specified file does not exist!", kMessageTextCapacity},
    {u"MB_WATERMARK_ERROR2", u"Please check if user has administrator privileges!", kMessageTextCapacity},
    {u"MB_WATERMARK_ERROR4", u"The bitmap you selected is too big!", kMessageTextCapacity},
    {u"MB_WATERMARK_ERROR5", u"Make sure the specified bitmap is 1/8/24/ bits!", kMessageTextCapacity},
    {u"MB_WATERMARK_ERROR6", u"No filename is specified!", kMessageTextCapacity},
    {u"MB_WATERMARK_INFORMATION1", u"All Text will be printed as graphics image!", kMessageTextCapacity},
    {u"MB_LAYOUT_INFORMATION1", u"All Text will be printed as graphics image!", kMessageTextCapacity},
    {u"MB_LAYOUT_VIEWER", u"Not fount LOGViewer!", kMessageTextCapacity},
    {u"MB_OPERATION_ERROR1", u"Command length error!", kMessageTextCapacity},
    {u"MB_UTILITY_ERROR1", u"Set custom paper size failed!", kMessageTextCapacity},
    {u"MB_UTILITY_ERROR2", u"Delete custom paper size failed!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR1", u"Fail to open the selected file!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR2", u"Failed to get data from the file!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR3",
     u"The image is too big to be selected.\nthe width must be less than 1024 Byte,and the height must be less than "
     u"768 Byte!",
     kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR4",
     u"The total counts of the logos is 9,\nplease delete some logos before selecting another logo!",
     kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR5", u"Please select logos first!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR6", u"Failed to get the size of logo!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR7", u"The total sizes of all the logos is greater 96K!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR8", u"Failed to get the size of the selected file!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR9", u"Failed to Alloc the required memory!", kMessageTextCapacity},
    {u"MB_DOWNLOAD_ERROR10", u"Failed to set the file point to the head of the file!", kMessageTextCapacity},
};
// Catches a table and enumeration of different lengths at compile time. It does not check order,
// so a swapped pair would still compile and show the wrong text.
static_assert(std::size(kMessageKeys) == static_cast<std::size_t>(MessageText::count));

using enum MessageText;

// The messages the document sheet loads; information, warning and error also appear in the device
// sheet's list.
constexpr MessageText kDocumentSheetMessages[] = {
    information,     warning,         error,           barcode2DError1, barcode1DError1,       watermarkError1,
    watermarkError2, watermarkError4, watermarkError5, watermarkError6, watermarkInformation1, layoutInformation1,
    operationError1, layoutViewer,
};

constexpr MessageText kDeviceSheetMessages[] = {
    information,    warning,        error,          utilityError1,  utilityError2,
    downloadError1, downloadError2, downloadError3, downloadError4, downloadError5,
    downloadError6, downloadError7, downloadError8, downloadError9, downloadError10,
};

// Loads each listed entry by its enumerator value, in list order, on the shared section.
void LoadMessages(std::span<const MessageText> messages) {
  for (MessageText message : messages) MessageTexts().Load(static_cast<std::size_t>(message));
}

}  // namespace

TextSection& MessageTexts() {
  // A function-local static, so the section is constructed once, on first use, and every caller
  // here shares it.
  static TextSection section(u"MessageBox", kMessageKeys);
  return section;
}

LPCWSTR Message(MessageText which) {
  // The enumerator's value is the position in kMessageKeys.
  return MessageTexts().Text(static_cast<std::size_t>(which));
}

void LoadDocumentSheetMessages() {
  LoadMessages(kDocumentSheetMessages);
}

void LoadDeviceSheetMessages() {
  LoadMessages(kDeviceSheetMessages);
}

void LoadAllMessages() {
  // Calls Load with no index, where LoadMessages loads entry by entry.
  MessageTexts().Load();
}
