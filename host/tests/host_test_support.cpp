/*
 * Supplies the host tests' shared fixture and the helpers that act on a modal property sheet.
 * HostTest clears the queue's idle hook when built and again when torn down. On teardown it also
 * destroys the thread's remaining windows and drains its queue, so nothing reaches the next test.
 * install_test_printer writes the driver's files under driver_folder(), then registers the driver
 * before the printer that names it. run_with_steps hands its steps to a StepRunner before `open`
 * shows the sheet. The other helpers take the active window as the sheet, and select_in, item_text
 * and selected_text look for controls on its current page rather than on the frame.
 */
#include "host_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

#include "automation/automation.h"
#include "base/base.h"
#include "commctrl.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "prsht.h"
#include "sheet_steps.h"
#include "user/user.h"
#include "winspool.h"

namespace vwin::host::testing {
namespace {

// lparam carries the address of the caller's vector, and returning TRUE lets the enumeration reach
// every window.
BOOL CALLBACK collect(HWND hwnd, LPARAM lparam) {
  reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> thread_windows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

const char* const kTestGpd = R"(*GPDFileVersion: "1.0"
*MasterUnits: PAIR(203, 203)
*Feature: PaperSize
{
    *DefaultOption: A4
    *Option: LETTER { *PageDimensions: PAIR(1727, 2235) }
    *Option: A4 { *PageDimensions: PAIR(1680, 2376) }
    *Option: P80x297 { *Name: "80 x 297 mm" *PageDimensions: PAIR(640, 2376) }
}
*Feature: PrintDensity
{
    *Name: "Print Density"
    *DefaultOption: Density2
    *Option: Density1 { *Name: "Density1" }
    *Option: Density2 { *Name: "Density2" }
    *Option: Density3 { *Name: "Density3" }
}
*Feature: Orientation
{
    *DefaultOption: PORTRAIT
    *Option: PORTRAIT { }
    *Option: LANDSCAPE_CC270 { }
}
)";

HostTest::HostTest(const vwin::testing::MachineSpec& spec) : MachineTest(spec) {
  user::this_queue().idle_hook = nullptr;
}

HostTest::~HostTest() {
  user::this_queue().idle_hook = nullptr;
  // IsWindow is checked because destroying a window also destroys the windows it owns, and those
  // may come later in the list.
  for (HWND hwnd : thread_windows())
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  // The queue is drained after the windows are gone, so messages posted while they were destroyed
  // are removed too.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::filesystem::path HostTest::driver_folder() const {
  WCHAR directory[MAX_PATH]{};
  DWORD needed = 0;
  // The call's result is not checked; if it fails, the zeroed buffer stays empty.
  GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed);
  return machine_.host(directory);
}

void HostTest::install_test_printer(const std::string& gpd, const std::string& oem_ini) {
  const auto folder = driver_folder();
  std::filesystem::create_directories(folder);
  // The driver files only need to exist, so each one is a few bytes starting with MZ.
  for (const char* dummy : {"UNIDRV.DLL", "UNIDRVUI.DLL", "TestUI.dll"}) write_file(folder / dummy, "MZ test file");
  write_file(folder / "Test.gpd", gpd);
  write_file(folder / "Test.ini", oem_ini);
  std::u16string name = kTestDriver, driver = u"UNIDRV.DLL", data = u"Test.gpd", config = u"UNIDRVUI.DLL";
  // The names form a list, each ending in a null, and one more null closes the list.
  std::u16string dependent = std::u16string(u"TestUI.dll") + u'\0' + u"Test.ini" + u'\0' + u'\0';
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = driver.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pDependentFiles = dependent.data();
  // ASSERT_TRUE returns from this void function on failure, so no printer is added for a driver
  // that was refused.
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) << GetLastError();
  std::u16string printer = kTestPrinter, port = u"LPT1:", processor = u"winprint";
  PRINTER_INFO_2W printer_info{};
  printer_info.pPrinterName = printer.data();
  printer_info.pDriverName = name.data();
  printer_info.pPortName = port.data();
  printer_info.pPrintProcessor = processor.data();
  HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer_info));
  ASSERT_NE(handle, nullptr) << GetLastError();
  ClosePrinter(handle);
}

void run_with_steps(const std::function<void()>& open, std::vector<std::function<void()>> steps) {
  ::vwin::testing::StepRunner runner(std::move(steps));
  open();
  // This line is reached only after the sheet has closed.
  EXPECT_TRUE(runner.finished()) << "the sheet closed before every step ran";
}

HWND active_sheet() {
  return GetActiveWindow();
}

void click_tab(int index) {
  ::vwin::testing::click_tab(active_sheet(), index);
}

void click_button(int id) {
  user::sim::click(GetDlgItem(active_sheet(), id));
}

void select_in(int id, const std::u16string& text) {
  const HWND page = PropSheet_GetCurrentPageHwnd(active_sheet());
  EXPECT_TRUE(user::sim::select_item(GetDlgItem(page, id), text)) << to_utf8(text);
}

std::u16string text_of(HWND hwnd) {
  return ::vwin::testing::window_text(hwnd);
}

std::u16string item_text(int id) {
  return text_of(GetDlgItem(PropSheet_GetCurrentPageHwnd(active_sheet()), id));
}

std::u16string selected_text(int id) {
  return ::vwin::testing::combo_selection(GetDlgItem(PropSheet_GetCurrentPageHwnd(active_sheet()), id));
}

std::vector<std::u16string> tab_titles() {
  return ::vwin::testing::tab_titles(active_sheet());
}

}  // namespace vwin::host::testing
