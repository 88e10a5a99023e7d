/*
 * SetUp points the page's context at a record filled with defaults and at the recording host
 * callback. RunOperationSheet loads the texts the page reads, then shows the Operation page alone
 * in a sheet, with the context as the page's lParam.
 */
#include "pages/tests/operation_sheet_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "core/sheet_protocol.h"
#include "pages/operation_page.h"
#include "text/message_texts.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

constexpr int kEventButtons[] = {IDC_OPERATION_STARTDOC, IDC_OPERATION_STARTPAGE, IDC_OPERATION_ENDPAGE,
                                 IDC_OPERATION_ENDDOC};

}  // namespace

void OperationSheetTest::SetUp() {
  Start();
  FillDefaults(record_);
  uiParam_.cbSize = sizeof(uiParam_);
  uiParam_.pOEMDM = &record_;
  context_.uiParam = &uiParam_;
  context_.hComPropSheet = HostSheetHandle();
  context_.pfnComPropSheet = HostCallback;
}

INT_PTR OperationSheetTest::RunOperationSheet(std::vector<Step> steps) {
  LoadOperationTexts();
  LoadDocumentSheetMessages();
  return RunSheet(
      {DescribePage(IDD_OPERATION, OperationPageTitle(), OperationPageProc, reinterpret_cast<LPARAM>(&context_))},
      u"Receipt", std::move(steps));
}

OperationSheetTest::RecordBytes OperationSheetTest::Bytes() const {
  RecordBytes bytes{};
  // Copies exactly RecordBytes' size, kPrivateSettingsSize bytes, from the start of the record.
  std::memcpy(bytes.data(), &record_, bytes.size());
  return bytes;
}

void OperationSheetTest::OpenEvent(int event) {
  // `event` indexes kEventButtons: 0 start of document, 1 start of page, 2 end of page, 3 end of
  // document.
  sim::click(PageItem(kEventButtons[event]));
}
