/*
 * Runs a property sheet modally while a StepRunner feeds it the test's steps. A first step
 * inserted ahead of the test's own records the sheet window in g_sheet, and every static reader
 * and action finds its controls from there. Item prefers the modal dialog over the current page,
 * and any active window other than the sheet counts as that dialog. Host callbacks go into one
 * static list, which each fixture's construction clears.
 */
#include "pages/tests/sheet_fixture.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "sheet_steps.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;
using vwin::testing::StepRunner;

// Null outside RunSheet and until its first step has run.
HWND g_sheet = nullptr;
// Kept in a global because the inserted first step is a lambda without captures.
std::function<HWND()> g_sheetOf;

}  // namespace

PageSheetTest::PageSheetTest(const vwin::testing::MachineSpec& spec) : PluginMachineTest(spec) {
  // The list is static and shared, so it is emptied for every new test.
  HostCalls().clear();
  vwin::user::clear_message_boxes();
}

PageSheetTest::~PageSheetTest() {
  g_sheet = nullptr;
  g_sheetOf = nullptr;
}

INT_PTR PageSheetTest::RunSheet(std::vector<PROPSHEETPAGEW> pages, LPCWSTR caption, std::vector<Step> steps) {
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  // PSH_PROPSHEETPAGE makes the sheet create the pages itself from the page records.
  header.dwFlags = PSH_PROPSHEETPAGE;
  header.hInstance = PluginResources();
  header.pszCaption = caption;
  header.nPages = static_cast<UINT>(pages.size());
  header.ppsp = pages.data();
  return RunSheet(header, std::move(steps));
}

INT_PTR PageSheetTest::RunSheet(PROPSHEETHEADERW& header, std::vector<Step> steps, std::function<HWND()> sheetOf) {
  g_sheetOf = std::move(sheetOf);
  // The sheet is active when the first step runs.
  steps.insert(steps.begin(), [] { g_sheet = g_sheetOf ? g_sheetOf() : GetActiveWindow(); });
  StepRunner runner(std::move(steps), [] { return Sheet(); });
  const INT_PTR result = PropertySheetW(&header);
  // Fails the test when the sheet ended before all the steps had run.
  EXPECT_TRUE(runner.finished());
  // Cleared so that readers used after the sheet has ended do not touch its destroyed window.
  g_sheet = nullptr;
  return result;
}

void PageSheetTest::UseLanguage(std::u16string_view file, std::u16string_view text) {
  WriteIni(UserFile(file), text);
  // The first-run value is set to FALSE and the language value names the file; RefreshLanguagePath
  // then reads them again.
  SetLanguageValue(kIsFirstRunValue, u"FALSE");
  SetLanguageValue(kLanguageValue, file);
  RefreshLanguagePath();
}

std::vector<HostCall>& PageSheetTest::HostCalls() {
  // A function-local static, so the callback, which has no fixture instance, can record into it.
  static std::vector<HostCall> calls;
  return calls;
}

LONG_PTR CALLBACK PageSheetTest::HostCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  HostCalls().push_back(HostCall{sheet, function, lParam1, lParam2});
  return 1;
}

HWND PageSheetTest::Sheet() {
  return g_sheet;
}

HWND PageSheetTest::Page() {
  return PropSheet_GetCurrentPageHwnd(g_sheet);
}

HWND PageSheetTest::Dialog() {
  const HWND active = GetActiveWindow();
  // When the sheet itself is active, there is no dialog. Any other active window, a message box
  // included, counts as one.
  return active != g_sheet ? active : nullptr;
}

HWND PageSheetTest::Item(int id) {
  const HWND dialog = Dialog();
  // Falls back to the current page when no dialog is open.
  return GetDlgItem(dialog ? dialog : Page(), id);
}

HWND PageSheetTest::PageItem(int id) {
  return GetDlgItem(Page(), id);
}

std::u16string PageSheetTest::TextOf(HWND window) {
  return vwin::testing::window_text(window);
}

bool PageSheetTest::Checked(int id) {
  return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool PageSheetTest::Enabled(int id) {
  return IsWindowEnabled(Item(id)) != FALSE;
}

bool PageSheetTest::ApplyEnabled() {
  return IsWindowEnabled(GetDlgItem(g_sheet, IDC_APPLYNOW)) != FALSE;
}

std::vector<std::u16string> PageSheetTest::Entries(int id) {
  return vwin::testing::combo_entries(Item(id));
}

int PageSheetTest::Selection(int id) {
  return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
}

std::u16string PageSheetTest::SelectedText(int id) {
  return vwin::testing::combo_selection(Item(id));
}

int PageSheetTest::SliderPos(int id) {
  return static_cast<int>(SendMessageW(Item(id), TBM_GETPOS, 0, 0));
}

HWND PageSheetTest::ComboEdit(int id) {
  // Looks for the combo box's child window of class Edit; a combo box without one yields nullptr.
  return FindWindowExW(Item(id), nullptr, u"Edit", nullptr);
}

std::vector<std::u16string> PageSheetTest::TabTitles(HWND sheet) {
  return vwin::testing::tab_titles(sheet);
}

std::u16string PageSheetTest::Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

HWND PageSheetTest::TooltipOf(HWND owner) {
  return vwin::testing::tooltip_of(owner);
}

std::u16string PageSheetTest::TipText(HWND tip, HWND control) {
  return vwin::testing::tip_text(tip, control);
}

void PageSheetTest::Click(int id) {
  sim::click(Item(id));
}

void PageSheetTest::Choose(int id, std::u16string_view entry) {
  EXPECT_TRUE(sim::select_item(Item(id), entry)) << "no entry to choose";
}

void PageSheetTest::SetCheck(int id, bool checked) {
  EXPECT_TRUE(sim::set_checked(Item(id), checked ? BST_CHECKED : BST_UNCHECKED));
}

void PageSheetTest::TypeInto(int id, std::u16string_view text) {
  sim::type_into(Item(id), text);
}

void PageSheetTest::TypeInto(HWND edit, std::u16string_view text) {
  sim::type_into(edit, text);
}

void PageSheetTest::ReplaceText(int id, std::u16string_view text) {
  // The click focuses the field, and Home then Shift+End selects all of its text. Typing "25" over
  // "100" selects "100", the '2' replaces it, and the '5' follows.
  sim::click(Item(id));
  sim::press(VK_HOME);
  sim::press(VK_END, {VK_SHIFT});
  if (text.empty())
    sim::press(VK_DELETE);
  else
    sim::type(text);
}

void PageSheetTest::Press(UINT key, std::initializer_list<UINT> modifiers) {
  sim::press(key, modifiers);
}

void PageSheetTest::DragThumb(int id, POINT client) {
  const HWND slider = Item(id);
  RECT thumb{};
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // The thumb's centre: a thumb of {10, 2, 20, 18} gives (15, 10).
  POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  POINT to = client;
  // Both points are moved into screen coordinates before the drag.
  ClientToScreen(slider, &from);
  ClientToScreen(slider, &to);
  sim::drag(from, to);
}

void PageSheetTest::PressButton(int button) {
  PropSheet_PressButton(g_sheet, button);
  // Lets the sheet process what the press caused before the next step runs.
  sim::settle();
}

void PageSheetTest::ClickTab(int index, HWND sheet) {
  vwin::testing::click_tab(sheet, index);
}

void PageSheetTest::Repaint(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

RECT PageSheetTest::PlaceOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // Maps from screen coordinates to the parent's client area, treating the RECT as two POINTs.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT PageSheetTest::TemplatePlace(HWND dialog, const RECT& dialogUnits) {
  RECT size = dialogUnits;  // position and size are converted each on its own, as dialogs do
  MapDialogRect(dialog, &size);
  // MapDialogRect converts the four values as given, and the right and bottom edges are then built
  // from them. For example, {19, 18, 76, 14} gives a right edge of mapped 19 plus mapped 76.
  return RECT{size.left, size.top, size.left + size.right, size.top + size.bottom};
}
