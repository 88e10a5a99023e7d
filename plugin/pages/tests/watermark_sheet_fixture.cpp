#include "pages/tests/watermark_sheet_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "automation/automation.h"
#include "commctrl.h"
#include "compstui.h"
#include "fileapi.h"
#include "pages/tests/step_runner.h"
#include "pages/watermark_page.h"
#include "prsht.h"
#include "text/message_texts.h"
#include "user/user.h"

namespace {

namespace sim = vwin::user::sim;

LONG_PTR CALLBACK RecordHostCall(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  WatermarkSheetTest::HostCalls().push_back(HostCall{sheet, function, lParam1, lParam2});
  return 1;
}

void PushMouse(vwin::user::InputKind kind, POINT screen) {
  if (kind != vwin::user::InputKind::mouse_move)
    vwin::user::set_async_key(VK_LBUTTON, kind == vwin::user::InputKind::button_down);
  vwin::user::InputEvent event;
  event.kind = kind;
  event.point = screen;
  vwin::user::push_input(event);
}

}  // namespace

WatermarkSheetTest::WatermarkSheetTest() {
  std::copy_n(kPrinterName, std::char_traits<char16_t>::length(kPrinterName), printerName_);
  uiParam_.cbSize = sizeof(uiParam_);
  uiParam_.pPrinterName = printerName_;
  uiParam_.pOEMDM = &record_;
  context_.hComPropSheet = kHostSheet;
  context_.uiParam = &uiParam_;
  context_.pfnComPropSheet = RecordHostCall;
}

void WatermarkSheetTest::SetUp() {
  Start();
  ResetWatermarkPageState();
  LoadWatermarkTexts();
  LoadDocumentSheetMessages();
  FillDefaults(record_);
  HostCalls().clear();
  vwin::user::clear_message_boxes();
}

std::vector<HostCall>& WatermarkSheetTest::HostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

void WatermarkSheetTest::RunSheet(std::vector<Step> steps) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = PluginResources();
  page.pszTemplate = MAKEINTRESOURCEW(IDD_WATERMARK);
  page.pszTitle = WatermarkPageTitle();
  page.pfnDlgProc = WatermarkPageProc;
  page.lParam = reinterpret_cast<LPARAM>(&context_);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE;
  header.hInstance = PluginResources();
  header.pszCaption = u"Kitchen Receipt Printing Preferences";
  header.nPages = 1;
  header.ppsp = &page;
  StepRunner runner(std::move(steps));
  PropertySheetW(&header);
  EXPECT_TRUE(runner.finished());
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
  if (std::filesystem::is_regular_file(folder)) std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
}

std::u16string WatermarkSheetTest::TempFolder() {
  std::array<WCHAR, MAX_PATH + 1> folder{};
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  return std::u16string(folder.data(), length);
}

WatermarkSheetTest::Bytes WatermarkSheetTest::RecordBytes(std::size_t offset, std::size_t count) const {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record_);
  return Bytes(bytes + offset, bytes + offset + count);
}

HWND WatermarkSheetTest::Sheet() {
  return GetActiveWindow();
}

HWND WatermarkSheetTest::Page() {
  return PropSheet_GetCurrentPageHwnd(Sheet());
}

std::u16string WatermarkSheetTest::ItemText(int id) {
  WCHAR text[512] = {};
  GetWindowTextW(Item(id), text, 512);
  return text;
}

bool WatermarkSheetTest::ApplyEnabled() {
  return IsWindowEnabled(GetDlgItem(Sheet(), IDC_APPLYNOW)) != FALSE;
}

std::vector<std::u16string> WatermarkSheetTest::Entries(int comboId) {
  std::vector<std::u16string> entries;
  const auto count = static_cast<int>(SendMessageW(Item(comboId), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(Item(comboId), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

int WatermarkSheetTest::Selection(int comboId) {
  return static_cast<int>(SendMessageW(Item(comboId), CB_GETCURSEL, 0, 0));
}

int WatermarkSheetTest::SliderPos(int id) {
  return static_cast<int>(SendMessageW(Item(id), TBM_GETPOS, 0, 0));
}

void WatermarkSheetTest::Click(int id) {
  sim::click(Item(id));
}

void WatermarkSheetTest::Select(int comboId, std::u16string_view entry) {
  EXPECT_TRUE(sim::select_item(Item(comboId), entry));
}

void WatermarkSheetTest::TypeInto(int id, std::u16string_view text) {
  sim::type_into(Item(id), text);
}

void WatermarkSheetTest::TypeInto(HWND edit, std::u16string_view text) {
  sim::type_into(edit, text);
}

HWND WatermarkSheetTest::ComboEdit(int comboId) {
  return FindWindowExW(Item(comboId), nullptr, u"Edit", nullptr);
}

std::u16string WatermarkSheetTest::Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

void WatermarkSheetTest::Press(UINT key) {
  sim::press(key);
}

void WatermarkSheetTest::DragThumb(int sliderId, POINT client) {
  const HWND slider = Item(sliderId);
  RECT thumb{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  POINT to = client;
  ClientToScreen(slider, &from);
  ClientToScreen(slider, &to);
  using vwin::user::InputKind;
  PushMouse(InputKind::mouse_move, from);
  PushMouse(InputKind::button_down, from);
  PushMouse(InputKind::mouse_move, to);
  PushMouse(InputKind::button_up, to);
  sim::settle();
}

void WatermarkSheetTest::PressButton(int button) {
  PropSheet_PressButton(Sheet(), button);
  sim::settle();
}

void WatermarkSheetTest::Repaint() {
  RedrawWindow(Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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
  return pixels.color_of(pixels.pixel(client.x - window.left + x, client.y - window.top + y));
}

SIZE WatermarkSheetTest::PreviewSize() {
  RECT client{};
  GetClientRect(Item(IDC_WATERMARK_PREVIEW), &client);
  return SIZE{client.right, client.bottom};
}
