// The Download page in a sheet on a machine whose printer "Receipt" has its port LPT1: connected to a
// loopback listener, so that every job the page sends is read as it arrives at the port. Pictures are
// written into the machine; the person adds them through the file dialog and selects rows with the mouse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/sheet_context.h"
#include "loopback_listener.h"
#include "pages/download_page.h"
#include "pages/tests/sheet_fixture.h"
#include "printing/tests/logo_files.h"

class DownloadSheetTest : public PageSheetTest {
 protected:
  DownloadSheetTest();
  ~DownloadSheetTest() override;
  void SetUp() override;

  // Loads the "DOWNLOAD" texts as the device sheet's start does, then runs the sheet with the page.
  INT_PTR RunDownloadSheet(std::vector<Step> steps);

  void Put(std::u16string_view windowsPath, const download_testing::FileBytes& bytes) const;
  void Remove(std::u16string_view windowsPath) const;
  bool FileExists(std::u16string_view windowsPath) const;
  // What the printer received in its first connection. A connection of the test's own follows the page's
  // jobs, so that a page that sent nothing fails the test with that connection's text instead of waiting.
  std::string Received();

 public:  // for the steps
  // The person adds a picture: Add, then the file in the dialog.
  static void AddPicture(const std::u16string& windowsPath);
  // A click on a row of the logo list, and on the list below its rows.
  static void ClickRow(int row);
  static void ClickBelowRows();
  static int Rows();
  static std::u16string Cell(int row, int column);
  static int SelectedRow();
  static void Slide(int trackbar, int position);
  static std::vector<int> EnabledOf(std::initializer_list<int> ids);
  // The messages shown since the last call, as "caption: text".
  static std::vector<std::u16string> TakeMessages();

  DeviceSheetContext context_{};
  OEMCUIPPARAM cuiParam_{};
  std::unique_ptr<vwin::spooler::testing::LoopbackListener> listener_;
  HANDLE printer_ = nullptr;
};
