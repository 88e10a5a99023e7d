// The barcode data rules: each symbology's lengths, bytes and extra rule, and Code 128 code set C packing.
#include "printing/barcode_data_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printing_fixture.h"

namespace {

struct RuleCase {
  int code;
  std::string datum;
  std::optional<std::string> sent;  // the bytes after validation; nothing when the datum is refused
};

std::optional<std::string> Validate(int code, const std::string& datum) {
  std::string buffer = datum;
  buffer.resize(500, '\xEE');
  auto length = static_cast<DWORD>(datum.size());
  if (!validateBarcodeData(code, reinterpret_cast<BYTE*>(buffer.data()), &length)) {
    EXPECT_EQ(buffer.substr(0, datum.size()), datum) << "a refused datum stays as it was";
    return std::nullopt;
  }
  return buffer.substr(0, length);
}

void RunCases(const std::vector<RuleCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " datum \"" + c.datum + "\"");
    EXPECT_EQ(Validate(c.code, c.datum), c.sent);
  }
}

// A datum that is accepted as it is.
RuleCase Valid(int code, const std::string& datum) {
  return {code, datum, datum};
}
RuleCase Invalid(int code, const std::string& datum) {
  return {code, datum, std::nullopt};
}

TEST(BarcodeDataRules, GeneralSymbologies) {
  RunCases({
      Valid(0, "12345678901"),
      Valid(0, "123456789012"),
      Invalid(0, "1234567890"),
      Invalid(0, "1234567890123"),
      Invalid(0, "12345678901A"),
      // UPC-E starts with the number system 0.
      Valid(1, "023456789012"),
      Valid(1, "02345678901"),
      Invalid(1, "123456789012"),
      Invalid(1, "02345678901X"),
      // EAN13 and EAN8 under their printer system numbers 2 and 3.
      Valid(2, "123456789012"),
      Valid(2, "1234567890123"),
      Invalid(2, "12345678901"),
      Invalid(2, "12345678901234"),
      Valid(3, "1234567"),
      Valid(3, "12345678"),
      Invalid(3, "123456"),
      Invalid(3, "123456789"),
      Valid(4, "123ABC*"),
      Valid(4, " $%*+-./09AZ"),
      Valid(4, std::string(255, 'A')),
      Invalid(4, std::string(256, 'A')),
      Invalid(4, "abc"),
      Invalid(4, "#"),
      Invalid(4, ","),
      Valid(5, "123456789"),
      Valid(5, "1"),
      Invalid(5, "12A"),
      // Codabar: start 'A'..'D', stop '*', 'A'..'E', 'N' or 'T'.
      Valid(6, "A123456789A"),
      Valid(6, "D$+-./:0T"),
      Valid(6, "B12N"),
      Valid(6, "C1*"),
      Invalid(6, "1234"),
      Invalid(6, "A1234X"),
      Invalid(6, "E12A"),
      Invalid(6, "A12#A"),
      Valid(72, "123ABC"),
      Valid(72, "a\x01\x7F"),
      Invalid(72, "\x80"),
      Invalid(72, std::string(256, 'A')),
  });
}

TEST(BarcodeDataRules, Gs1DataBarSymbologies) {
  for (int code : {9, 10, 11, 12, 14, 15, 16}) {
    RunCases({
        Valid(code, std::string(40, '7')),
        Invalid(code, std::string(41, '7')),
        Valid(code, " !\"%/?AZ_az|"),
        Invalid(code, "#"),
        Invalid(code, "$"),
        Invalid(code, "@"),
        Invalid(code, "["),
        Invalid(code, "`"),
        Invalid(code, "}"),
        Invalid(code, "\x7F"),
        Invalid(code, "\xB0"),
    });
  }
}

TEST(BarcodeDataRules, TwoDimensionalSymbologiesCheckOnlyTheLength) {
  std::string everyByte;
  for (int value = 255; value >= 1; --value) everyByte.push_back(static_cast<char>(value));
  RunCases({
      Valid(13, everyByte),
      Invalid(13, everyByte + "x"),
      Valid(13, "\xFF"),
      Valid(17, everyByte),
      Invalid(17, everyByte + "x"),
      Valid(18, std::string(84, '\xC8')),
      Invalid(18, std::string(85, '\xC8')),
      // Codes from 72 up are mapped down by 65: 82 is QR Code's rule.
      Valid(82, everyByte),
  });
}

TEST(BarcodeDataRules, DataWithoutARuleOrWithoutBytesIsRefused) {
  RunCases({Invalid(0, ""), Invalid(17, ""), Invalid(19, "1"), Invalid(71, "1"), Invalid(84, "1"), Invalid(-1, "1"),
            Invalid(1000, "1")});
  BYTE data[] = {'1'};
  DWORD length = 1;
  EXPECT_FALSE(validateBarcodeData(17, nullptr, &length));
  EXPECT_FALSE(validateBarcodeData(17, data, nullptr));
}

TEST(BarcodeDataRules, Code128NeedsACodeSetAndPacksCodeSetCDigits) {
  RunCases({
      Valid(73, "{A1234"),
      Valid(73, "{Babc"),
      Valid(73, "{A"),
      Invalid(73, "B123"),
      Invalid(73, "{D12"),
      Invalid(73, "{"),
      Invalid(73, "{A\x80"),
      // An even run packs pair by pair into bytes 0..99.
      {73, "{C1234", Bytes({0x7B, 0x43, 0x0C, 0x22})},
      {73, "{C0099", Bytes({0x7B, 0x43, 0x00, 0x63})},
      {73, "{C", "{C"},
      // An odd run is refused, at the end or where the code set changes.
      Invalid(73, "{C123"),
      Invalid(73, "{C1{A2"),
      // A letter inside a run is refused; after a code set change it is data.
      Invalid(73, "{C12A4"),
      {73, "{C12{A3", Bytes({0x7B, 0x43, 0x0C, 0x7B, 0x41, 0x33})},
      {73, "{B12{C3456{Ax", Bytes({0x7B, 0x42, 0x31, 0x32, 0x7B, 0x43, 0x22, 0x38, 0x7B, 0x41, 0x78})},
      // A "{" right after "{" is data, the byte after it the code set letter.
      {73, "{C12{{C34", Bytes({0x7B, 0x43, 0x0C, 0x7B, 0x7B, 0x43, 0x22})},
  });
}

}  // namespace
