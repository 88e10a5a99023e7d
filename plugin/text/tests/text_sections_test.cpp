// The process-wide text buffers: a section's buffers start with the built-in defaults, loading fills them
// from the current language file cut to each key's capacity, and each sheet loads its own message texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "base/base.h"
#include "core/plugin_state.h"
#include "core/tests/startup_fixture.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// Three keys: one whose file value is longer than its 8-unit capacity, one the file spells in
// lower case, and one the file does not have.
constexpr TextKey kSampleKeys[] = {
    {u"RC_SAMPLEFORM", u"Sample", 8},
    {u"RC_LABEL", u"Label text", 256},
    {u"RC_MISSING", u"Missing from the file", 256},
};

class TextSectionTest : public PluginMachineTest {
 protected:
  // Writes the text as the language file, stores its name with the first-run flag cleared, and
  // starts the plug-in.
  void UseLanguageFile(std::u16string_view text) {
    WriteIni(DriverFile(u"PT_Wvx3364.res"), text);
    SetLanguageValue(kIsFirstRunValue, u"FALSE");
    SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");
    Start();
  }
};

TEST_F(TextSectionTest, BuffersHoldTheDefaultsUntilLoadedThenTheFileCutToCapacity) {
  UseLanguageFile(u"[SAMPLE]\r\nRC_SAMPLEFORM=Amostragem\r\nrc_label=Rótulo\r\n");
  TextSection section(u"SAMPLE", kSampleKeys);
  EXPECT_EQ(std::u16string(section[0]), u"Sample");
  EXPECT_EQ(std::u16string(section[1]), u"Label text");

  section.Load();

  // "Amostragem" has 10 units, but capacity 8 keeps only 7 of them plus the terminator.
  EXPECT_EQ(std::u16string(section[0]), u"Amostra") << "cut to 8 units with the terminator";
  EXPECT_EQ(std::u16string(section[1]), u"Rótulo");
  EXPECT_EQ(std::u16string(section[2]), u"Missing from the file");
  EXPECT_EQ(section.Text(u"rc_label"), section[1]) << "found by key without case, the same buffer";
  EXPECT_EQ(section.Text(u"RC_OTHER"), nullptr);
}

// A sheet's loader and the message keys it must fill from the file; every other key has to keep
// its built-in default.
struct SheetMessagesCase {
  const char* name;
  void (*load)();
  std::vector<MessageText> loaded;
};

using enum MessageText;

// Both sheets load the three captions. The document sheet adds the barcode, watermark, layout and
// operation messages; the device sheet adds the utility and download messages.
const SheetMessagesCase kSheets[] = {
    {"DocumentSheet",
     LoadDocumentSheetMessages,
     {information, warning, error, barcode1DError1, barcode2DError1, watermarkError1, watermarkError2, watermarkError4,
      watermarkError5, watermarkError6, watermarkInformation1, layoutInformation1, layoutViewer, operationError1}},
    {"DeviceSheet",
     LoadDeviceSheetMessages,
     {information, warning, error, utilityError1, utilityError2, downloadError1, downloadError2, downloadError3,
      downloadError4, downloadError5, downloadError6, downloadError7, downloadError8, downloadError9, downloadError10}},
};

// A MessageBox section that gives every key the text "file:" + the key.
std::u16string EveryMessageFromTheFile() {
  std::u16string text = u"[MessageBox]\r\n";
  for (std::size_t i = 0; i < MessageTexts().size(); ++i) {
    const std::u16string key = MessageTexts().key(i).key;
    text += key + u"=file:" + key + u"\r\n";
  }
  return text;
}

TEST_F(TextSectionTest, EachSheetLoadsItsOwnMessages) {
  UseLanguageFile(EveryMessageFromTheFile());
  for (const SheetMessagesCase& c : kSheets) {
    SCOPED_TRACE(c.name);
    // The message buffers are process-wide and keep the previous case's texts, so an empty section
    // plus LoadAllMessages first resets every buffer to its default.
    WriteIni(UserFile(u"PT_Wvx3364.res"), u"[MessageBox]\r\n");  // back to the defaults ...
    LoadAllMessages();
    WriteIni(UserFile(u"PT_Wvx3364.res"), EveryMessageFromTheFile());  // ... then the file for the sheet's own

    c.load();

    for (std::size_t i = 0; i < MessageTexts().size(); ++i) {
      const TextKey& key = MessageTexts().key(i);
      // A buffer counts as loaded when its index appears in the sheet's list; this relies on the
      // enum order matching the key order of MessageTexts.
      const bool loaded = std::find(c.loaded.begin(), c.loaded.end(), static_cast<MessageText>(i)) != c.loaded.end();
      EXPECT_EQ(std::u16string(MessageTexts()[i]),
                loaded ? u"file:" + std::u16string(key.key) : std::u16string(key.builtInDefault))
          << vwin::to_utf8(key.key);
    }
  }
}

// The built-in defaults contain real newline characters, whereas a backslash-n read from the file
// stays two characters.
TEST_F(TextSectionTest, BuiltInMessageDefaultsHaveRealLineBreaks) {
  UseLanguageFile(u"[MessageBox]\r\n");
  LoadAllMessages();
  EXPECT_EQ(std::u16string(Message(downloadError4)),
            u"The total counts of the logos is 9,\nplease delete some logos before selecting another logo!");
  EXPECT_EQ(std::u16string(Message(layoutViewer)), u"Not fount LOGViewer!");
}

TEST_F(TextSectionTest, ShowMessageShowsTheLoadedTextAndCaption) {
  UseLanguageFile(u"[MessageBox]\r\nMB_WARNING=Aviso\r\nMB_OPERATION_ERROR1=Erro de comprimento!\r\n");
  LoadDocumentSheetMessages();
  // Clears any recorded boxes and queues IDOK as the answer, so the box returns without anyone
  // clicking it.
  vwin::user::clear_message_boxes();
  vwin::user::queue_message_box_answer(IDOK);

  EXPECT_EQ(ShowMessage(nullptr, Message(operationError1), Message(warning), MB_OK | MB_ICONWARNING), IDOK);

  const auto boxes = vwin::user::shown_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The caption and the text both come from the file; the style reaches MessageBoxW unchanged.
  EXPECT_EQ(boxes[0].caption, u"Aviso");
  EXPECT_EQ(boxes[0].text, u"Erro de comprimento!");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

}  // namespace
