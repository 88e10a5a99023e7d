// The settings record: its layout byte by byte, the plug-in's part defaulted, converted and merged when a
// stored record is read, and where stored records live (with the printer, per user).
#include <gtest/gtest.h>

#include <cstring>

#include "fake_plugin.h"
#include "host/driver/printer_driver.h"
#include "host/record/record_reader.h"
#include "host/record/record_store.h"
#include "host_test_support.h"
#include "winreg.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

// A record built by hand, field by field at the offsets the platform documents.
class Bytes {
 public:
  // The buffer starts as `size` zero bytes. Each writer copies its value's bytes, as the machine
  // stores them, at the given offset and returns the builder, so calls can be chained.
  explicit Bytes(std::size_t size) : bytes_(size, 0) {}
  Bytes& word(std::size_t offset, WORD value) { return put(offset, &value, sizeof value); }
  Bytes& dword(std::size_t offset, DWORD value) { return put(offset, &value, sizeof value); }
  // No terminator is written; the zero fill supplies one when room is left after the text.
  Bytes& text(std::size_t offset, std::u16string_view value) {
    return put(offset, value.data(), value.size() * sizeof(char16_t));
  }
  Bytes& resize(std::size_t size) {
    bytes_.resize(size, 0);
    return *this;
  }
  Bytes& fill(std::size_t offset, std::size_t count, BYTE value) {
    std::memset(bytes_.data() + offset, value, count);
    return *this;
  }
  const std::vector<BYTE>& get() const { return bytes_; }

 private:
  Bytes& put(std::size_t offset, const void* value, std::size_t size) {
    std::memcpy(bytes_.data() + offset, value, size);
    return *this;
  }
  std::vector<BYTE> bytes_;
};

// The public part is 220 bytes (its size field is at offset 68). The host part follows it, and at
// 48 bytes it puts the plug-in part at 268.
constexpr std::size_t kHost = 220, kPlugin = 268;

// The default record of the test printer with the fake plug-in: Test Printer, portrait, A4, the host's
// selections 1, 1, 0 and the fake's defaults.
Bytes default_bytes() {
  Bytes bytes(kPlugin + sizeof(FakePart));
  // The name is at 0. The spec and driver versions, the public size, and the extra size sit at 64
  // to 70; the extra size counts the host's 48 bytes plus the plug-in part.
  bytes.text(0, u"Test Printer").word(64, 0x0401).word(66, 0x0600).word(68, 220).word(70, 48 + sizeof(FakePart));
  bytes.dword(72, DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES | DM_FORMNAME);
  // These are the orientation, the paper size, the length and width in tenths of a millimetre, the
  // scale, the copies, and the form name at 102.
  bytes.word(76, 1).word(78, 9).word(80, 2970).word(82, 2100).word(84, 100).word(86, 1).text(102, u"A4");
  // The host part opens with its size, 48, and its signature. A zero signature is what makes a
  // stored host part not ours in the merge cases.
  bytes.dword(kHost, 48).dword(kHost + 4, 0x56574850).dword(kHost + 8, 1).word(kHost + 12, 3);
  // Unused selection bytes are 0xFF; the first three hold 1, 1 and 0.
  bytes.fill(kHost + 16, 32, 0xFF).fill(kHost + 16, 2, 1).fill(kHost + 18, 1, 0);
  // The plug-in part opens with its size, signature and version, followed by the fake's counter.
  bytes.dword(kPlugin, sizeof(FakePart)).dword(kPlugin + 4, kFakeSignature).dword(kPlugin + 8, kFakeVersion);
  bytes.dword(kPlugin + 12, kFakeDefaultCounter);
  return bytes;
}

class RecordTest : public HostTest {
 protected:
  PluginRecordContext context() { return PluginRecordContext{&fake_, kFakeSignature, nullptr, nullptr, nullptr}; }

  SettingsRecord defaults() {
    const PublicSettings settings{u"Test Printer", DMORIENT_PORTRAIT, u"A4", DMPAPER_A4, 2100, 2970};
    const std::vector<BYTE> selections = {1, 1, 0};
    auto record = default_record(context(), sizeof(FakePart), settings, selections);
    EXPECT_TRUE(record);
    // The calls are cleared so that each test sees only the plug-in calls made by its own reading.
    fake_.calls.clear();
    return record ? *record : SettingsRecord(sizeof(FakePart));
  }

  FakePlugin fake_;
};

TEST_F(RecordTest, TheDefaultRecordIsLaidOutByteForByte) {
  EXPECT_EQ(plugin_part_size(context()), sizeof(FakePart));
  const SettingsRecord record = defaults();
  const std::vector<BYTE> got(record.bytes().begin(), record.bytes().end());
  EXPECT_EQ(got, default_bytes().get());
}

TEST_F(RecordTest, AStoredRecordIsConvertedWhenItsPartDiffersAndAlwaysMerged) {
  struct Case {
    const char* name;
    Bytes stored;
    std::vector<std::string> calls;
    DWORD counter;
    WORD orientation;
    BYTE first_selection;
  };
  // The default record as stored with another orientation and first selection, and a plug-in part of
  // the given header (and counter, when the part has room for it).
  const auto with_part = [](WORD extra, DWORD size, DWORD signature, DWORD version, DWORD counter) {
    Bytes bytes = default_bytes();
    // extra sets dmDriverExtra and the record's size. 64 is the host's 48 plus a 16-byte plug-in
    // part, and 60 leaves 12. The stored orientation and first selection are set to 2 to tell them
    // apart from the base's 1.
    bytes.resize(kHost + extra).word(70, extra).word(76, 2).fill(kHost + 16, 1, 2);
    bytes.dword(kPlugin, size).dword(kPlugin + 4, signature).dword(kPlugin + 8, version);
    // The counter is written only when the extra has room for a whole FakePart, so the shorter
    // part holds none.
    if (extra >= 48 + sizeof(FakePart)) bytes.dword(kPlugin + 12, counter);
    return bytes;
  };
  // DevMode 3 in the calls is the conversion that the older versions get. DevMode 4, the merge,
  // follows each time a part with the fake's signature is taken, even one that claims 4000 bytes.
  // Sizes that do not add up reject the whole record. A foreign host part keeps only the public
  // part, and a missing orientation field keeps the base's orientation.
  const Case cases[] = {
      {"same size and version", with_part(64, 16, kFakeSignature, 2, 9), {"DevMode 4"}, 9, 2, 2},
      {"older, shorter part", with_part(60, 12, kFakeSignature, 1, 0), {"DevMode 3", "DevMode 4"}, 7, 2, 2},
      {"same size, older version", with_part(64, 16, kFakeSignature, 1, 9), {"DevMode 3", "DevMode 4"}, 9, 2, 2},
      {"another plug-in's part", with_part(64, 16, 0x4F544852, 2, 9), {}, 7, 2, 2},
      {"a part claiming more than it holds", with_part(64, 4000, kFakeSignature, 2, 9), {"DevMode 4"}, 9, 2, 2},
      {"sizes that do not add up", with_part(64, 16, kFakeSignature, 2, 9).word(70, 80), {}, 7, 1, 1},
      {"a host part that is not ours", with_part(64, 16, kFakeSignature, 2, 9).dword(kHost + 4, 0), {}, 7, 2, 1},
      {"orientation not among the fields",
       with_part(64, 16, kFakeSignature, 2, 9).dword(72, DM_FORMNAME),
       {"DevMode 4"},
       9,
       1,
       2},
  };
  const SettingsRecord base = defaults();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    fake_.calls.clear();
    const SettingsRecord read = read_stored_record(context(), base, test.stored.get());
    EXPECT_EQ(fake_.calls, test.calls);
    FakePart part{};
    std::memcpy(&part, read.plugin_part(), sizeof part);
    EXPECT_EQ(part.counter, test.counter);
    // Whatever was read, the part ends with the fake's current size and version.
    EXPECT_EQ(part.header.dwSize, sizeof(FakePart));
    EXPECT_EQ(part.header.dwVersion, kFakeVersion);
    EXPECT_EQ(read.public_part().dmOrientation, test.orientation);
    EXPECT_EQ(read.host_part().selections[0], test.first_selection);
  }
}

TEST_F(RecordTest, NoStoredRecordLeavesTheBaseAsItIs) {
  const SettingsRecord base = defaults();
  const SettingsRecord read = read_stored_record(context(), base, {});
  EXPECT_TRUE(std::equal(read.bytes().begin(), read.bytes().end(), base.bytes().begin(), base.bytes().end()));
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(RecordTest, UserPreferencesLiveUnderDevModePerUserNamedAfterThePrinter) {
  const std::vector<BYTE> record = default_bytes().get();
  // The record is stored per user under the printer's name; another printer's name reads back
  // empty.
  ASSERT_EQ(store_user_preferences(u"Receipt 1", record), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(load_user_preferences(u"Receipt 1"), record);
  EXPECT_TRUE(load_user_preferences(u"Receipt 2").empty());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"Receipt 1", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  // The value is raw binary of exactly the record's size.
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, record.size());
}

TEST_F(RecordTest, PrinterDefaultsLiveWithThePrinterAndNeedTheRightToAdminister) {
  install_test_printer();
  const std::vector<BYTE> record = default_bytes().get();
  auto user = PrinterHandle::open(kTestPrinter, PRINTER_ACCESS_USE);
  auto admin = PrinterHandle::open(kTestPrinter, PRINTER_ALL_ACCESS);
  ASSERT_TRUE(user && admin);
  // Nothing stored yet reads as empty.
  EXPECT_TRUE(load_printer_defaults(user->get()).empty());
  // A handle opened only to use the printer is refused with ERROR_ACCESS_DENIED; a handle with
  // full access stores the record.
  EXPECT_EQ(store_printer_defaults(user->get(), record), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_EQ(store_printer_defaults(admin->get(), record), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(load_printer_defaults(user->get()), record);
  const PrinterDriverResult found = read_printer_driver(user->get());
  ASSERT_TRUE(found.driver) << found.error;
  // Reading the driver back through the same printer shows that the port set at install survives
  // the store.
  EXPECT_EQ(found.driver->port, u"LPT1:") << "storing the record keeps the printer's other settings";
}

}  // namespace
}  // namespace vwin::host::testing
