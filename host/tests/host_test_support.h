// What the host's tests share: a fresh machine with no window or idle hook left from the test before, a
// printer of a test driver whose files are written into the driver folder, and a person acting on a
// modal sheet one step at a time (each step runs when the sheet's loop waits for input).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "temp_machine.h"
#include "winuser.h"

namespace vwin::host::testing {

inline constexpr const char16_t* kTestPrinter = u"Test Printer";
inline constexpr const char16_t* kTestDriver = u"Test Driver";

// A receipt printer's data file: paper sizes (two the spooler has forms for, one it has not), print
// density with three levels, and the orientation.
extern const char* const kTestGpd;

class HostTest : public vwin::testing::MachineTest {
 protected:
  explicit HostTest(const vwin::testing::MachineSpec& spec = {});
  ~HostTest() override;

  // Writes the files into the driver folder, adds the driver (UNIDRV.DLL, Test.gpd, UNIDRVUI.DLL,
  // dependent TestUI.dll and Test.ini) and the printer on LPT1:.
  void install_test_printer(const std::string& gpd = kTestGpd,
                            const std::string& oem_ini = "[OEMFiles]\r\nOEMConfigFile1=TestUI.dll\r\n");
  // The Linux path of the machine's driver folder (...\spool\drivers\x64).
  std::filesystem::path driver_folder() const;
};

// Runs `open` (which shows a modal sheet); each step runs once, in order, whenever the sheet's loop waits
// for input. A sheet still open after the last step is cancelled, and the test fails.
void run_with_steps(const std::function<void()>& open, std::vector<std::function<void()>> steps);

// A person's actions on the active sheet.
HWND active_sheet();
void click_tab(int index);
void click_button(int id);                           // a button of the sheet frame (IDOK, IDCANCEL, IDC_APPLYNOW)
void select_in(int id, const std::u16string& text);  // a combo box of the current page
std::u16string text_of(HWND hwnd);
std::u16string item_text(int id);  // a control of the current page
std::u16string selected_text(int id);
std::vector<std::u16string> tab_titles();

}  // namespace vwin::host::testing
