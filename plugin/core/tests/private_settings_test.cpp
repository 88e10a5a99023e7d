// The private settings record through IPrintOemUI::DevMode: size, defaults, conversion and merge. Expected
// records are built byte by byte at the documented offsets, never through the record's structure.
#include "core/private_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/oem_ui_plugin.h"
#include "errhandlingapi.h"
#include "temp_machine.h"

namespace {

// Written with SetLastError before a call, so a later check for kSentinel proves the call did not
// set the last error.
constexpr DWORD kSentinel = 0xDEADBEEF;
// Every record these tests build and compare is exactly this many bytes.
constexpr std::size_t kRecordSize = 1980;
constexpr DWORD kSignature = 0x4F525641;  // 'O' 'R' 'V' 'A', first character most significant

// A record's bytes, written at documented offsets.
class Bytes {
 public:
  // Fills all kRecordSize bytes with one value, so bytes a call never writes keep a known pattern.
  explicit Bytes(BYTE fill = 0) { bytes_.fill(fill); }

  void u8(std::size_t offset, BYTE value) { bytes_.at(offset) = value; }
  // Writes low byte first. For example, u32(0, 1980) writes 0xBC, 0x07, 0x00, 0x00 at offsets 0 to
  // 3.
  void u32(std::size_t offset, DWORD value) {
    for (std::size_t i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<BYTE>(value >> (8 * i));
  }
  // Writes each UTF-16 unit low byte first and adds no terminator, so the bytes after the text
  // must already be zero.
  void text(std::size_t offset, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      bytes_.at(offset + 2 * i) = static_cast<BYTE>(units[i] & 0xFF);
      bytes_.at(offset + 2 * i + 1) = static_cast<BYTE>(units[i] >> 8);
    }
  }
  // The 12-byte header: size at 0, signature at 4, version at 8.
  void header(DWORD size, DWORD signature, DWORD version) {
    u32(0, size);
    u32(4, signature);
    u32(8, version);
  }
  BYTE* data() { return bytes_.data(); }
  const BYTE* data() const { return bytes_.data(); }

 private:
  std::array<BYTE, kRecordSize> bytes_{};
};

// Every default of the documented tables, with the given driver-log folder.
Bytes DefaultRecord(std::u16string_view logFolder) {
  // Starts from an all-zero record, so every byte not set below is expected to be zero in the
  // defaults.
  Bytes b;
  b.header(1980, kSignature, 1);
  b.u8(147, 12);  // startDocDrawer
  b.u8(309, 1);   // endDocFeedToCut
  b.u8(440, 1);   // endDocCutMode
  const BYTE types1D[8] = {0, 1, 3, 4, 5, 6, 7, 8};
  for (std::size_t i = 0; i < 8; ++i) {
    // Eight 36-byte entries starting at offset 596; for example, the third entry starts at 596 +
    // 72 = 668.
    const std::size_t entry = 596 + 36 * i;
    b.u8(entry + 0, types1D[i]);
    b.u8(entry + 1, 3);
    b.u32(entry + 4, 163);
    b.u32(entry + 12, 24);
    b.u32(entry + 16, 163);
    b.u8(entry + 20, 2);
    b.u32(entry + 24, 100);
    b.u32(entry + 28, 2);
    b.u8(entry + 32, 1);
    b.u8(entry + 33, 1);
    b.u8(entry + 34, 1);
  }
  for (std::size_t i = 0; i < 2; ++i) {
    // Two 24-byte entries starting at offset 884.
    const std::size_t entry = 884 + 24 * i;
    for (std::size_t offset = 1; offset <= 4; ++offset) b.u8(entry + offset, 3);  // PDF417 width, height, columns, rows
    b.u8(entry + 5, 5);
    b.u8(entry + 6, 2);
    b.u32(entry + 8, 100);
    b.u32(entry + 12, 2);
    b.u8(entry + 16, 2);
    b.u8(entry + 17, 4);
    b.u8(entry + 18, 1);
    b.u8(entry + 19, 1);
    b.u8(entry + 20, 3);
    b.u8(entry + 22, 1);
    b.u8(entry + 23, 1);
  }
  b.u8(1384, 50);   // watermarkFontSize
  b.u32(1388, 45);  // watermarkAngle
  b.u8(1392, 4);    // watermarkPosition
  b.u8(1393, 100);  // watermarkSize
  b.u8(1394, 50);   // watermarkBrightness
  b.u8(1395, 100);  // zoomScale
  // The zero bytes after the text end the folder string.
  b.text(1464, logFolder);
  return b;
}

// The log folder expected in the defaults on the test machine, whose system directory lies on C:.
constexpr std::u16string_view kMachineLogFolder = u"C:\\ORVADriverlog\\ThermalWvx3364";

// The first offset where two records differ, or -1.
long FirstDifference(const BYTE* actual, const BYTE* expected) {
  // Returns the lowest differing offset, so a failure points at the first wrong byte instead of
  // just reporting a mismatch.
  for (std::size_t i = 0; i < kRecordSize; ++i)
    if (actual[i] != expected[i]) return static_cast<long>(i);
  return -1;
}

// An input record whose every byte differs from the defaults' pattern, with the given header.
Bytes PatternRecord(DWORD size, DWORD signature) {
  Bytes b;
  // Byte i is 0xA0 XOR (7 * i), cut to a byte. For example, offset 12 gives 0xA0 ^ 0x54 = 0xF4.
  // The header's version 7 lets tests see it rewritten to 1.
  for (std::size_t i = 12; i < kRecordSize; ++i) b.u8(i, static_cast<BYTE>(0xA0 ^ (i * 7)));
  b.header(size, signature, 7);
  return b;
}

// The expected result of a conversion that copied the first `count` bytes of `in`.
Bytes CopiedThenDefaults(const Bytes& in, std::size_t count) {
  // Bytes past count come from the defaults, which include the signature when count is under 8.
  // Size and version are always set to 1980 and 1 afterwards.
  Bytes expected = DefaultRecord(kMachineLogFolder);
  std::memcpy(expected.data(), in.data(), count);
  expected.u32(0, 1980);
  expected.u32(8, 1);
  return expected;
}

class PrivateSettingsTest : public vwin::testing::MachineTest {
 protected:
  PrivateSettingsTest() : plugin_(new OemUiPlugin) {}
  ~PrivateSettingsTest() override { plugin_->Release(); }

  // Passes the buffer size in and copies back whatever the call left in cbBufSize. Without a size
  // pointer the call sees 0.
  HRESULT DevMode(DWORD mode, void* in, void* out, DWORD* bufferSize = nullptr) {
    OEMDMPARAM param{};
    param.cbSize = sizeof param;
    param.pOEMDMIn = in;
    param.pOEMDMOut = out;
    param.cbBufSize = bufferSize ? *bufferSize : 0;
    const HRESULT result = plugin_->DevMode(mode, &param);
    if (bufferSize) *bufferSize = param.cbBufSize;
    return result;
  }

  OemUiPlugin* plugin_;
};

TEST_F(PrivateSettingsTest, SizeIsTheRecordSizeWhateverTheBuffersHold) {
  Bytes in(0x5A), out(0xC3);
  // The output keeps its 0xC3 fill throughout, so OEMDM_SIZE writes nothing into it whatever size
  // was passed.
  for (DWORD before : {0u, 12u, 5000u}) {
    DWORD size = before;
    EXPECT_EQ(DevMode(OEMDM_SIZE, in.data(), out.data(), &size), S_OK);
    EXPECT_EQ(size, 1980u);
  }
  EXPECT_EQ(FirstDifference(out.data(), Bytes(0xC3).data()), -1);
}

TEST_F(PrivateSettingsTest, DefaultsFillEveryByteOfTheRecord) {
  Bytes out(0xCC);
  EXPECT_EQ(DevMode(OEMDM_DEFAULT, nullptr, out.data()), S_OK);
  EXPECT_EQ(FirstDifference(out.data(), DefaultRecord(kMachineLogFolder).data()), -1);
}

TEST_F(PrivateSettingsTest, NamedDefaultsThroughTheRecord) {
  PrivateSettings record;
  // Filled with 0xCC first, so any field FillDefaults skipped would show up in these checks.
  std::memset(&record, 0xCC, sizeof record);
  FillDefaults(record);
  EXPECT_EQ(record.startDocDrawer, 12);
  EXPECT_EQ(record.endDocFeedToCut, 1);
  EXPECT_EQ(record.endDocCutMode, 1);
  EXPECT_EQ(record.barcode1D[2].type, 3);
  EXPECT_EQ(record.barcode2D[1].type, 0);
  EXPECT_EQ(record.zoomScale, 100);
  EXPECT_EQ(record.watermarkPosition, 4);
}

// A directory with a drive root, as in E:\, yields that root followed by the log path; "C:" and an
// empty directory yield an empty folder. The memcmp covers all 256 units, so every unit after the
// text must be zeroed over the '#' fill.
TEST_F(PrivateSettingsTest, LogFolderIsTheSystemDriveRootFollowedByTheLogPath) {
  struct Case {
    std::u16string_view systemDirectory;
    std::u16string_view logFolder;
  } const cases[] = {
      {u"D:\\WINDOWS\\system32", u"D:\\ORVADriverlog\\ThermalWvx3364"},
      {u"C:\\Windows\\system32", u"C:\\ORVADriverlog\\ThermalWvx3364"},
      {u"E:\\", u"E:\\ORVADriverlog\\ThermalWvx3364"},
      {u"C:", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.systemDirectory.begin(), c.systemDirectory.end()));
    WCHAR folder[256];
    std::fill(std::begin(folder), std::end(folder), u'#');
    FillDefaultLogFolder(c.systemDirectory, folder);
    WCHAR expected[256] = {};
    std::copy(c.logFolder.begin(), c.logFolder.end(), expected);
    EXPECT_EQ(std::memcmp(folder, expected, sizeof folder), 0);
  }
}

// The copy length is the smallest of the input's size field, the output's size field on entry, and
// 1980. For example, 5000 against 1980 copies 1980 bytes, and 1980 against 100 copies 100. The
// size and version fields are then reset and the rest comes from the defaults.
TEST_F(PrivateSettingsTest, ConversionCopiesTheSmallerOfBothSizesOfASameSignatureRecord) {
  struct Case {
    const char* name;
    DWORD inSize;
    DWORD outSizeOnEntry;
    std::size_t copied;
  } const cases[] = {
      {"a shorter older record keeps its leading fields", 600, 1980, 600},
      {"a larger input is copied up to the record size", 5000, 1980, 1980},
      {"a smaller output size limits the copy", 1980, 100, 100},
      {"an equal size copies everything", 1980, 1980, 1980},
      {"a size within the header copies only that", 4, 1980, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes in = PatternRecord(c.inSize, kSignature);
    Bytes out(0xEE);
    out.header(c.outSizeOnEntry, kSignature, 1);
    EXPECT_EQ(DevMode(OEMDM_CONVERT, const_cast<BYTE*>(in.data()), out.data()), S_OK);
    EXPECT_EQ(FirstDifference(out.data(), CopiedThenDefaults(in, c.copied).data()), -1);
  }
}

// A different signature copies nothing: the whole output, header included, equals the defaults.
TEST_F(PrivateSettingsTest, ConversionOfAnotherSignatureYieldsPureDefaults) {
  const Bytes in = PatternRecord(1980, 0x12345678);
  Bytes out(0xEE);
  out.header(1980, kSignature, 1);
  EXPECT_EQ(DevMode(OEMDM_CONVERT, const_cast<BYTE*>(in.data()), out.data()), S_OK);
  EXPECT_EQ(FirstDifference(out.data(), DefaultRecord(kMachineLogFolder).data()), -1);
}

// Both size fields hold 0xFFFFFFFF. The copy must stop at 1980 bytes and leave the 64 guard bytes
// after the record at 0x77.
TEST_F(PrivateSettingsTest, ConversionNeverWritesPastTheRecordWhateverTheSizes) {
  std::vector<BYTE> input(4096, 0x11), output(kRecordSize + 64, 0x77);
  Bytes header;
  header.header(0xFFFFFFFF, kSignature, 1);
  std::memcpy(input.data(), header.data(), 12);
  std::memcpy(output.data(), header.data(), 12);
  EXPECT_EQ(DevMode(OEMDM_CONVERT, input.data(), output.data()), S_OK);
  EXPECT_EQ(std::vector<BYTE>(output.begin() + kRecordSize, output.end()), std::vector<BYTE>(64, 0x77));
  Bytes expected = DefaultRecord(kMachineLogFolder);
  std::memcpy(expected.data(), input.data(), kRecordSize);
  expected.u32(0, 1980);
  expected.u32(8, 1);
  EXPECT_EQ(FirstDifference(output.data(), expected.data()), -1);
}

// Input and output are the same buffer. The result must equal copying the whole record onto itself
// and then resetting size and version.
TEST_F(PrivateSettingsTest, ConversionOfARecordIntoItselfKeepsItsBytes) {
  Bytes record = PatternRecord(1980, kSignature);
  const Bytes before = record;
  EXPECT_EQ(DevMode(OEMDM_CONVERT, record.data(), record.data()), S_OK);
  EXPECT_EQ(FirstDifference(record.data(), CopiedThenDefaults(before, kRecordSize).data()), -1);
}

// The signed value at offset 12 is kept when it is at most 100, negatives included, and becomes 0
// when it is larger. For example, 101 and 0x7FFFFFFF become 0, while -5 stays -5.
TEST_F(PrivateSettingsTest, MergeKeepsReservedValueOnlyUpToOneHundred) {
  struct Case {
    LONG reservedValue;
    LONG merged;
  } const cases[] = {{101, 0}, {100, 100}, {-5, -5}, {0, 0}, {0x7FFFFFFF, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reservedValue);
    Bytes in = PatternRecord(1980, kSignature);
    in.u32(12, static_cast<DWORD>(c.reservedValue));
    Bytes out(0xEE);
    out.header(1980, kSignature, 1);
    EXPECT_EQ(DevMode(OEMDM_MERGE, in.data(), out.data()), S_OK);
    Bytes expected = CopiedThenDefaults(in, kRecordSize);
    expected.u32(12, static_cast<DWORD>(c.merged));
    EXPECT_EQ(FirstDifference(out.data(), expected.data()), -1);
  }
}

// The input's size of 600 and the output's version of 9 are both replaced by 1980 and 1. Only 600
// bytes come from the input, and 50 passes the merge check.
TEST_F(PrivateSettingsTest, MergeSetsTheWholeHeader) {
  Bytes in = PatternRecord(600, kSignature);
  in.u32(12, 50);
  Bytes out(0xEE);
  out.header(1980, kSignature, 9);
  EXPECT_EQ(DevMode(OEMDM_MERGE, in.data(), out.data()), S_OK);
  EXPECT_EQ(FirstDifference(out.data(), CopiedThenDefaults(in, 600).data()), -1);
}

// DEFAULT and CONVERT succeed without writing when a record is null. Modes 0 and 5 fail with
// ERROR_INVALID_PARAMETER. The shared record must keep its 0x3C fill in every case.
TEST_F(PrivateSettingsTest, NullRecordsAreLeftAloneAndInvalidCallsFail) {
  Bytes record(0x3C);
  struct Case {
    const char* name;
    DWORD mode;
    void* in;
    void* out;
    HRESULT result;
    DWORD lastError;
  } const cases[] = {
      {"defaults without an output", OEMDM_DEFAULT, record.data(), nullptr, S_OK, kSentinel},
      {"conversion without an input", OEMDM_CONVERT, nullptr, record.data(), S_OK, kSentinel},
      {"conversion without an output", OEMDM_CONVERT, record.data(), nullptr, S_OK, kSentinel},
      {"mode 0", 0, record.data(), record.data(), E_FAIL, ERROR_INVALID_PARAMETER},
      {"mode 5", 5, record.data(), record.data(), E_FAIL, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(DevMode(c.mode, c.in, c.out), c.result);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(FirstDifference(record.data(), Bytes(0x3C).data()), -1);
  }
  SetLastError(kSentinel);
  // A null parameter block fails even for OEMDM_SIZE.
  EXPECT_EQ(plugin_->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PrivateSettingsTest, AMergeWithoutAnInputOnlySetsTheHeaderAndChecksTheReservedValue) {
  Bytes record(0x3C);
  // Apart from the header and the value at offset 12, no byte changes, so no default is written.
  Bytes expected(0x3C);
  expected.header(1980, kSignature, 1);
  expected.u32(12, 0);  // 0x3C3C3C3C is above 100
  SetLastError(kSentinel);
  EXPECT_EQ(DevMode(OEMDM_MERGE, nullptr, record.data()), S_OK);
  EXPECT_EQ(GetLastError(), kSentinel);
  EXPECT_EQ(FirstDifference(record.data(), expected.data()), -1);
}

}  // namespace
