// Print processors: the folder, adding one whose DLL is in it, enumerating, and deleting one while a
// printer uses it; the state lives where the setup program writes its version records.
#include "registry/registry.h"
#include "spooler_fixture.h"
#include "winreg.h"

namespace vwin::spooler::testing {
namespace {

// The constructor takes a MachineSpec, so a derived fixture can run the same tests on another kind
// of machine.
class ProcessorTest : public SpoolerTest {
 protected:
  explicit ProcessorTest(const vwin::testing::MachineSpec& spec = {}) : SpoolerTest(spec) {}
  // Uses the two-call protocol like the port helper; a null environment means the machine's native
  // one. It returns an empty list if the second call fails.
  std::vector<std::u16string> processor_names(const WCHAR* environment = nullptr) {
    DWORD needed = 0, returned = 0;
    EnumPrintProcessorsW(nullptr, const_cast<WCHAR*>(environment), 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::vector<std::u16string> names;
    if (!EnumPrintProcessorsW(nullptr, const_cast<WCHAR*>(environment), 1, buffer.data(), needed, &needed, &returned))
      return names;
    // The PRINTPROCESSOR_INFO_1W records come first and their names point further into the same
    // buffer; each name is copied out before the buffer is freed.
    const auto* info = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.emplace_back(info[i].pName);
    return names;
  }
};

// The ANSI size counts the terminator. The path "C:\Windows\System32\spool\prtprocs\x64" has 38
// characters, and one more for the terminating zero makes 39, which is exactly the buffer size
// passed in the "local" case.
TEST_F(ProcessorTest, ProcessorDirectory) {
  char path[MAX_PATH];
  DWORD needed = 0;
  run_cases({
      {"size question", [&] { return GetPrintProcessorDirectoryA(nullptr, nullptr, 1, nullptr, 0, &needed); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"needs the terminator", [&] { return needed == 39; }, TRUE, kSentinel},
      {"local",
       [&] { return GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(path), 39, &needed); },
       TRUE, kSentinel},
      {"level 2",
       [&] {
         return GetPrintProcessorDirectoryA(nullptr, nullptr, 2, reinterpret_cast<LPBYTE>(path), sizeof path, &needed);
       },
       FALSE, ERROR_INVALID_LEVEL},
      {"unknown environment",
       [&] {
         return GetPrintProcessorDirectoryW(nullptr, const_cast<WCHAR*>(u"Windows 3.1"), 1,
                                            reinterpret_cast<LPBYTE>(path), sizeof path, &needed);
       },
       FALSE, ERROR_INVALID_ENVIRONMENT},
  });
  // The path checked here is the one the "local" case wrote; the later failing cases must leave it
  // as it was.
  EXPECT_STREQ(path, "C:\\Windows\\System32\\spool\\prtprocs\\x64");
}

// The DLL is placed in the processor folder first, because "DLL not in the folder" shows that
// AddPrintProcessor refuses a file that is absent there. "add again" differs only in letter case
// and is still refused.
TEST_F(ProcessorTest, AddingAndEnumerating) {
  put_file(processor_dir() + u"\\VTPROC.DLL");
  run_cases({
      {"add",
       [&] {
         return AddPrintProcessorA(nullptr, nullptr, const_cast<char*>("VTPROC.DLL"), const_cast<char*>("VtPrint"));
       },
       TRUE, kSentinel},
      {"add again",
       [&] {
         return AddPrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"VTPROC.DLL"), const_cast<WCHAR*>(u"vtprint"));
       },
       FALSE, ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED},
      {"DLL not in the folder",
       [&] {
         return AddPrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"NONE.DLL"), const_cast<WCHAR*>(u"Other"));
       },
       FALSE, ERROR_MOD_NOT_FOUND},
      {"no name", [&] { return AddPrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"VTPROC.DLL"), nullptr); },
       FALSE, ERROR_INVALID_PARAMETER},
      {"unknown environment",
       [&] {
         return AddPrintProcessorW(nullptr, const_cast<WCHAR*>(u"OS/2"), const_cast<WCHAR*>(u"VTPROC.DLL"),
                                   const_cast<WCHAR*>(u"Other"));
       },
       FALSE, ERROR_INVALID_ENVIRONMENT},
  });
  // The new processor appears only in the native environment; the x86 environment still lists
  // winprint alone.
  EXPECT_EQ(processor_names(), (std::vector<std::u16string>{u"VtPrint", u"winprint"}));
  EXPECT_EQ(processor_names(u"Windows NT x86"), (std::vector<std::u16string>{u"winprint"}));
  // The processor's registry key stores the DLL's file name as the Driver value.
  EXPECT_EQ(registry::read_string(
                HKEY_LOCAL_MACHINE,
                u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors\\VtPrint",
                u"Driver", registry::View::native),
            u"VTPROC.DLL");
}

// returned starts at 5, so the final check of 1 shows that the exact call really wrote the count.
TEST_F(ProcessorTest, EnumerationWithTheTwoCallProtocol) {
  DWORD needed = 0, returned = 5;
  BYTE buffer[256];
  run_cases({
      {"size question", [&] { return EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &returned); },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"short", [&] { return EnumPrintProcessorsA(nullptr, nullptr, 1, buffer, needed - 1, &needed, &returned); },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact", [&] { return EnumPrintProcessorsA(nullptr, nullptr, 1, buffer, needed, &needed, &returned); }, TRUE,
       kSentinel},
      {"level 2", [&] { return EnumPrintProcessorsA(nullptr, nullptr, 2, buffer, sizeof buffer, &needed, &returned); },
       FALSE, ERROR_INVALID_LEVEL},
  });
  // needed is one PRINTPROCESSOR_INFO_1A record plus the name with its terminator; sizeof on the
  // string literal includes the terminating zero.
  EXPECT_EQ(needed, sizeof(PRINTPROCESSOR_INFO_1A) + sizeof("winprint"));
  ASSERT_EQ(returned, 1u);
  EXPECT_STREQ(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer)->pName, "winprint");
}

// A processor that a printer uses cannot be deleted and gives ERROR_CAN_NOT_COMPLETE. Once the
// printer is gone, the same call succeeds. An empty server name is accepted just as null is.
TEST_F(ProcessorTest, DeletingAProcessorInUse) {
  put_file(processor_dir() + u"\\VTPROC.DLL");
  ASSERT_TRUE(AddPrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"VTPROC.DLL"), const_cast<WCHAR*>(u"VtPrint")));
  add_driver(u"Receipt Driver");
  ASSERT_EQ(add_printer(u"Receipt", u"Receipt Driver", u"LPT1:", u"VtPrint"), ERROR_SUCCESS);
  run_cases({
      {"in use", [&] { return DeletePrintProcessorA(const_cast<char*>(""), nullptr, const_cast<char*>("VtPrint")); },
       FALSE, ERROR_CAN_NOT_COMPLETE},
      {"unknown", [&] { return DeletePrintProcessorW(nullptr, nullptr, const_cast<WCHAR*>(u"NoSuch")); }, FALSE,
       ERROR_UNKNOWN_PRINTPROCESSOR},
      {"printer deleted",
       [&] {
         PrinterHandleCloser printer(open(u"Receipt", PRINTER_ALL_ACCESS));
         return DeletePrinter(printer.get());
       },
       TRUE, kSentinel},
      {"no longer in use",
       [&] { return DeletePrintProcessorA(const_cast<char*>(""), nullptr, const_cast<char*>("VtPrint")); }, TRUE,
       kSentinel},
  });
  EXPECT_EQ(processor_names(), (std::vector<std::u16string>{u"winprint"}));
}

// The 32-bit setup program writes its version record in the 64-bit view, beside what the spooler made.
class ProcessorVersionRecordTest : public ProcessorTest {
 protected:
  // Runs as a 32-bit process on an x64 machine.
  ProcessorVersionRecordTest() : ProcessorTest({"7", Arch::x64, 0x0409, Bitness::b32}) {}
};

TEST_F(ProcessorVersionRecordTest, SetupsDriverVersionLandsBesideTheSpoolersRecord) {
  put_file(processor_dir() + u"\\VTPROC.DLL");
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<char*>("VTPROC.DLL"), const_cast<char*>("VtPrint")));
  HKEY key = nullptr;
  // KEY_WOW64_64KEY selects the 64-bit view explicitly, the view in which the spooler wrote the
  // processor's key.
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors\\VtPrint",
                    0, KEY_READ | KEY_SET_VALUE | KEY_WOW64_64KEY, &key),
      ERROR_SUCCESS);
  const DWORD version = 5;
  // The size 4 is the size of the DWORD being written.
  ASSERT_EQ(RegSetValueExA(key, "DriverVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // The extra value does not disturb enumeration, and it reads back as 5 from the native view.
  EXPECT_EQ(processor_names(), (std::vector<std::u16string>{u"VtPrint", u"winprint"}));
  EXPECT_EQ(registry::read_dword(
                HKEY_LOCAL_MACHINE,
                u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors\\VtPrint",
                u"DriverVersion", registry::View::native),
            5u);
}

}  // namespace
}  // namespace vwin::spooler::testing
