/*
 * Runs the Download page inside a property sheet against a printer whose LPT1: port is routed to a
 * loopback listener, so the tests can read the bytes the page prints. SetUp rewrites the machine
 * configuration, adds and opens the "Receipt" printer, and wires the sheet context to it before
 * any sheet runs. The static helpers act on the open page the way a person would, using the
 * simulated mouse, file dialog and trackbar, or read the logo list back through list-view
 * messages. Files are placed in and removed from the machine through its host path mapping.
 */
#include "pages/tests/download_sheet_fixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/sheet_protocol.h"
#include "core/tests/sheet_fixture.h"
#include "machine/machine.h"
#include "pages/download_page_model.h"
#include "winspool.h"

namespace sim = vwin::user::sim;

DownloadSheetTest::DownloadSheetTest() : listener_(std::make_unique<vwin::spooler::testing::LoopbackListener>()) {}

DownloadSheetTest::~DownloadSheetTest() {
  // Closed here rather than in SetUp's callers because cuiParam_ keeps using the handle for as
  // long as a sheet can run.
  if (printer_) ClosePrinter(printer_);
}

void DownloadSheetTest::SetUp() {
  vwin::MachineConfig config = vwin::machine().config();
  // The port must be mapped before the machine is reattached, because reattach is what makes the
  // machine read the rewritten machine.ini.
  config.port_devices["LPT1:"] = "tcp:127.0.0.1:" + std::to_string(listener_->port());
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << vwin::format_machine_ini(config);
  machine_.reattach(vwin::process_bitness());
  Start();
  HANDLE added = nullptr;
  // The handle from adding the printer is only checked and closed; the page gets its own handle,
  // opened by the printer's name below.
  AddReceiptPrinter(machine_, u"LPT1:", &added);
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<WCHAR*>(u"Receipt"), &printer_, &defaults));
  cuiParam_.hPrinter = printer_;
  context_.cuiParam = &cuiParam_;
  context_.hComPropSheet = HostSheetHandle();
  context_.pfnComPropSheet = HostCallback;
  context_.lastPage = 0x77;
  // Resets the page's shared download state so that nothing from an earlier test carries over.
  DownloadState() = DownloadProcessState{};
  // Discards any message boxes shown during setup, so a test's first TakeMessages reports only its
  // own boxes.
  TakeMessages();
}

INT_PTR DownloadSheetTest::RunDownloadSheet(std::vector<Step> steps) {
  LoadDownloadTexts();
  return RunSheet(
      {DescribePage(IDD_DOWNLOAD, DownloadPageTitle(), DownloadPageProc, reinterpret_cast<LPARAM>(&context_))},
      u"Receipt Properties", std::move(steps));
}

std::string DownloadSheetTest::Received() {
  const int sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(listener_->port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  constexpr char kNothing[] = "(no job of the page reached the port)";
  // If the connect fails, nothing is sent and only the socket is closed; the length sent leaves
  // out the string's terminating NUL.
  if (::connect(sender, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    EXPECT_EQ(::send(sender, kNothing, sizeof kNothing - 1, 0), static_cast<ssize_t>(sizeof kNothing - 1));
  }
  ::close(sender);
  // Any job the page sent has already connected before this marker connection did, so the marker
  // text is returned only when the page sent nothing.
  return listener_->first_connection();
}

void DownloadSheetTest::Put(std::u16string_view windowsPath, const download_testing::FileBytes& bytes) const {
  download_testing::WriteHostFile(machine_.host(windowsPath), bytes);
}

void DownloadSheetTest::Remove(std::u16string_view windowsPath) const {
  std::filesystem::remove(machine_.host(windowsPath));
}

bool DownloadSheetTest::FileExists(std::u16string_view windowsPath) const {
  return std::filesystem::exists(machine_.host(windowsPath));
}

void DownloadSheetTest::AddPicture(const std::u16string& windowsPath) {
  sim::answer_file_dialog(windowsPath);
  Click(IDC_DOWNLOAD_ADD);
}

void DownloadSheetTest::ClickRow(int row) {
  const HWND list = PageItem(IDC_DOWNLOAD_LOGO_LIST);
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);  // the person scrolls to it first
  RECT rect{};
  // On input, LVM_GETITEMRECT reads which rectangle to return from the left field, so it must be
  // set before the call.
  rect.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)));
  // The click lands 10 pixels in from the row's left edge, halfway between its top and bottom.
  POINT point{rect.left + 10, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &point);
  sim::click_at(point);
}

void DownloadSheetTest::ClickBelowRows() {
  const HWND list = PageItem(IDC_DOWNLOAD_LOGO_LIST);
  RECT client{};
  GetClientRect(list, &client);
  // Two pixels above the bottom of the list's client area, centred horizontally; this is below the
  // last row only while the rows do not fill the list.
  POINT point{client.right / 2, client.bottom - 2};
  ClientToScreen(list, &point);
  sim::click_at(point);
}

int DownloadSheetTest::Rows() {
  return static_cast<int>(SendMessageW(PageItem(IDC_DOWNLOAD_LOGO_LIST), LVM_GETITEMCOUNT, 0, 0));
}

std::u16string DownloadSheetTest::Cell(int row, int column) {
  // Text longer than 599 characters comes back cut short, because the buffer also holds the
  // terminating NUL.
  WCHAR text[600] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 600;
  SendMessageW(PageItem(IDC_DOWNLOAD_LOGO_LIST), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return text;
}

int DownloadSheetTest::SelectedRow() {
  return static_cast<int>(
      SendMessageW(PageItem(IDC_DOWNLOAD_LOGO_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void DownloadSheetTest::Slide(int trackbar, int position) {
  EXPECT_TRUE(sim::drag_trackbar(PageItem(trackbar), position));
}

std::vector<int> DownloadSheetTest::EnabledOf(std::initializer_list<int> ids) {
  std::vector<int> enabled;
  // The ids keep the order they were passed in, so tests can compare the result with a literal
  // list.
  for (int id : ids)
    if (Enabled(id)) enabled.push_back(id);
  return enabled;
}

std::vector<std::u16string> DownloadSheetTest::TakeMessages() {
  std::vector<std::u16string> messages;
  for (const auto& box : vwin::user::shown_message_boxes()) messages.push_back(box.caption + u": " + box.text);
  vwin::user::clear_message_boxes();
  return messages;
}
