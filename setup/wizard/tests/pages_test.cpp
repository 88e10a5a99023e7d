// The wizard's pages as a person goes through them: choices kept over Back and Next, Cancel on every
// page leaving the machine as it was, a model that does not support the running Windows, and the
// pages' texts in each language.
#include <gtest/gtest.h>

#include "base/base.h"
#include "stringapiset.h"
#include "winreg.h"
#include "winspool.h"
#include "wizard_run.h"

namespace wizard_test {
namespace {

using setup_config::testing::machine_spec;

// The per-model settings file in which the Windows 7 case turns support off.
constexpr char kSeriesFile[] = "DRVCONFIG\\setup_receipt_64.ini";

// What an installation would leave behind: printers, drivers and the vendor's registry key.
struct MachineTrace {
  DWORD printers = 0;
  DWORD drivers = 0;
  bool vendorKey = false;
  bool operator==(const MachineTrace&) const = default;
};

// The drivers are enumerated a second time into a buffer of the size the first call asked for.
MachineTrace Trace() {
  MachineTrace trace;
  DWORD needed = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &trace.printers);
  EnumPrinterDriversA(nullptr, nullptr, 3, nullptr, 0, &needed, &trace.drivers);
  std::vector<BYTE> buffer(needed + 1);
  EnumPrinterDriversA(nullptr, nullptr, 3, buffer.data(), needed, &needed, &trace.drivers);
  HKEY key = nullptr;
  // The vendor key counts as present only when it opens for reading.
  trace.vendorKey = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\VELTRAN", 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (key) RegCloseKey(key);
  return trace;
}

// Lets gtest print both traces when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& out, const MachineTrace& trace) {
  return out << trace.printers << " printers, " << trace.drivers << " drivers, vendor key " << trace.vendorKey;
}

// On XP x86 the script picks a ticket model, ticks a box and a radio on later pages, and goes Back
// twice. Going forward again, it checks that each choice is still shown, then installs on LPT1.
// The printer of the chosen model must exist and must be the default printer.
TEST(DrivanePages, BackAndNextKeepTheChoicesThatTheInstallationThenUses) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
check 1020
expect enabled 1031
expect disabled 1030
select 1031 "TKT-60"
check 1046
click IDOK
check 1067
expect visible 1069
click IDOK
expect visible 1049
click 1002
expect checked 1067
expect visible 1069
click 1002
expect checked 1020
expect selected 1031 "TKT-60"
expect enabled 1031
expect disabled 1030
expect checked 1046
click IDOK
expect checked 1067
click IDOK
select 1049 "LPT1:"
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_INF_NTRESTART")}) << run.log;
  // Refreshed so the spooler is read as the run left it.
  machine.Refresh();
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterA(const_cast<char*>("TKT-60(P)"), &printer, nullptr));
  if (printer) ClosePrinter(printer);
  char name[256]{};
  DWORD size = sizeof(name);
  ASSERT_TRUE(GetDefaultPrinterA(name, &size));
  EXPECT_STREQ(name, "TKT-60(P)");
}

TEST(DrivanePages, CancelOnEveryPageLeavesTheMachineAsItWas) {
  // Each script reaches one page further than the one before and checks a control of the page it
  // reaches.
  const std::string toLicence = "window \"Drivane\"\n";
  const std::string toSeries = toLicence + "check 1057\nclick IDOK\nexpect visible 1019\n";
  const std::string toMode = toSeries + "click IDOK\nexpect visible 1066\n";
  const std::string toPorts = toMode + "click IDOK\nexpect visible 1049\n";
  // The Windows 7 case turns off the model's Windows 7 support, answers the resulting message, and
  // lands on the system page with its radio checked.
  const struct {
    const char* page;
    std::string script;
    bool modelWithoutWindows7;
  } cases[] = {
      {"licence", toLicence, false},
      {"series", toSeries, false},
      {"mode", toMode, false},
      {"detected Windows, kept by a model without Windows 7",
       toMode + "answer OK\nclick IDOK\nexpect visible 1078\nexpect checked 1078\n", true},
      {"ports", toPorts, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.page);
    WizardMachine machine;
    // The support key is changed in the medium's file before the baseline trace and the run.
    if (each.modelWithoutWindows7) machine.set_key(kSeriesFile, "RKT-50.PORT", "SystemWin7Supported", "0");
    const MachineTrace before = Trace();
    // Every case ends with Cancel on the page it reached, and no message box may appear except the
    // support notice.
    const WizardRun run = machine.Run(each.script + "click IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = each.modelWithoutWindows7
                                                  ? std::vector<std::string>{SetupText("Message", "IDS_NOTSUPPORTWin7")}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(run.MessageBoxes(), expected) << run.log;
    machine.Refresh();
    // The printer and driver counts and the vendor key must match the trace taken before the run.
    EXPECT_EQ(Trace(), before);
  }
}

// A language file's text (in the system's code page) as the script writes it (UTF-8).
std::string Utf8(const std::string& ansi) {
  // The buffer holds one UTF-16 unit per byte plus the terminator.
  std::u16string wide(ansi.size() + 1, u'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  // n counts the terminator, which is dropped; a failed conversion (n of 0) gives an empty string.
  wide.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
  return vwin::to_utf8(wide);
}

TEST(DrivanePages, TheSeriesPageSpeaksTheSystemLanguage) {
  // Three system languages, each run on a fresh Windows 7 x64 machine.
  for (const LANGID language : {LANGID{0x0409}, LANGID{0x0804}, LANGID{0x0416}}) {
    SCOPED_TRACE(language);
    WizardMachine machine(machine_spec("7", vwin::Arch::x64, language));
    // Each expected text is the language file's entry converted to UTF-8 and quoted for the
    // script.
    const auto text = [](const char* section, const char* key) { return Quoted(Utf8(SetupText(section, key))); };
    // The window is found by its translated caption, and each control's text is checked against
    // the language file; a failing expect shows only as a non-zero exit code.
    const std::string script = "window " + text("Setup", "Caption") + "\ncheck 1057\nclick IDOK\n" +
                               "expect text 1019 " + text("Series", "Receipt") + "\n" + "expect text 1073 " +
                               text("Series", "Embedded") + "\n" + "expect text 1046 " + text("Series", "Default") +
                               "\n" + "expect text IDOK " + text("Setup", "Next") + "\n" + "expect text 1002 " +
                               text("Setup", "Back") + "\n" + "expect text 1093 " + text("Setup", "Help") + "\n" +
                               "click IDCANCEL\n";
    const WizardRun run = machine.Run(script);
    EXPECT_EQ(run.exitCode, 0) << script << run.log;
  }
}

TEST(DrivanePages, WithoutTheLicenceTheWizardStartsOnTheSeriesPage) {
  WizardMachine machine;
  // LOADLICENSE 0 skips the licence page, so the first page has Back disabled, and Back from the
  // next page returns to it.
  machine.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "LOADLICENSE", "0");
  const WizardRun run = machine.Run(R"(window "Drivane"
expect visible 1019
expect enabled IDOK
expect disabled 1002
click IDOK
expect visible 1066
expect enabled 1002
click 1002
expect visible 1019
expect disabled 1002
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // No message box may appear on this path.
  EXPECT_TRUE(run.MessageBoxes().empty()) << run.log;
}

// On XP no support key is read for the empty model, so the port page is reached.
TEST(DrivanePages, InstallWithoutAModelAsksForOneAndStaysOnThePortPage) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  // DEFAULTNAME 0 leaves no default model, so no series is checked and its list stays disabled.
  machine.set_key("DRVCONFIG\\setup.ini", "DEVICENAME", "DEFAULTNAME", "0");
  const MachineTrace before = Trace();
  // The script answers the message asking for a printer, then must still see the port page before
  // cancelling.
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
expect unchecked 1019
expect disabled 1030
click IDOK
click IDOK
answer OK
click IDOK
expect visible 1049
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.MessageBoxes(), std::vector<std::string>{SetupText("Message", "IDS_ERR_SELPRINTER")}) << run.log;
  machine.Refresh();
  // Nothing is installed, so the machine must match its earlier trace.
  EXPECT_EQ(Trace(), before);
}

}  // namespace
}  // namespace wizard_test
