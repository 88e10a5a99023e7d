// Property sheets driven by a person: the PSN_* notifications the pages receive, in order, and what their
// answers do to the sheet.
#include <algorithm>
#include <map>
#include <utility>

#include "automation/automation.h"
#include "comctl_test.h"
#include "errhandlingapi.h"
#include "prsht.h"
#include "winerror.h"

namespace vwin::comctl::testing {
namespace {

// Logs every notification and PSM_QUERYSIBLINGS that page_proc receives as (page number, code)
// pairs in the globals below. Tests queue answers per page and code, and answer_for hands them
// out. PropertySheetTest builds page records with page(), and run() opens a modal sheet from them
// while a list of steps acts as a person would, clicking tabs and buttons found through
// sheet_window. page_proc sets sheet_window only when a page dialog is initialised, so steps that
// use tab(), button() or current() rely on a page having been made. SetUp clears all of this
// shared state before each test.
constexpr UINT kInit = WM_INITDIALOG;  // logged as the page's "code" when its dialog is made

// One logged event: the page's number, taken from its record's lParam, and the notification code
// or kInit. The defaulted == lets whole expected sequences be compared at once.
struct PageEvent {
  int page = 0;
  UINT code = 0;
  bool operator==(const PageEvent&) const = default;
};

// Shared by page_proc and the tests, and filled in the order the pages receive their messages.
std::vector<PageEvent> events;
std::map<std::pair<int, UINT>, std::vector<LRESULT>> answers;  // answered in turn, the last one kept
// Each (page number, PSPCB_* message) that page_callback receives, in order of arrival.
std::vector<std::pair<int, UINT>> callbacks;
// The sheet's window, taken as a page's parent in page_proc; it stays null until the first page
// dialog is initialised.
HWND sheet_window = nullptr;

// Returns the queued answer at the front for this page and code, or 0 when nothing is queued. The
// front value is removed only while more remain, so {TRUE, FALSE} gives TRUE on the first call and
// FALSE on every later one.
LRESULT answer_for(int page, UINT code) {
  auto it = answers.find({page, code});
  if (it == answers.end() || it->second.empty()) return 0;
  const LRESULT value = it->second.front();
  if (it->second.size() > 1) it->second.erase(it->second.begin());
  return value;
}

// The dialog procedure shared by every page; it tells the pages apart by the number it stores in
// GWLP_USERDATA.
INT_PTR CALLBACK page_proc(HWND hwnd, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // For a property sheet page, the lparam of WM_INITDIALOG points at its PROPSHEETPAGEW, whose
    // lParam holds the number given to page().
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
    // Kept here because later messages carry no record, yet they must still be logged against the
    // right page.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, record->lParam);
    sheet_window = GetParent(hwnd);
    events.push_back({static_cast<int>(record->lParam), kInit});
    return TRUE;
  }
  const int page = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == PSM_QUERYSIBLINGS) {
    events.push_back({page, PSM_QUERYSIBLINGS});
    // A dialog procedure hands back a message's result through DWLP_MSGRESULT and returns TRUE to
    // say it handled the message. Returning the answer directly would lose it.
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, answer_for(page, PSM_QUERYSIBLINGS));
    return TRUE;
  }
  // Any other message falls to the default dialog handling and is not logged.
  if (message != WM_NOTIFY) return FALSE;
  const auto* header = reinterpret_cast<const PSHNOTIFY*>(lparam);
  events.push_back({page, header->hdr.code});
  // Same DWLP_MSGRESULT rule as above: the sheet reads the page's answer to a PSN_* code from
  // there.
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, answer_for(page, header->hdr.code));
  return TRUE;
}

// Logs every callback message with the page's number. Returning nonzero lets PSPCB_CREATE go
// ahead.
UINT CALLBACK page_callback(HWND, UINT message, PROPSHEETPAGEW* record) {
  callbacks.push_back({static_cast<int>(record->lParam), message});
  return 1;
}

class PropertySheetTest : public ComctlTest {
 protected:
  // The globals outlive each test, so they are reset here. Putting sheet_window back to null keeps
  // a handle from an earlier sheet out of the next test.
  void SetUp() override {
    ComctlTest::SetUp();
    events.clear();
    answers.clear();
    callbacks.clear();
    sheet_window = nullptr;
  }

  // Builds a record for page `number`: 0 uses the General template and any other number uses the
  // Paper one. PSP_DLGINDIRECT is always ORed in because pResource holds an in-memory template, so
  // flags such as PSP_USETITLE or PSP_USECALLBACK only add to it. pfnCallback is always set, but
  // the sheet calls it only for pages that carry PSP_USECALLBACK.
  PROPSHEETPAGEW page(int number, DWORD flags = PSP_DLGINDIRECT, LPCWSTR title = nullptr) {
    PROPSHEETPAGEW record{};
    record.dwSize = sizeof(record);
    record.dwFlags = flags | PSP_DLGINDIRECT;
    record.pResource = number == 0 ? first_.get() : second_.get();
    record.pszTitle = title;
    record.pfnDlgProc = page_proc;
    record.lParam = number;
    record.pfnCallback = page_callback;
    return record;
  }

  // Opens a modal sheet over the records and returns what PropertySheetW returns. records is taken
  // by value, so ppsp points at storage that lives for the whole call. A modal PropertySheetW
  // returns only after the sheet closes, so the steps can act only from inside its message loop,
  // and the last step has to close the sheet; the test then expects script.finished().
  INT_PTR run(std::vector<PROPSHEETPAGEW> records, std::vector<std::function<void()>> steps) {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.pszCaption = u"Printer";
    header.nPages = static_cast<UINT>(records.size());
    header.ppsp = records.data();
    Script script(std::move(steps));
    const INT_PTR result = PropertySheetW(&header);
    EXPECT_TRUE(script.finished());
    return result;
  }

  static HWND tab() { return PropSheet_GetTabControl(sheet_window); }
  static HWND button(int id) { return GetDlgItem(sheet_window, id); }
  static void click_button(int id) { Person::click_center(button(id)); }
  // Clicks the centre of tab `index`, using the rectangle TCM_GETITEMRECT gives in the tab
  // control's client coordinates.
  static void click_tab(int index) {
    RECT rect{};
    SendMessageW(tab(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    Person::click(tab(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }
  static HWND current() { return PropSheet_GetCurrentPageHwnd(sheet_window); }
  static int current_number() { return static_cast<int>(GetWindowLongPtrW(current(), GWLP_USERDATA)); }

  // The two in-memory page templates. Their captions, General and Paper, become the tab titles
  // unless a page sets PSP_USETITLE.
  DialogTemplate first_{WS_CHILD | WS_DISABLED | WS_CAPTION, u"General", 150, 80};
  DialogTemplate second_{WS_CHILD | WS_DISABLED | WS_CAPTION, u"Paper", 180, 60};
};

TEST_F(PropertySheetTest, OkAfterVisitingBothPagesAppliesEveryPageInOrder) {
  const INT_PTR result = run({page(0), page(1)}, {[] { click_tab(1); }, [] { click_button(IDOK); }});
  // Page 1's dialog is made only when its tab is first chosen, after page 0 has given up
  // activation. OK then sends PSN_KILLACTIVE only to the current page, and PSN_APPLY to both pages
  // in page order.
  const std::vector<PageEvent> expected = {
      {0, kInit},         {0, PSN_SETACTIVE},  {0, PSN_KILLACTIVE}, {1, kInit},
      {1, PSN_SETACTIVE}, {1, PSN_KILLACTIVE}, {0, PSN_APPLY},      {1, PSN_APPLY},
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(result, 1);
}

TEST_F(PropertySheetTest, CancelAsksTheCurrentPageThenResetsThePagesMade) {
  const INT_PTR result = run({page(0), page(1)}, {[] { click_button(IDCANCEL); }});
  // Page 1 was never shown, so its dialog was never made and it receives neither PSN_QUERYCANCEL
  // nor PSN_RESET.
  const std::vector<PageEvent> expected = {{0, kInit}, {0, PSN_SETACTIVE}, {0, PSN_QUERYCANCEL}, {0, PSN_RESET}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(result, 0);
}

TEST_F(PropertySheetTest, QueryCancelAnsweredTrueKeepsTheSheetOpen) {
  // The first Cancel gets TRUE, which refuses it. The second Cancel gets FALSE and closes the
  // sheet.
  answers[{0, PSN_QUERYCANCEL}] = {TRUE, FALSE};
  bool open_after_refusal = false;
  const INT_PTR result =
      run({page(0)}, {[] { click_button(IDCANCEL); }, [&] { open_after_refusal = IsWindow(sheet_window) != FALSE; },
                      [] { click_button(IDCANCEL); }});
  EXPECT_TRUE(open_after_refusal);
  EXPECT_EQ(result, 0);
}

TEST_F(PropertySheetTest, ApplyIsEnabledByChangedAndDisabledByUnchanged) {
  std::vector<BOOL> enabled;
  auto look = [&] { enabled.push_back(IsWindowEnabled(button(IDC_APPLYNOW))); };
  // The four looks read the Apply button: FALSE at the start, TRUE after Changed, FALSE after
  // UnChanged, and FALSE again after Changed followed by a click on Apply.
  const INT_PTR result =
      run({page(0), page(1)}, {look,
                               [&] {
                                 PropSheet_Changed(sheet_window, current());
                                 look();
                               },
                               [&] {
                                 PropSheet_UnChanged(sheet_window, current());
                                 look();
                               },
                               [&] { PropSheet_Changed(sheet_window, current()); }, [] { click_button(IDC_APPLYNOW); },
                               look, [] { click_button(IDCANCEL); }});
  EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}));
  // Only page 0 exists, and events[0] and events[1] are its kInit and PSN_SETACTIVE. So events 2
  // to 4 are what the click on Apply sent to the current page. The ASSERT_GE keeps the slice
  // inside the vector.
  const std::vector<PageEvent> after_apply = {{0, PSN_KILLACTIVE}, {0, PSN_APPLY}, {0, PSN_SETACTIVE}};
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(std::vector<PageEvent>(events.begin() + 2, events.begin() + 5), after_apply);
  EXPECT_EQ(result, 1) << "Cancel after Apply still reports the applied changes";
}

// answer_of_second is what page 1 returns to its first PSN_APPLY; page_after is the page the sheet
// should show after that refusal.
struct ApplyCase {
  const char* name;
  LRESULT answer_of_second;
  int page_after;
};

class PropertySheetApplyTest : public PropertySheetTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(PropertySheetApplyTest, RefusedApplyKeepsTheSheetOpen) {
  // Page 1 refuses its first PSN_APPLY and accepts the next, so the first OK leaves the sheet open
  // and the second OK closes it. Both tabs are visited first so that page 1 exists and receives
  // PSN_APPLY while page 0 is current. With PSNRET_INVALID the sheet moves to the refusing page 1;
  // with PSNRET_INVALID_NOCHANGEPAGE it stays on page 0.
  answers[{1, PSN_APPLY}] = {GetParam().answer_of_second, PSNRET_NOERROR};
  bool open = false;
  int page_after = -1;
  const INT_PTR result =
      run({page(0), page(1)}, {[] { click_tab(1); }, [] { click_tab(0); }, [] { click_button(IDOK); },
                               [&] {
                                 open = IsWindow(sheet_window) != FALSE;
                                 page_after = current_number();
                               },
                               [] { click_button(IDOK); }});
  EXPECT_TRUE(open);
  EXPECT_EQ(page_after, GetParam().page_after);
  EXPECT_EQ(result, 1);
}

// The last argument names each instance after its case, giving names ending in /Invalid and
// /InvalidNoChangePage.
INSTANTIATE_TEST_SUITE_P(Answers, PropertySheetApplyTest,
                         ::testing::Values(ApplyCase{"Invalid", PSNRET_INVALID, 1},
                                           ApplyCase{"InvalidNoChangePage", PSNRET_INVALID_NOCHANGEPAGE, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PropertySheetTest, KillActiveAnsweredTrueRefusesThePageChange) {
  // TRUE in answer to PSN_KILLACTIVE stops page 0 from losing activation. So the click on tab 1
  // leaves both the current page and the tab selection at 0, and page 1's dialog is never made.
  answers[{0, PSN_KILLACTIVE}] = {TRUE};
  int page_after = -1;
  LRESULT tab_after = -1;
  run({page(0), page(1)}, {[] { click_tab(1); },
                           [&] {
                             page_after = current_number();
                             tab_after = TabCtrl_GetCurSel(tab());
                           },
                           [] { click_button(IDCANCEL); }});
  EXPECT_EQ(page_after, 0);
  EXPECT_EQ(tab_after, 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), PageEvent{1, kInit}), 0);
}

TEST_F(PropertySheetTest, TitlesComeFromTheTemplateOrThePage) {
  std::vector<std::u16string> titles;
  auto read_titles = [&] {
    for (int i = 0; i < TabCtrl_GetItemCount(tab()); ++i) {
      WCHAR text[32]{};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 32;
      TabCtrl_GetItem(tab(), i, &item);
      titles.push_back(text);
    }
  };
  // The titles are read twice. The first read gives page 0's template caption and page 1's
  // pszTitle. The second comes after tab 0's text is set directly in the tab control, which leaves
  // page 1's title as it was.
  run({page(0), page(1, PSP_USETITLE, u"Layout")}, {read_titles,
                                                    [&] {
                                                      TCITEMW item{};
                                                      item.mask = TCIF_TEXT;
                                                      item.pszText = const_cast<LPWSTR>(u"Renamed");
                                                      TabCtrl_SetItem(tab(), 0, &item);
                                                      read_titles();
                                                    },
                                                    [] { click_button(IDCANCEL); }});
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"General", u"Layout", u"Renamed", u"Layout"}));
}

TEST_F(PropertySheetTest, ThePersonChoosesATabByItsTitle) {
  bool unknown_found = true;
  // Page 1's title carries an & mnemonic marker, yet select_tab is expected to find it by the
  // plain text and to return false for a title that no tab has.
  run({page(0), page(1, PSP_USETITLE, u"&Layout")},
      {[&] {
         EXPECT_TRUE(vwin::user::sim::select_tab(sheet_window, u"Layout"));
         unknown_found = vwin::user::sim::select_tab(sheet_window, u"Ports");
       },
       [] { click_button(IDCANCEL); }});
  EXPECT_FALSE(unknown_found);
  EXPECT_NE(std::find(events.begin(), events.end(), PageEvent{1, PSN_SETACTIVE}), events.end());
}

TEST_F(PropertySheetTest, PagesAddedOneByOneAreReachedBySetCurSel) {
  std::vector<LRESULT> results;
  int page_after = -1;
  // Page 1 is added while the sheet runs, as the handle from CreatePropertySheetPageW. Choosing it
  // by index 1 with a null page handle makes it current. The 42 is queued before the query, so
  // page 0, answering 0, lets the query go on to page 1, whose 42 becomes the result. Because page
  // 1 has PSP_USECALLBACK, the test expects ADDREF, CREATE and RELEASE in that order.
  run({page(0)}, {[&] {
                    PROPSHEETPAGEW record = page(1, PSP_USECALLBACK);
                    results.push_back(PropSheet_AddPage(sheet_window, CreatePropertySheetPageW(&record)));
                    results.push_back(TabCtrl_GetItemCount(tab()));
                    results.push_back(PropSheet_SetCurSel(sheet_window, nullptr, 1));
                    page_after = current_number();
                    answers[{1, PSM_QUERYSIBLINGS}] = {42};
                    results.push_back(PropSheet_QuerySiblings(sheet_window, 1, 2));
                  },
                  [] { PropSheet_PressButton(sheet_window, PSBTN_CANCEL); }});
  EXPECT_EQ(results, (std::vector<LRESULT>{TRUE, 2, TRUE, 42}));
  EXPECT_EQ(page_after, 1);
  const std::vector<std::pair<int, UINT>> expected = {{1, PSPCB_ADDREF}, {1, PSPCB_CREATE}, {1, PSPCB_RELEASE}};
  EXPECT_EQ(callbacks, expected);
}

TEST_F(PropertySheetTest, PressButtonOkClosesTheSheet) {
  // PSBTN_OK acts like a click on OK, so the sheet closes after page 0's PSN_APPLY.
  const INT_PTR result = run({page(0)}, {[] { PropSheet_PressButton(sheet_window, PSBTN_OK); }});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(events.back(), (PageEvent{0, PSN_APPLY}));
}

TEST_F(PropertySheetTest, BadArgumentsFail) {
  // The last error is set beforehand, so a matching ERROR_INVALID_PARAMETER afterwards must have
  // come from the call itself.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(PropertySheetW(nullptr), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  PROPSHEETPAGEW record{};
  // A dwSize of 8 is far smaller than a PROPSHEETPAGEW, so CreatePropertySheetPageW returns null.
  record.dwSize = 8;
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CreatePropertySheetPageW(&record), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(DestroyPropertySheetPage(nullptr));
}

TEST_F(PropertySheetTest, RemovePageDestroysItAndTheNextPageBecomesCurrent) {
  std::vector<LRESULT> state;
  // Page 0 is marked changed and then removed. The test expects one tab left, page 1 current at
  // tab index 0, and Apply disabled. Page 1's RELEASE callback is expected last, once the sheet
  // closes.
  run({page(0), page(1, PSP_USECALLBACK)}, {[&] {
                                              PropSheet_Changed(sheet_window, current());
                                              PropSheet_RemovePage(sheet_window, 0, nullptr);
                                              state.push_back(TabCtrl_GetItemCount(tab()));
                                              state.push_back(current_number());
                                              state.push_back(TabCtrl_GetCurSel(tab()));
                                              state.push_back(IsWindowEnabled(button(IDC_APPLYNOW)));
                                            },
                                            [] { click_button(IDCANCEL); }});
  EXPECT_EQ(state, (std::vector<LRESULT>{1, 1, 0, FALSE}));
  EXPECT_EQ(callbacks.back(), (std::pair<int, UINT>{1, PSPCB_RELEASE}));
}

TEST_F(PropertySheetTest, CancelToCloseDisablesCancelAndRenamesOk) {
  std::u16string ok_text;
  BOOL cancel_enabled = TRUE;
  // Escape is pressed while Cancel is disabled, and the sheet must still be open for the next
  // step's click on OK, which ends with PSN_APPLY and a result of 1.
  const INT_PTR result = run({page(0)}, {[] { PropSheet_CancelToClose(sheet_window); },
                                         [&] {
                                           WCHAR text[32]{};
                                           GetWindowTextW(button(IDOK), text, 32);
                                           ok_text = text;
                                           cancel_enabled = IsWindowEnabled(button(IDCANCEL));
                                           Person::key(VK_ESCAPE);
                                         },
                                         [] { click_button(IDOK); }});
  EXPECT_EQ(ok_text, u"Close");
  EXPECT_FALSE(cancel_enabled);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(events.back(), (PageEvent{0, PSN_APPLY}));
}

// A modeless sheet: PropertySheet returns its window at once, the program's own loop hands it the
// messages through PSM_ISDIALOGMESSAGE, and after OK the current page is gone so the program destroys it.
TEST_F(PropertySheetTest, AModelessSheetRunsInTheProgramsLoop) {
  std::vector<PROPSHEETPAGEW> records{page(0), page(1)};
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  header.pszCaption = u"Printer";
  header.nPages = 2;
  header.ppsp = records.data();
  // With PSH_MODELESS, PropertySheetW returns the sheet's window handle instead of a result code.
  // records stays alive in this scope because the sheet keeps working after the call returns.
  const auto sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
  ASSERT_TRUE(IsWindow(sheet));
  EXPECT_TRUE(IsWindowVisible(sheet));
  EXPECT_EQ(sheet_window, sheet);
  PropSheet_Changed(sheet, current());
  Person::key(VK_RETURN);  // the default button, OK, through the dialog manager
  int handled = 0;
  MSG msg;
  // Drains the queued messages. PropSheet_IsDialogMessage takes the ones meant for the sheet, and
  // anything it does not take is translated and dispatched as an ordinary loop would do.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (PropSheet_IsDialogMessage(sheet, &msg)) {
      ++handled;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EXPECT_GT(handled, 0);
  EXPECT_EQ(events.back(), (PageEvent{0, PSN_APPLY}));
  // A modeless sheet is not destroyed by OK. A null current page is how the program learns that
  // the sheet has finished and may be destroyed.
  EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), nullptr);
  EXPECT_TRUE(DestroyWindow(sheet));
  EXPECT_FALSE(IsWindow(sheet));
}

}  // namespace
}  // namespace vwin::comctl::testing
