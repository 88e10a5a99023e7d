// Printers: adding one, opening it with access rights, reading it at levels 1, 2, 4 and 5 with the
// two-call size protocol, enumerating, pausing, changing and deleting it.
#include "registry/registry.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// Every printer test starts with the driver installed and VTPROC.DLL placed in the processor
// folder. Placing the file does not register a processor, which is why the "unknown processor"
// case below fails.
class PrinterTest : public SpoolerTest {
 protected:
  PrinterTest() {
    add_driver(u"Receipt Driver");
    put_file(processor_dir() + u"\\VTPROC.DLL");
  }
  // Builds a level-2 record with defaults of winprint, a null datatype, a fixed comment and the
  // queued attribute, then passes it as the given level. It returns AddPrinterW's handle, or null
  // on failure.
  HANDLE add(const WCHAR* name, const WCHAR* driver, const WCHAR* port, const WCHAR* processor = u"winprint",
             const WCHAR* datatype = nullptr, DWORD level = 2) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<WCHAR*>(name);
    info.pDriverName = const_cast<WCHAR*>(driver);
    info.pPortName = const_cast<WCHAR*>(port);
    info.pPrintProcessor = const_cast<WCHAR*>(processor);
    // A null datatype leaves the choice to the spooler; AnsiRecordIsConverted shows RAW being
    // filled in.
    info.pDatatype = const_cast<WCHAR*>(datatype);
    info.pComment = const_cast<WCHAR*>(u"Front desk");
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
    return AddPrinterW(nullptr, level, reinterpret_cast<LPBYTE>(&info));
  }
  // Closes the handle so no test leaks one, and reports only whether the add worked. On failure
  // nothing else is called, so the last error from AddPrinterW survives for run_cases to check.
  BOOL added(HANDLE handle) {
    if (handle) ClosePrinter(handle);
    return handle != nullptr;
  }
};

// "same name" differs from the first printer only in letter case, yet is refused, so printer names
// compare without regard to case. The last case shows that a comma-separated list of ports is
// accepted as a pool.
TEST_F(PrinterTest, AddingAPrinterAndItsErrors) {
  run_cases({
      {"add", [&] { return added(add(u"RKT-50(P)", u"Receipt Driver", u"LPT1:")); }, TRUE, kSentinel},
      {"same name", [&] { return added(add(u"rkt-50(p)", u"Receipt Driver", u"LPT2:")); }, FALSE,
       ERROR_PRINTER_ALREADY_EXISTS},
      {"unknown driver", [&] { return added(add(u"A", u"No Driver", u"LPT1:")); }, FALSE, ERROR_UNKNOWN_PRINTER_DRIVER},
      {"unknown port", [&] { return added(add(u"B", u"Receipt Driver", u"KVCOM1:")); }, FALSE, ERROR_UNKNOWN_PORT},
      {"unknown processor", [&] { return added(add(u"C", u"Receipt Driver", u"LPT1:", u"VtPrint")); }, FALSE,
       ERROR_UNKNOWN_PRINTPROCESSOR},
      {"unsupported datatype",
       [&] { return added(add(u"D", u"Receipt Driver", u"LPT1:", u"winprint", u"NT EMF 1.008")); }, FALSE,
       ERROR_INVALID_DATATYPE},
      {"comma in the name", [&] { return added(add(u"E,F", u"Receipt Driver", u"LPT1:")); }, FALSE,
       ERROR_INVALID_PRINTER_NAME},
      {"empty name", [&] { return added(add(u"", u"Receipt Driver", u"LPT1:")); }, FALSE, ERROR_INVALID_PRINTER_NAME},
      {"level 1", [&] { return added(add(u"G", u"Receipt Driver", u"LPT1:", u"winprint", nullptr, 1)); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"a pool of two ports", [&] { return added(add(u"Pool", u"Receipt Driver", u"LPT2:,LPT3:")); }, TRUE, kSentinel},
  });
  // The printer's registry key is named after the printer as it was first added.
  const std::u16string key = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\RKT-50(P)";
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"Printer Driver", registry::View::native),
            u"Receipt Driver");
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"Port", registry::View::native), u"LPT1:");
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, key, u"Print Processor", registry::View::native), u"winprint");
}

// The ANSI record must be widened. "WinPrint" reads back as "winprint", so the installed
// processor's own spelling is stored. The null datatype becomes RAW, and PRINTER_ATTRIBUTE_LOCAL
// is added to the attributes given.
TEST_F(PrinterTest, AnsiRecordIsConverted) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<char*>("RKT-50(S)");
  info.pDriverName = const_cast<char*>("Receipt Driver");
  info.pPortName = const_cast<char*>("COM1:");
  info.pPrintProcessor = const_cast<char*>("WinPrint");
  info.Attributes = 0x840;
  HANDLE handle = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(handle, nullptr);
  std::vector<BYTE> storage;
  const PRINTER_INFO_2W read = info2(handle, storage);
  ClosePrinter(handle);
  EXPECT_EQ(std::u16string(read.pPrinterName), u"RKT-50(S)");
  EXPECT_EQ(std::u16string(read.pPrintProcessor), u"winprint");
  EXPECT_EQ(std::u16string(read.pDatatype), u"RAW");
  EXPECT_EQ(read.Attributes, 0x840u | PRINTER_ATTRIBUTE_LOCAL);
  // A local printer reports no server name, and no DEVMODE appears because none was supplied.
  EXPECT_EQ(read.pServerName, nullptr);
  EXPECT_EQ(read.pDevMode, nullptr);
}

TEST_F(PrinterTest, OpeningWithAccessRights) {
  ASSERT_TRUE(added(add(u"Receipt", u"Receipt Driver", u"LPT1:")));
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  PRINTER_DEFAULTSW emf{const_cast<WCHAR*>(u"NT EMF 1.008"), nullptr, PRINTER_ACCESS_USE};
  PRINTER_DEFAULTSA use{const_cast<char*>("RAW"), nullptr, PRINTER_ACCESS_USE};
  // Closes the handle only when the open succeeded, so a failed case never passes a stale handle
  // to ClosePrinter. It hands back the original result for run_cases to check.
  auto opened = [&](BOOL result) {
    if (result) ClosePrinter(handle);
    return result;
  };
  // The printer name matches without regard to case; a name on another server and a datatype the
  // printer lacks are refused. A null name opens the print server itself, and a null handle
  // pointer gives RPC_X_NULL_REF_POINTER. 0x7777 is an arbitrary value that no OpenPrinter call
  // here returned.
  run_cases({
      {"no defaults", [&] { return opened(OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, nullptr)); }, TRUE,
       kSentinel},
      {"all access", [&] { return opened(OpenPrinterW(const_cast<WCHAR*>(u"receipt"), &handle, &all)); }, TRUE,
       kSentinel},
      {"ansi", [&] { return opened(OpenPrinterA(const_cast<char*>("Receipt"), &handle, &use)); }, TRUE, kSentinel},
      {"unknown name", [&] { return OpenPrinterW(const_cast<WCHAR*>(u"No Such Printer"), &handle, nullptr); }, FALSE,
       ERROR_INVALID_PRINTER_NAME},
      {"another server's printer",
       [&] { return OpenPrinterW(const_cast<WCHAR*>(u"\\\\HOST\\Receipt"), &handle, nullptr); }, FALSE,
       ERROR_INVALID_PRINTER_NAME},
      {"unsupported datatype", [&] { return OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, &emf); }, FALSE,
       ERROR_INVALID_DATATYPE},
      {"the print server", [&] { return opened(OpenPrinterW(nullptr, &handle, nullptr)); }, TRUE, kSentinel},
      {"no handle", [&] { return OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), nullptr, nullptr); }, FALSE,
       RPC_X_NULL_REF_POINTER},
      {"close an unknown handle", [&] { return ClosePrinter(reinterpret_cast<HANDLE>(0x7777)); }, FALSE,
       ERROR_INVALID_HANDLE},
  });
}

// The printer is added while the machine still runs as an administrator; make_standard_user then
// rewrites machine.ini and reattaches. Afterwards only PRINTER_ACCESS_USE is granted, while full
// access, the monitor's administer access and adding printers are all refused.
TEST_F(PrinterTest, StandardUserMayUseButNotAdminister) {
  ASSERT_TRUE(added(add(u"Receipt", u"Receipt Driver", u"LPT1:")));
  make_standard_user();
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  run_cases({
      {"all access", [&] { return OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, &all); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"use",
       [&] {
         // Closes the handle only on success, for the same reason as opened() in the previous
         // test.
         const BOOL result = OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, &use);
         if (result) ClosePrinter(handle);
         return result;
       },
       TRUE, kSentinel},
      {"port configuration",
       [&] { return OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &handle, &administer); },
       FALSE, ERROR_ACCESS_DENIED},
      {"add a printer", [&] { return added(add(u"Other", u"Receipt Driver", u"LPT2:")); }, FALSE, ERROR_ACCESS_DENIED},
  });
}

// Every level answers the size question, refuses a buffer one byte short and fills an exact one.
TEST_F(PrinterTest, GetPrinterLevelsWithTheTwoCallProtocol) {
  // Each level-and-character-set pair gets its own needed and buffer, because the lambdas capture
  // them by reference and the sizes differ from pass to pass.
  ASSERT_TRUE(added(add(u"Receipt", u"Receipt Driver", u"LPT1:")));
  PrinterHandleCloser printer(open(u"Receipt"));
  for (DWORD level : {1u, 2u, 4u, 5u}) {
    for (bool wide : {true, false}) {
      // run_cases labels a failure only with the case name, so this trace adds the level and the W
      // or A variant.
      SCOPED_TRACE(::testing::Message() << "level " << level << (wide ? " W" : " A"));
      auto get = [&](LPBYTE buffer, DWORD size, DWORD* needed) {
        return wide ? GetPrinterW(printer.get(), level, buffer, size, needed)
                    : GetPrinterA(printer.get(), level, buffer, size, needed);
      };
      DWORD needed = 0;
      std::vector<BYTE> buffer;
      run_cases({
          {"size question", [&] { return get(nullptr, 0, &needed); }, FALSE, ERROR_INSUFFICIENT_BUFFER},
          {"one byte short",
           [&] {
             buffer.assign(needed, 0);
             // Allocates the full size reported by the size question, then offers one byte less.
             return get(buffer.data(), needed - 1, &needed);
           },
           FALSE, ERROR_INSUFFICIENT_BUFFER},
          {"exact", [&] { return get(buffer.data(), needed, &needed); }, TRUE, kSentinel},
      });
    }
  }
  // After the loop, a fixed 1024-byte buffer is used for the remaining calls; the ASSERTs below
  // require it to hold the level-1 and level-5 records of this printer.
  DWORD needed = 0;
  BYTE buffer[1024];
  run_cases({
      {"level 3", [&] { return GetPrinterW(printer.get(), 3, buffer, sizeof buffer, &needed); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"no size", [&] { return GetPrinterW(printer.get(), 2, buffer, sizeof buffer, nullptr); }, FALSE,
       RPC_X_NULL_REF_POINTER},
  });
  ASSERT_TRUE(GetPrinterA(printer.get(), 1, buffer, sizeof buffer, &needed));
  const auto* one = reinterpret_cast<const PRINTER_INFO_1A*>(buffer);
  EXPECT_STREQ(one->pName, "Receipt");
  // The level-1 description joins the printer name, the driver name and a third field with commas;
  // the third field is empty here.
  EXPECT_STREQ(one->pDescription, "Receipt,Receipt Driver,");
  EXPECT_STREQ(one->pComment, "Front desk");
  ASSERT_TRUE(GetPrinterW(printer.get(), 5, buffer, sizeof buffer, &needed));
  const auto* five = reinterpret_cast<const PRINTER_INFO_5W*>(buffer);
  EXPECT_EQ(std::u16string(five->pPortName), u"LPT1:");
  // The fixed timeout values the spooler reports at level 5.
  EXPECT_EQ(five->DeviceNotSelectedTimeout, 15000u);
  EXPECT_EQ(five->TransmissionRetryTimeout, 45000u);
}

// Beta is added before Alpha, yet the level-2 enumeration returns Alpha first, so the records are
// ordered by name. The second record is therefore Beta, on LPT1:.
TEST_F(PrinterTest, EnumeratingLocalPrinters) {
  ASSERT_TRUE(added(add(u"Beta", u"Receipt Driver", u"LPT1:")));
  ASSERT_TRUE(added(add(u"Alpha", u"Receipt Driver", u"LPT2:")));
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question", [&] { return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned); },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact",
       [&] {
         buffer.assign(needed, 0);
         return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned);
       },
       TRUE, kSentinel},
      {"level 3",
       [&] { return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"another server",
       [&] {
         return EnumPrintersW(PRINTER_ENUM_NAME, const_cast<WCHAR*>(u"\\\\OTHER"), 2, buffer.data(), needed, &needed,
                              &returned);
       },
       FALSE, ERROR_INVALID_NAME},
  });
  // The count and the buffer are read after the two failing cases, so these checks also expect
  // those cases to leave what "exact" wrote.
  ASSERT_EQ(returned, 2u);
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(printers[0].pPrinterName), u"Alpha");
  EXPECT_EQ(std::u16string(printers[1].pPortName), u"LPT1:");
  // returned is reset for each level, so the count of 2 cannot carry over from an earlier call.
  for (DWORD level : {1u, 4u, 5u}) {
    returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &returned);
    buffer.assign(needed, 0);
    EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), needed, &needed, &returned));
    EXPECT_EQ(returned, 2u) << level;
  }
  // There are no connections, so the call succeeds with a null buffer and returns nothing.
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  // The default enumeration returns one record, and the test expects it to be Beta, the first
  // printer added.
  EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 4, nullptr, 0, &needed, &returned);
  buffer.assign(needed, 0);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 4, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())->pPrinterName), u"Beta");
}

// Level 0 with a command pauses, resumes or purges the printer. The "paused" and "running" cases
// read Status back through info2, so they must directly follow "pause" and "resume".
TEST_F(PrinterTest, PausingResumingAndChangingAPrinter) {
  ASSERT_TRUE(added(add(u"Receipt", u"Receipt Driver", u"LPT1:")));
  PrinterHandleCloser admin(open(u"Receipt", PRINTER_ALL_ACCESS));
  PrinterHandleCloser user(open(u"Receipt", PRINTER_ACCESS_USE));
  std::vector<BYTE> storage;
  PRINTER_INFO_2W change{};
  run_cases({
      {"pause", [&] { return SetPrinterW(admin.get(), 0, nullptr, PRINTER_CONTROL_PAUSE); }, TRUE, kSentinel},
      {"paused", [&] { return (info2(admin.get(), storage).Status & PRINTER_STATUS_PAUSED) != 0; }, TRUE, kSentinel},
      {"resume", [&] { return SetPrinterA(admin.get(), 0, nullptr, PRINTER_CONTROL_RESUME); }, TRUE, kSentinel},
      {"running", [&] { return info2(admin.get(), storage).Status == 0; }, TRUE, kSentinel},
      {"purge", [&] { return SetPrinterW(admin.get(), 0, nullptr, PRINTER_CONTROL_PURGE); }, TRUE, kSentinel},
      {"unknown command", [&] { return SetPrinterW(admin.get(), 0, nullptr, 99); }, FALSE, ERROR_INVALID_PARAMETER},
      {"without administer access", [&] { return SetPrinterW(user.get(), 0, nullptr, PRINTER_CONTROL_PAUSE); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"level 2, another port",
       [&] {
         // Starts from the current record so every other field keeps its value. The record's
         // string pointers point into storage, which stays unchanged until SetPrinterW has read
         // them.
         change = info2(admin.get(), storage);
         change.pPortName = const_cast<WCHAR*>(u"COM3:");
         change.pComment = const_cast<WCHAR*>(u"Back office");
         return SetPrinterW(admin.get(), 2, reinterpret_cast<LPBYTE>(&change), 0);
       },
       TRUE, kSentinel},
      {"level 2, unknown port",
       [&] {
         // Reloads the record first, so the COM3: change made above is what gets sent, now with an
         // unknown port. The final read shows that this refused change left COM3: in place.
         change = info2(admin.get(), storage);
         change.pPortName = const_cast<WCHAR*>(u"LPT9:");
         return SetPrinterW(admin.get(), 2, reinterpret_cast<LPBYTE>(&change), 0);
       },
       FALSE, ERROR_UNKNOWN_PORT},
      {"level 7", [&] { return SetPrinterW(admin.get(), 7, reinterpret_cast<LPBYTE>(&change), 0); }, FALSE,
       ERROR_INVALID_LEVEL},
  });
  const PRINTER_INFO_2W read = info2(admin.get(), storage);
  EXPECT_EQ(std::u16string(read.pPortName), u"COM3:");
  EXPECT_EQ(std::u16string(read.pComment), u"Back office");
}

// The user handle lacks delete rights and is refused. After the admin handle deletes the printer,
// that old user handle reports ERROR_PRINTER_DELETED, the name no longer opens, and the registry
// key is gone. The closers still release both handles when the test ends.
TEST_F(PrinterTest, DeletingAPrinter) {
  ASSERT_TRUE(added(add(u"Receipt", u"Receipt Driver", u"LPT1:")));
  PrinterHandleCloser admin(open(u"Receipt", PRINTER_ALL_ACCESS));
  PrinterHandleCloser user(open(u"Receipt", PRINTER_ACCESS_USE));
  DWORD needed = 0;
  run_cases({
      {"without delete access", [&] { return DeletePrinter(user.get()); }, FALSE, ERROR_ACCESS_DENIED},
      {"delete", [&] { return DeletePrinter(admin.get()); }, TRUE, kSentinel},
      {"read through an old handle", [&] { return GetPrinterW(user.get(), 2, nullptr, 0, &needed); }, FALSE,
       ERROR_PRINTER_DELETED},
      {"open by name",
       [&] {
         HANDLE handle = nullptr;
         return OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &handle, nullptr);
       },
       FALSE, ERROR_INVALID_PRINTER_NAME},
  });
  EXPECT_FALSE(registry::key_exists(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Receipt",
                                    registry::View::native));
}

}  // namespace
}  // namespace vwin::spooler::testing
