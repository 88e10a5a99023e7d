// Processes of one machine adding printers and forms at the same time lose nothing: every spooler
// change runs under the machine-wide lock, on state re-read from the registry.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "base/base.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// Three processes each add six printers and six forms, so a run that loses nothing ends with 18 of
// each.
constexpr int kProcesses = 3;
constexpr int kEach = 6;

class ConcurrencyTest : public SpoolerTest {
 protected:
  ConcurrencyTest() { add_driver(u"Receipt Driver"); }

  // What one process adds; its exit code counts the calls that failed.
  int add_objects(int process) {
    int failures = 0;
    // Runs in the child after fork, so each process opens its own server handle for its AddFormW
    // calls.
    PrinterHandleCloser server(open(u"", SERVER_ACCESS_ENUMERATE));
    for (int i = 0; i < kEach; ++i) {
      // The suffix "process-i", for example "2-5", makes every name unique across processes, so a
      // short final count means a lost write and not a name clash.
      const std::u16string suffix = to_utf16(std::to_string(process) + "-" + std::to_string(i));
      if (add_printer(u"Printer " + suffix, u"Receipt Driver", u"LPT1:") != ERROR_SUCCESS) ++failures;
      const std::u16string form_name = u"Custom Paper-" + suffix;
      // A user form of 80 by 100 mm (FORM_INFO_1 sizes are in thousandths of a millimetre) whose
      // imageable area is the whole sheet.
      FORM_INFO_1W form{FORM_USER, const_cast<WCHAR*>(form_name.c_str()), {80000, 100000}, {0, 0, 80000, 100000}};
      if (!AddFormW(server.get(), 1, reinterpret_cast<LPBYTE>(&form))) ++failures;
    }
    // This count becomes the child's exit code, so any failed call shows in the parent as a
    // nonzero WEXITSTATUS.
    return failures;
  }

  std::set<std::u16string> printer_names() {
    DWORD needed = 0, returned = 0;
    // The first call passes no buffer and only asks for the size in needed; its FALSE result is
    // expected and ignored.
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::set<std::u16string> names;
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &returned)) return names;
    for (DWORD i = 0; i < returned; ++i)
      names.insert(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName);
    return names;
  }

  std::set<std::u16string> custom_forms() {
    PrinterHandleCloser server(open(u"", SERVER_ACCESS_ENUMERATE));
    DWORD needed = 0, returned = 0;
    EnumFormsW(server.get(), 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::set<std::u16string> names;
    if (!EnumFormsW(server.get(), 1, buffer.data(), needed, &needed, &returned)) return names;
    for (DWORD i = 0; i < returned; ++i) {
      const std::u16string name = reinterpret_cast<FORM_INFO_1W*>(buffer.data())[i].pName;
      // Only forms this test added are counted, which leaves the built-in forms out.
      if (name.starts_with(u"Custom Paper-")) names.insert(name);
    }
    return names;
  }
};

TEST_F(ConcurrencyTest, ProcessesAddingPrintersAndFormsTogetherLoseNothing) {
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t pid = fork();
    // The child ends with _exit, which skips the atexit handlers and static destructors it
    // inherited from the parent.
    if (pid == 0) _exit(add_objects(process));
    children.push_back(pid);
  }
  for (pid_t child : children) {
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Counted in the parent only after every child has exited, from fresh enumerations.
  EXPECT_EQ(printer_names().size(), static_cast<std::size_t>(kProcesses * kEach));
  EXPECT_EQ(custom_forms().size(), static_cast<std::size_t>(kProcesses * kEach));
}

}  // namespace
}  // namespace vwin::spooler::testing
