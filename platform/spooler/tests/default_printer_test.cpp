// The user's default printer and the printer's default settings record.
#include <cstring>

#include "registry/registry.h"
#include "spooler/devmode_store.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// The per-user key whose Device value names the default printer as "name,winspool,port".
constexpr std::u16string_view kWindowsKey = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

class DefaultPrinterTest : public SpoolerTest {
 protected:
  DefaultPrinterTest() { add_driver(u"Receipt Driver"); }
  std::u16string device() {
    // An absent Device value reads as an empty string.
    return registry::read_string(HKEY_CURRENT_USER, kWindowsKey, u"Device", registry::View::native).value_or(u"");
  }
};

TEST_F(DefaultPrinterTest, NoDefaultUntilTheFirstPrinter) {
  DWORD size = 10;
  WCHAR name[10];
  run_cases({
      {"no printer yet", [&] { return GetDefaultPrinterW(name, &size); }, FALSE, ERROR_FILE_NOT_FOUND},
      {"set with no printer", [&] { return SetDefaultPrinterW(nullptr); }, FALSE, ERROR_INVALID_PRINTER_NAME},
  });
  // The first printer added becomes the default, and adding a second does not replace it, so
  // Device still names First on LPT1:.
  ASSERT_EQ(add_printer(u"First", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  ASSERT_EQ(add_printer(u"Second", u"Receipt Driver", u"COM1:"), ERROR_SUCCESS);
  EXPECT_EQ(device(), u"First,winspool,LPT1:");
}

TEST_F(DefaultPrinterTest, SettingAndReadingTheDefault) {
  ASSERT_EQ(add_printer(u"First", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  ASSERT_EQ(add_printer(u"RKT-50(S)", u"Receipt Driver", u"COM1:"), ERROR_SUCCESS);
  DWORD size = 0;
  char ansi[64];
  WCHAR wide[64];
  // The cases run in order and share size. "set by name" matches the lowercase ANSI name
  // case-insensitively, and the default keeps the printer's own spelling. The size question stores
  // 10 for "RKT-50(S)", which is nine characters plus the terminator. A buffer of 9 then fails,
  // and the ansi case reuses size 10.
  run_cases({
      {"set by name", [&] { return SetDefaultPrinterA("rkt-50(s)"); }, TRUE, kSentinel},
      {"unknown name", [&] { return SetDefaultPrinterW(u"Nobody"); }, FALSE, ERROR_INVALID_PRINTER_NAME},
      {"size question", [&] { return GetDefaultPrinterA(nullptr, &size); }, FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"needs the terminator", [&] { return size == 10; }, TRUE, kSentinel},
      {"one short",
       [&] {
         size = 9;
         return GetDefaultPrinterA(ansi, &size);
       },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"ansi", [&] { return GetDefaultPrinterA(ansi, &size); }, TRUE, kSentinel},
      {"wide",
       [&] {
         // size is raised again because the wide call needs its own buffer length.
         size = 64;
         return GetDefaultPrinterW(wide, &size);
       },
       TRUE, kSentinel},
      {"no size", [&] { return GetDefaultPrinterW(wide, nullptr); }, FALSE, ERROR_INVALID_PARAMETER},
      {"no name keeps the default", [&] { return SetDefaultPrinterW(u""); }, TRUE, kSentinel},
  });
  EXPECT_STREQ(ansi, "RKT-50(S)");
  EXPECT_EQ(std::u16string(wide), u"RKT-50(S)");
  // A successful call rewrites size to the characters used including the terminator: 10 here,
  // after the 64 given to the wide call.
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(device(), u"RKT-50(S),winspool,COM1:");
}

TEST_F(DefaultPrinterTest, DeletingTheDefaultPrinterForgetsIt) {
  ASSERT_EQ(add_printer(u"First", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  {
    PrinterHandleCloser printer(open(u"First", PRINTER_ALL_ACCESS));
    ASSERT_TRUE(DeletePrinter(printer.get()));
  }
  DWORD size = 0;
  // The sentinel makes sure that the error read afterwards was set by the call.
  SetLastError(kSentinel);
  EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A DEVMODEW of 220 bytes with a private part after it.
std::vector<BYTE> settings_record(const std::u16string& device, const std::u16string& form, std::size_t extra) {
  // A 220-byte public part followed by extra private bytes that hold 1, 2, 3 and so on, so a
  // shifted or cut private part shows in a comparison.
  std::vector<BYTE> record(220 + extra, 0);
  // The device name is copied without a terminator and the zero fill supplies one, so the name
  // must stay under 32 characters to fit dmDeviceName.
  std::memcpy(record.data(), device.data(), device.size() * 2);
  record[68] = 220;                       // dmSize
  // Only the low byte of the little-endian WORD is written, so extra must be below 256.
  record[70] = static_cast<BYTE>(extra);  // dmDriverExtra
  record[76] = 1;                         // dmOrientation
  // dmFormName begins at byte 102 and also relies on the zero fill for its terminator.
  std::memcpy(record.data() + 102, form.data(), form.size() * 2);
  for (std::size_t i = 0; i < extra; ++i) record[220 + i] = static_cast<BYTE>(i + 1);
  return record;
}

TEST_F(DefaultPrinterTest, SettingsRecordIsKeptWithThePrinter) {
  ASSERT_EQ(add_printer(u"Receipt", u"Receipt Driver", u"LPT1:"), ERROR_SUCCESS);
  std::vector<BYTE> record;
  // Before any set, the printer has no stored record.
  EXPECT_EQ(get_default_devmode(u"Receipt", record), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const std::vector<BYTE> stored = settings_record(u"Receipt", u"Letter", 12);
  // The printer name matches case-insensitively here too.
  EXPECT_EQ(set_default_devmode(u"receipt", stored), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(set_default_devmode(u"Nobody", stored), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  // A record one byte shorter than dmSize plus dmDriverExtra (220 + 12 = 232) is refused.
  EXPECT_EQ(set_default_devmode(u"Receipt", std::vector<BYTE>(stored.begin(), stored.end() - 1)),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_EQ(get_default_devmode(u"Receipt", record), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(record, stored);
  registry::Data value;
  // The record is kept as the Default DevMode value under the printer's own key in the native
  // view.
  ASSERT_EQ(registry::read_value(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Receipt",
                                 u"Default DevMode", value, registry::View::native),
            ERROR_SUCCESS);
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));

  PrinterHandleCloser printer(open(u"Receipt"));
  std::vector<BYTE> storage;
  const PRINTER_INFO_2W wide = info2(printer.get(), storage);
  ASSERT_NE(wide.pDevMode, nullptr);
  // The wide level-2 info hands back the stored record byte for byte, private part included.
  EXPECT_EQ(0, std::memcmp(wide.pDevMode, stored.data(), stored.size()));
  DWORD needed = 0;
  GetPrinterA(printer.get(), 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterA(printer.get(), 2, buffer.data(), needed, &needed));
  // The ANSI info converts the record to a DEVMODEA. Its two 32-character name fields become one
  // byte per character, so dmSize drops from 220 to 156 and later fields move back. dmSize moves
  // from 68 to 36, dmOrientation from 76 to 44 and dmFormName from 102 to 70, and the private part
  // starts at 156.
  const auto* ansi = reinterpret_cast<const BYTE*>(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pDevMode);
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(ansi), "Receipt");      // dmDeviceName
  EXPECT_EQ(ansi[36] | (ansi[37] << 8), 156);                        // dmSize of a DEVMODEA
  EXPECT_EQ(ansi[38], 12);                                           // dmDriverExtra
  EXPECT_EQ(ansi[44], 1);                                            // dmOrientation
  EXPECT_STREQ(reinterpret_cast<const char*>(ansi + 70), "Letter");  // dmFormName
  EXPECT_EQ(0, std::memcmp(ansi + 156, stored.data() + 220, 12));    // the private part
}

TEST_F(DefaultPrinterTest, AddPrinterStoresTheSettingsRecordItIsGiven) {
  std::vector<BYTE> stored = settings_record(u"Receipt", u"A4", 4);
  PRINTER_INFO_2W info{};
  // The settings record goes in as pDevMode, so the printer is created with it as its stored
  // default record.
  info.pPrinterName = const_cast<WCHAR*>(u"Receipt");
  info.pDriverName = const_cast<WCHAR*>(u"Receipt Driver");
  info.pPortName = const_cast<WCHAR*>(u"LPT1:");
  info.pPrintProcessor = const_cast<WCHAR*>(u"winprint");
  info.pDevMode = reinterpret_cast<LPDEVMODEW>(stored.data());
  PrinterHandleCloser printer(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  ASSERT_NE(printer.get(), nullptr);
  std::vector<BYTE> record;
  ASSERT_EQ(get_default_devmode(u"Receipt", record), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(record, stored);
}

}  // namespace
}  // namespace vwin::spooler::testing
