/*
 * Builds the chain of parameters that the Water Mark page receives, opens the page alone in a
 * property sheet, and gives the steps helpers for files, the record's bytes and the preview's
 * pixels. The constructor points uiParam_ at printerName_ and at record_, and points context_ at
 * uiParam_. The page therefore reads and writes the test's own record_. SetUp resets the page's
 * shared state, loads its texts and refills record_ with defaults before each test, so any values
 * a test sets must come after SetUp and before RunSheet.
 */
#include "pages/tests/watermark_sheet_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/sheet_protocol.h"
#include "fileapi.h"
#include "pages/watermark_page.h"
#include "prsht.h"
#include "text/message_texts.h"

WatermarkSheetTest::WatermarkSheetTest() {
  // No terminator is copied. printerName_ is zero-filled and holds 64 characters, so the
  // 27-character name stays terminated.
  std::copy_n(kPrinterName, std::char_traits<char16_t>::length(kPrinterName), printerName_);
  uiParam_.cbSize = sizeof(uiParam_);
  uiParam_.pPrinterName = printerName_;
  uiParam_.pOEMDM = &record_;
  context_.hComPropSheet = kHostSheet;
  context_.uiParam = &uiParam_;
  // The host sheet handle and callback are the ones the fixture records the page's reports
  // through.
  context_.pfnComPropSheet = HostCallback;
}

void WatermarkSheetTest::SetUp() {
  Start();
  ResetWatermarkPageState();
  LoadWatermarkTexts();
  LoadDocumentSheetMessages();
  FillDefaults(record_);
}

// A sheet holding only the Water Mark page, with its context_ as the page's lParam.
void WatermarkSheetTest::RunSheet(std::vector<Step> steps) {
  PageSheetTest::RunSheet(
      {DescribePage(IDD_WATERMARK, WatermarkPageTitle(), WatermarkPageProc, reinterpret_cast<LPARAM>(&context_))},
      u"Kitchen Receipt Printing Preferences", std::move(steps));
}

void WatermarkSheetTest::WriteBytes(std::u16string_view windowsPath, const Bytes& bytes) const {
  const std::filesystem::path file = machine_.host(windowsPath);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

WatermarkSheetTest::Bytes WatermarkSheetTest::ReadBytes(std::u16string_view windowsPath) const {
  std::ifstream in(machine_.host(windowsPath), std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WatermarkSheetTest::MakeFolder(std::u16string_view windowsPath) const {
  const std::filesystem::path folder = machine_.host(windowsPath);
  // A file of the same name is removed first, because create_directories cannot turn a file into a
  // folder.
  if (std::filesystem::is_regular_file(folder)) std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
}

std::u16string WatermarkSheetTest::TempFolder() {
  std::array<WCHAR, MAX_PATH + 1> folder{};
  // GetTempPathW returns the path's length without the terminator, and the string is cut to that
  // length.
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  return std::u16string(folder.data(), length);
}

WatermarkSheetTest::Bytes WatermarkSheetTest::RecordBytes(std::size_t offset, std::size_t count) const {
  // The record's raw bytes; offset plus count must stay within sizeof(PrivateSettings).
  const auto* bytes = reinterpret_cast<const BYTE*>(&record_);
  return Bytes(bytes + offset, bytes + offset + count);
}

std::shared_ptr<vwin::gdi::Surface> WatermarkSheetTest::PreviewPixels() {
  std::string error;
  auto pixels = vwin::user::render_window(Item(IDC_WATERMARK_PREVIEW), error);
  EXPECT_NE(pixels, nullptr) << error;
  return pixels;
}

COLORREF WatermarkSheetTest::PreviewAt(const vwin::gdi::Surface& pixels, int x, int y) {
  const HWND preview = Item(IDC_WATERMARK_PREVIEW);
  RECT window{};
  GetWindowRect(preview, &window);
  POINT client{0, 0};
  ClientToScreen(preview, &client);
  // render_window gives the whole window, borders included. The client origin's offset from the
  // window's corner is added, so (0, 0) is the client area's first pixel. With a one-pixel border,
  // for example, it reads pixel (1, 1).
  return pixels.color_of(pixels.pixel(client.x - window.left + x, client.y - window.top + y));
}

SIZE WatermarkSheetTest::PreviewSize() {
  RECT client{};
  GetClientRect(Item(IDC_WATERMARK_PREVIEW), &client);
  // A client rectangle always starts at (0, 0), so its right and bottom are the width and height.
  return SIZE{client.right, client.bottom};
}
