// Test data in the machine's ANSI code page: the bytes the printer receives, and data that does not fit.
#include "printing/test_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printing/barcode_data_rules.h"
#include "printing_fixture.h"

namespace {

std::optional<std::string> Converted(std::u16string_view text) {
  const auto data = testDataBytes(text);
  if (!data) return std::nullopt;
  EXPECT_EQ(data->bytes[data->length], 0) << "the bytes end with NUL";
  return std::string(reinterpret_cast<const char*>(data->bytes.data()), data->length);
}

struct TextCase {
  std::u16string text;
  std::optional<std::string> bytes;
};

void RunCases(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("text of " + std::to_string(c.text.size()) + " characters");
    EXPECT_EQ(Converted(c.text), c.bytes);
  }
}

using TestDataOnWesternMachine = vwin::testing::MachineTest;

TEST_F(TestDataOnWesternMachine, TextBecomesCodePage1252Bytes) {
  RunCases({
      {u"123456789012", "123456789012"},
      {u"Gr\u00FC\u00DFe \u20AC", Bytes({'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80})},
      {u"", ""},
      // The Data: box is read as 399 characters at most.
      {std::u16string(399, u'A'), std::string(399, 'A')},
      {std::u16string(400, u'A'), std::nullopt},
      // A character the code page lacks would reach the printer as '?'.
      {u"\u6761\u7801", std::nullopt},
      {u"A\u0E01", std::nullopt},
      // The data ends at a NUL.
      {std::u16string(u"12\0"
                      u"34",
                      5),
       "12"},
  });
}

class TestDataOnChineseMachine : public vwin::testing::MachineTest {
 protected:
  TestDataOnChineseMachine() : MachineTest({.language = 0x0804}) {}
};

TEST_F(TestDataOnChineseMachine, TextBecomesGbkBytes) {
  std::u16string fullBuffer(250, u'\u6761');
  std::string fullBufferBytes;
  for (int i = 0; i < 249; ++i) fullBufferBytes += Bytes({0xCC, 0xF5});
  RunCases({
      {u"\u6761\u7801123", Bytes({0xCC, 0xF5, 0xC2, 0xEB, '1', '2', '3'})},
      {u"01234567890123", "01234567890123"},
      // 499 bytes and their NUL fill the 500-byte buffer; 500 bytes do not fit.
      {fullBuffer.substr(0, 249) + u"1", fullBufferBytes + "1"},
      {fullBuffer, std::nullopt},
      {u"\u0E01", std::nullopt},
  });
}

TEST_F(TestDataOnChineseMachine, GbkDataFitsTheRulesByItsBytes) {
  // 128 characters are 256 bytes: too long for QR Code although fewer than 255 characters.
  auto qr = testDataBytes(std::u16string(127, u'\u7801') + u"1");
  ASSERT_TRUE(qr);
  EXPECT_EQ(qr->length, 255u);
  EXPECT_TRUE(validateBarcodeData(kQrCodeCode, qr->bytes.data(), &qr->length));
  auto tooLong = testDataBytes(std::u16string(128, u'\u7801'));
  ASSERT_TRUE(tooLong);
  EXPECT_FALSE(validateBarcodeData(kQrCodeCode, tooLong->bytes.data(), &tooLong->length));
  // Six characters are twelve bytes, but not digits: UPC-A refuses them.
  auto upc = testDataBytes(u"\u6761\u6761\u6761\u6761\u6761\u6761");
  ASSERT_TRUE(upc);
  EXPECT_EQ(upc->length, 12u);
  EXPECT_FALSE(validateBarcodeData(0, upc->bytes.data(), &upc->length));
}

}  // namespace
