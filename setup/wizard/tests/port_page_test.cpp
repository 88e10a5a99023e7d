// The port page as a person uses it: the fields each kind of port enables, the raster box and the USB
// driver note by install mode, and the baud rate default of a model without one.
#include <gtest/gtest.h>

#include "winreg.h"
#include "wizard_run.h"

namespace wizard_test {
namespace {

using setup_config::testing::machine_spec;

// The 64-bit receipt file of the medium; the tests below change keys of its RKT-50.PORT section
// before the run.
constexpr char kSeries64[] = "DRVCONFIG\\setup_receipt_64.ini";

// Accepts the licence and passes two pages, then checks 1067 before the last Next, so the script
// ends on the port page in advanced mode; the typical-mode walk below skips 1067.
constexpr char kToAdvancedPortPage[] = R"(window "Drivane"
check 1057
click IDOK
click IDOK
check 1067
click IDOK
)";

TEST(DrivanePortPage, EachKindOfPortEnablesItsFieldsInAdvancedMode) {
  WizardMachine machine;
  machine.set_key(kSeries64, "RKT-50.PORT", "AdvancedSetup", "1");
  machine.set_key(kSeries64, "RKT-50.PORT", "RASTERVISIABLE", "0");
  // The script tries each kind of port in the list 1049. The first USB port shows the note 1065
  // with the update text, COM enables 1041 to 1045 and clears 1052, LPT keeps 1041 and 1045
  // disabled, and only NET enables 1106.
  const WizardRun run = machine.Run(std::string(kToAdvancedPortPage) + R"(expect selected 1049 "USB_RKT-50_1"
expect visible 1052
expect checked 1052
expect visible 1065
expect text 1065 )" + Quoted(SetupText("Message", "IDS_ERR_UPDATEUSB")) +
                                    R"(
expect disabled 1041
expect disabled 1106
select 1049 "COM2:"
expect enabled 1041
expect enabled 1043
expect enabled 1042
expect enabled 1044
expect enabled 1045
expect disabled 1052
expect unchecked 1052
expect hidden 1065
select 1049 "LPT1:"
expect disabled 1041
expect disabled 1045
expect enabled 1052
expect checked 1052
expect disabled 1106
select 1049 "NET:"
expect enabled 1106
select 1049 "USB_RKT-50_3"
expect disabled 1106
expect visible 1065
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
}

TEST(DrivanePortPage, TypicalModeNeverShowsTheRasterBoxOrTheUsbNote) {
  WizardMachine machine;
  machine.set_key(kSeries64, "RKT-50.PORT", "RASTERVISIABLE", "0");
  // Without the 1067 check the wizard stays in typical mode, and 1052 and 1065 stay hidden for a
  // USB port and an LPT port alike.
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
click IDOK
click IDOK
expect selected 1049 "USB_RKT-50_1"
expect hidden 1052
expect hidden 1065
select 1049 "LPT1:"
expect hidden 1052
click IDCANCEL
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
}

TEST(DrivanePortPage, AModelWithoutBaudRateShowsAndWrites38400) {
  WizardMachine machine(machine_spec("xp", vwin::Arch::x86));
  // A null value removes the key, here in the 32-bit receipt file that an x86 XP machine reads.
  machine.set_key("DRVCONFIG\\setup_receipt.ini", "RKT-50.PORT", "BaudRate", nullptr);
  const WizardRun run = machine.Run(R"(window "Drivane"
check 1057
click IDOK
click IDOK
click IDOK
select 1049 "KVCOM1:"
expect selected 1041 "38400"
click IDOK
)");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // Re-attaches so that the registry read below sees what the program wrote.
  machine.Refresh();
  HKEY key = nullptr;
  char value[64]{};
  DWORD size = sizeof(value);
  // The port chosen as KVCOM1: is recorded under COM1:, with the default rate and the rest of the
  // setting.
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports", 0, KEY_READ, &key),
      ERROR_SUCCESS);
  // The result is not checked: on a failed read `value` keeps its zero fill and the comparison
  // below fails.
  RegQueryValueExA(key, "COM1:", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  EXPECT_STREQ(value, "38400,n,8,1,p");
}

}  // namespace
}  // namespace wizard_test
