// The protocol both property sheet operations share, and the document sheet's initialisation, through a
// host callback that records every call.
#include "core/sheet_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "core/plugin_state.h"
#include "errhandlingapi.h"
#include "pages/code_1d_page.h"
#include "pages/code_2d_page.h"
#include "pages/main_page.h"
#include "pages/operation_page.h"
#include "pages/version_page.h"
#include "pages/watermark_page.h"
#include "sheet_fixture.h"

namespace {

// With this flag set in dwFlags, the page record's hActCtx is used when the page is made.
constexpr DWORD kUseFusionContext = 0x00004000;  // PSP_USEFUSIONCONTEXT

using SheetOperation = std::function<HRESULT(OemUiPlugin*, PPROPSHEETUI_INFO, LPARAM)>;

struct Sheet {
  const char* name;
  SheetOperation call;
};

// Each protocol test below runs once per entry, so a rule it checks holds for the document sheet
// and the device sheet alike.
const Sheet kSheets[] = {
    {"document sheet", [](OemUiPlugin* p, PPROPSHEETUI_INFO i, LPARAM l) { return p->DocumentPropertySheets(i, l); }},
    {"device sheet", [](OemUiPlugin* p, PPROPSHEETUI_INFO i, LPARAM l) { return p->DevicePropertySheets(i, l); }},
};

class SheetProtocolTest : public SheetTest {};

// Each wrong version, and a null record, must fail with E_FAIL and ERROR_INVALID_PARAMETER, leave
// Result as it still reads kUntouchedResult, and reach the host callback not once.
TEST_F(SheetProtocolTest, ARecordOfAnotherVersionOrNoRecordFails) {
  for (const auto& sheet : kSheets) {
    for (const WORD version : {WORD{0x0101}, WORD{0}, WORD{0x0200}}) {
      SCOPED_TRACE(::testing::Message() << sheet.name << " version " << version);
      PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT);
      info.Version = version;
      // Setting the sentinel before each call shows that the failing call itself sets the last
      // error, not an earlier step.
      SetLastError(kSentinel);
      EXPECT_EQ(sheet.call(plugin_, &info, 0), E_FAIL);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      EXPECT_EQ(info.Result, kUntouchedResult);
    }
    SetLastError(kSentinel);
    EXPECT_EQ(sheet.call(plugin_, nullptr, 0), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // One check after both loops covers every failing call of both sheets: none of them calls the
  // host's sheet callback.
  EXPECT_TRUE(Calls().empty());
}

// Each reason other than initialisation succeeds without touching the last error and leaves its
// own Result: 1 for the info header and destroy, the host's value for set result, 0 for the icon,
// and Result unchanged for before-init and an unknown reason.
TEST_F(SheetProtocolTest, ReasonsOtherThanInitialisation) {
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  SETRESULT_INFO setResult{};
  setResult.cbSize = sizeof setResult;
  setResult.Result = CPSUI_RESTARTWINDOWS;
  struct Case {
    const char* name;
    WORD reason;
    LPARAM lParam;
    ULONG_PTR result;
  } const cases[] = {
      {"info header", PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header), 1},
      {"destroy", PROPSHEETUI_REASON_DESTROY, 0, 1},
      {"set result", PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&setResult), CPSUI_RESTARTWINDOWS},
      {"icon", PROPSHEETUI_REASON_GET_ICON, 0, 0},
      {"before init", PROPSHEETUI_REASON_BEFORE_INIT, 0, kUntouchedResult},
      {"unknown reason", 99, 0, kUntouchedResult},
  };
  for (const auto& sheet : kSheets) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << sheet.name << ", " << c.name);
      PROPSHEETUI_INFO info = Info(c.reason);
      SetLastError(kSentinel);
      EXPECT_EQ(sheet.call(plugin_, &info, c.lParam), S_OK);
      // The last error still reading the sentinel shows that these successful reasons never set
      // it.
      EXPECT_EQ(GetLastError(), kSentinel);
      EXPECT_EQ(info.Result, c.result);
    }
    // The info-header case fills the header's title; it is cleared after each sheet so that the
    // second sheet's check cannot pass on the first sheet's pointer.
    ASSERT_NE(header.pTitle, nullptr);
    EXPECT_EQ(std::u16string_view(header.pTitle), u"OEM UI Page");
    header.pTitle = nullptr;
  }
  EXPECT_TRUE(Calls().empty());
}

// Initialising the document sheet stores the host's sheet handle, callback and UI parameter record
// in its context, then adds six pages through the callback in a fixed order.
TEST_F(SheetProtocolTest, DocumentSheetKeepsTheHostsRecordsAndAddsItsPagesInOrder) {
  OEMUIPSPARAM uiParam{};
  uiParam.cbSize = sizeof uiParam;
  PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(&uiParam));
  ASSERT_EQ(plugin_->DocumentPropertySheets(&info, 0), S_OK);

  const DocSheetContext& context = plugin_->documentSheet();
  EXPECT_EQ(context.hComPropSheet, SheetHandle());
  EXPECT_EQ(context.pfnComPropSheet, &RecordingCallback);
  EXPECT_EQ(context.uiParam, &uiParam);
  // Initialisation leaves the page handle at kAllBitsSet; a later test shows it is reported in
  // that form.
  EXPECT_EQ(context.pageHandle, kAllBitsSet);
  struct Page {
    WORD dialog;
    DLGPROC procedure;
    std::u16string_view title;
  };
  const Page pages[] = {{128, MainPageProc, u"Main"},           {131, WatermarkPageProc, u"Water Mark"},
                        {103, OperationPageProc, u"Operation"}, {117, Code1DPageProc, u"1D Code"},
                        {118, Code2DPageProc, u"2D Code"},      {105, VersionPageDocumentProc, u"Version"}};
  // Each recorded call must be one page add, so initialisation makes no other callback call.
  ASSERT_EQ(Calls().size(), std::size(pages));
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    SCOPED_TRACE(i);
    const SheetCall& add = Calls()[i];
    EXPECT_EQ(add.sheet, SheetHandle());
    EXPECT_EQ(add.function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
    EXPECT_EQ(add.lParam2, 0);
    EXPECT_EQ(add.page.dwSize, sizeof(PROPSHEETPAGEW));
    EXPECT_TRUE(add.page.dwFlags & PSP_USETITLE);
    EXPECT_EQ(add.page.hInstance, PluginModule());
    EXPECT_EQ(add.page.pszTemplate, MAKEINTRESOURCEW(pages[i].dialog));
    EXPECT_EQ(std::u16string_view(add.page.pszTitle), pages[i].title);
    EXPECT_EQ(add.page.pfnDlgProc, pages[i].procedure);
    // Every page gets the context's address as its lParam, which lets its dialog procedure reach
    // the stored host records.
    EXPECT_EQ(add.page.lParam, reinterpret_cast<LPARAM>(&context));
  }
  // Result ends as what the callback returned for its last call, the sixth page add:
  // CallbackResult(5), that is 0x1005.
  EXPECT_EQ(info.Result, static_cast<ULONG_PTR>(CallbackResult(std::size(pages) - 1)));
}

// DescribePage reads the activation context from the process-wide state each time it is called, so
// one record per state is checked.
TEST_F(SheetProtocolTest, APageUsesTheActivationContextOnlyWhenThereIsOne) {
  const auto page = [] { return DescribePage(105, u"Title", VersionPageDocumentProc, 0); };
  // The process-wide value is saved and put back at the end so that later tests see it unchanged.
  const HANDLE saved = Plugin().activationContext;
  const HANDLE context = reinterpret_cast<HANDLE>(0x7070);
  Plugin().activationContext = context;
  EXPECT_EQ(page().dwFlags, static_cast<DWORD>(PSP_USETITLE | kUseFusionContext));
  EXPECT_EQ(page().hActCtx, context);
  Plugin().activationContext = nullptr;
  EXPECT_FALSE(page().dwFlags & kUseFusionContext);
  EXPECT_EQ(page().hActCtx, nullptr);
  Plugin().activationContext = saved;
}

// After initialisation, reporting an applied page calls the callback with CPSFUNC_SET_RESULT, the
// stored page handle as it is, and CPSUI_OK.
TEST_F(SheetProtocolTest, AnAppliedDocumentPageReportsWithTheUnchangedPageHandle) {
  PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT);
  ASSERT_EQ(plugin_->DocumentPropertySheets(&info, 0), S_OK);
  ReportPageApplied(plugin_->documentSheet());
  ASSERT_FALSE(Calls().empty());
  const SheetCall& report = Calls().back();
  EXPECT_EQ(report.sheet, SheetHandle());
  EXPECT_EQ(report.function, static_cast<UINT>(CPSFUNC_SET_RESULT));
  EXPECT_EQ(report.lParam1, kAllBitsSet);
  EXPECT_EQ(report.lParam2, CPSUI_OK);
}

}  // namespace
