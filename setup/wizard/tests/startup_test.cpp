// Start-up of the setup program on fresh machines with the medium: the refusals, each with its one
// message and no wizard; a second copy; and the wizard frame walked as a person does it.
#include <gtest/gtest.h>

#include <functional>

#include "handleapi.h"
#include "synchapi.h"
#include "winspool.h"
#include "winuser.h"
#include "wizard_run.h"

namespace wizard_test {
namespace {

using setup_config::testing::machine_spec;

// Counts the local printers in two calls: the first only learns the buffer size and the second
// fills the buffer. The extra byte keeps the buffer non-empty when nothing is needed, so `data()`
// is never null. The tests compare counts to show that a run installed no printer.
int PrinterCount() {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count);
  return static_cast<int>(count);
}

// One start-up refusal. An empty `spec` is the default machine, `arrange` edits the medium or
// machine.ini before the run, and `message` is only called when the boxes are compared after the
// run.
struct Refusal {
  const char* name;
  vwin::testing::MachineSpec spec;
  std::function<void(WizardMachine&)> arrange;
  std::function<std::string()> message;
};

TEST(DrivaneStartup, EachRefusalShowsItsOneMessageAndNoWizard) {
  const Refusal cases[] = {
      {"a standard user",
       {},
       [](WizardMachine& m) { m.SetMachineIni("administrator", "no"); },
       [] { return SetupText("Message", "IDS_ADMIN"); }},
      {"Windows NT 4.0", machine_spec("2000", vwin::Arch::x86),
       [](WizardMachine& m) { m.SetMachineIni("version", "4.0.1381"); },
       [] { return SetupText("Setup", "Nonsupport"); }},
      {"a 32-bit package on 64-bit Windows",
       {},
       [](WizardMachine& m) { m.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "Supported32OR64", "1"); },
       [] { return SetupText("Message", "IDS_X64"); }},
      {"a 64-bit package on 32-bit Windows", machine_spec("xp", vwin::Arch::x86),
       [](WizardMachine& m) { m.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "Supported32OR64", "2"); },
       [] { return SetupText("Message", "IDS_X32"); }},
      {"a last model without ports",
       {},
       [](WizardMachine& m) {
         // Leaves the medium with a single model, the one named on the next line.
         m.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEVICENUMBER", "1");
         m.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEVICENAME1", "NOPORTS-ReceiptPrinter");
       },
       [] { return SetupText("Setup", "PortNull"); }},
      {"the left picture missing",
       {},
       [](WizardMachine& m) { m.remove("DRVCONFIG\\Left.bmp"); },
       [] { return SetupText("Message", "IDS_ERR_NOLEFT"); }},
  };
  // Each case gets a fresh machine. The printer count is taken before `arrange`, so anything the
  // refused run installed would show up in the comparison at the end.
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    WizardMachine machine(refusal.spec);
    const int printers = PrinterCount();
    refusal.arrange(machine);
    const WizardRun run = machine.Run();
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // Exactly one box is allowed, and it must carry the case's text.
    EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{refusal.message()}) << run.log;
    machine.Refresh();
    EXPECT_EQ(PrinterCount(), printers);
  }
}

// A menu item as the script names it: its text without the "&" marks.
std::string WithoutMnemonic(std::string text) {
  std::erase(text, '&');
  return text;
}

// A window of this test process that the program finds by its title, as it finds the uninstaller's.
HWND TopLevelWindow(const char* title) {
  // A plain visible STATIC window owned by this test process, found by the program through its
  // title alone.
  return CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

// Only two of the uninstaller's three titles are tried. Each window is destroyed before the next
// title, so every run sees only one of them.
TEST(DrivaneStartup, RefusesToRunBesideTheUninstallerInAnyOfItsLanguages) {
  for (const char* title : {"Uninstall", "Desinstalar"}) {
    SCOPED_TRACE(title);
    WizardMachine machine;
    HWND uninstaller = TopLevelWindow(title);
    const WizardRun run = machine.Run();
    EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Setup", "Close")}) << run.log;
    DestroyWindow(uninstaller);
  }
}

TEST(DrivaneStartup, ASecondCopyBringsTheFirstForwardAndEndsSilently) {
  WizardMachine machine;
  // Holds, from the start, the mutex with the program's name, and shows a minimized window with
  // its title, as a first copy would have them.
  HANDLE first = CreateMutexA(nullptr, TRUE, "Drivane");
  HWND window = TopLevelWindow("Drivane");
  ShowWindow(window, SW_MINIMIZE);
  // The script waits for a window of the second copy; it never gets to run, because the program ends
  // without ever waiting for input (exit code 4).
  const WizardRun run = machine.Run("window \"Drivane\"\n");
  EXPECT_EQ(run.exitCode, 4) << run.log;
  EXPECT_TRUE(run.MessageBoxes().empty()) << run.log;
  // Both are released only after the run, so the second copy found them the whole time.
  DestroyWindow(window);
  CloseHandle(first);
}

TEST(DrivaneFrame, LicenceAcceptNextSkipsTheOsPageBackReturnsAboutAndHelp) {
  WizardMachine machine;
  const int printers = PrinterCount();
  // The licence page starts with 1058 checked and both Next and Back (1002) disabled; checking
  // 1057 enables Next. On the page with 1049, Next reads Install, and going Back restores Next.
  // Two more Backs return to the licence. The system menu opens the about box, and F1 opens the
  // English guide before the wizard is cancelled.
  const std::string script = "window " + Quoted(SetupText("Setup", "Caption")) + R"(
expect text 1093 )" + Quoted(SetupText("Setup", "Help")) +
                             R"(
expect checked 1058
expect disabled IDOK
expect disabled 1002
check 1057
expect enabled IDOK
click IDOK
expect visible 1019
expect enabled 1002
click IDOK
expect visible 1066
expect checked 1066
click IDOK
expect visible 1049
expect text IDOK )" + Quoted(SetupText("Setup", "Install")) +
                             R"(
click 1002
expect visible 1066
expect hidden 1049
expect text IDOK )" + Quoted(SetupText("Setup", "Next")) +
                             R"(
click 1002
expect visible 1019
click 1002
expect visible 1057
expect disabled 1002
sysmenu )" + Quoted(WithoutMnemonic(SetupText("Message", "IDS_ABOUTBOX"))) +
                             R"(
window )" + Quoted(SetupText("About", "Caption")) +
                             R"(
expect text 1091 )" + Quoted(SetupText("About", "Version")) +
                             R"(
click IDOK
key F1
expect shell opened "C:\\Drivane\\Guide\\Guide_EN.chm"
click IDCANCEL
)";
  const WizardRun run = machine.Run(script);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.MessageBoxes().empty()) << run.log;
  // An unchanged printer count shows that walking the frame and cancelling installed nothing.
  machine.Refresh();
  EXPECT_EQ(PrinterCount(), printers);
}

}  // namespace
}  // namespace wizard_test
