// The Operation page: its template and texts, the repaint that reloads the "OPERATION" texts after a
// language change, and each button opening the event dialog on its own event.
#include "pages/operation_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "pages/event_dialog.h"
#include "pages/tests/operation_sheet_fixture.h"
#include "winuser.h"

namespace {

// One expected control: its id, its place in dialog units as x, y, width and height (the form
// TemplatePlace takes), and its text.
struct PageControl {
  int id;
  RECT dialogUnits;
  const WCHAR* text;
};

const PageControl kPageControls[] = {
    {IDC_OPERATION_STARTDOC, {19, 18, 76, 14}, u"Start of Document"},
    {IDC_OPERATION_STARTPAGE, {19, 50, 76, 14}, u"Start of Page"},
    {IDC_OPERATION_ENDPAGE, {19, 84, 76, 14}, u"End of Page"},
    {IDC_OPERATION_ENDDOC, {19, 116, 76, 14}, u"End of Document"},
    {IDC_OPERATION_STATIC_SDOC, {103, 21, 122, 8}, u"Operation when document starts"},
    {IDC_OPERATION_STATIC_SPAGE, {103, 53, 122, 8}, u"Operation when page starts"},
    {IDC_OPERATION_STATIC_ENDPAGE, {103, 85, 122, 8}, u"Operation when page ends"},
    {IDC_OPERATION_STATIC_ENDDOC, {103, 116, 122, 8}, u"Operation when document ends"},
};

// The separators, compared by index, in the order EnumChildWindows reports them.
const RECT kEtchedLines[] = {{103, 31, 118, 1}, {103, 63, 118, 1}, {103, 96, 118, 1}, {103, 127, 118, 1}};

std::vector<RECT> EtchedLines(HWND page) {
  std::vector<RECT> lines;
  EnumChildWindows(
      page,
      [](HWND child, LPARAM list) {
        // SS_TYPEMASK isolates the static's type, so other statics and non-static children are
        // skipped.
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ETCHEDHORZ)
          reinterpret_cast<std::vector<RECT>*>(list)->push_back(OperationSheetTest::PlaceOf(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lines));
  return lines;
}

// Compares field by field, because RECT has no equality operator.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class OperationPageTest : public OperationSheetTest {};

TEST_F(OperationPageTest, OpensWithTheTemplateAndTheOperationTexts) {
  RunOperationSheet({[] {
                       const HWND page = Page();
                       for (const PageControl& c : kPageControls) {
                         SCOPED_TRACE(c.id);
                         const RECT expected = TemplatePlace(page, c.dialogUnits);
                         EXPECT_TRUE(SameRect(PlaceOf(PageItem(c.id)), expected));
                         EXPECT_EQ(TextOf(PageItem(c.id)), c.text);
                       }
                       const std::vector<RECT> lines = EtchedLines(page);
                       // ASSERT stops the step before the loop indexes kEtchedLines with a
                       // different count.
                       ASSERT_EQ(lines.size(), std::size(kEtchedLines));
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         EXPECT_TRUE(SameRect(lines[i], TemplatePlace(page, kEtchedLines[i]))) << i;
                     },
                     [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(std::u16string(OperationPageTitle()), u"Operation");
}

TEST_F(OperationPageTest, ARepaintShowsTheLanguageChosenMeanwhile) {
  RunOperationSheet({[this] {
                       EXPECT_EQ(TextOf(PageItem(IDC_OPERATION_ENDDOC)), u"End of Document");
                       // RC_STARTDOC is left out of the file, and the step that follows expects
                       // the start-of-document button to keep its English text.
                       WriteIni(UserFile(u"PT_Wvx3364.res"),
                                u"[OPERATION]\r\nRC_OPERATIONFORM=Operação\r\nRC_ENDDOC=Fim do documento\r\n"
                                u"RC_STATIC_SPAGE=Ao iniciar a página\r\n");
                       SetLanguageValue(kLanguageValue, u"PT_Wvx3364.res");  // the repaint reads the registry
                       // The repaint alone must bring in the new texts; the next step checks them.
                       Repaint(Page());
                     },
                     [] {
                       EXPECT_EQ(TextOf(PageItem(IDC_OPERATION_ENDDOC)), u"Fim do documento");
                       EXPECT_EQ(TextOf(PageItem(IDC_OPERATION_STATIC_SPAGE)), u"Ao iniciar a página");
                       EXPECT_EQ(TextOf(PageItem(IDC_OPERATION_STARTDOC)), u"Start of Document");
                       PressButton(PSBTN_CANCEL);
                     }});
  // Read after the sheet closes: the title also follows RC_OPERATIONFORM from the reloaded file.
  EXPECT_EQ(std::u16string(OperationPageTitle()), u"Operação");
}

TEST_F(OperationPageTest, EachButtonEditsItsOwnEvent) {
  const WCHAR* const captions[] = {u"Start Document Operation", u"Start Page Operation", u"End Page Operation",
                                   u"End Document Operation"};
  std::vector<Step> steps;
  // Two steps per event. OpenEvent returns only when the dialog has closed, so the second step
  // runs inside that dialog.
  for (int event = 0; event < kEventCount; ++event) {
    steps.push_back([event] { OpenEvent(event); });
    // The captions are captured by reference; this is sound because RunOperationSheet finishes
    // every step before this test returns.
    steps.push_back([&captions, event] {
      EXPECT_EQ(TextOf(Dialog()), captions[event]);
      // Every event gets the same logo, so each of the four logo fields must end up as 1.
      Choose(IDC_EVENT_LOGO, u"Print Logo1");
      Click(IDOK);
    });
  }
  steps.push_back([] { PressButton(PSBTN_CANCEL); });
  RunOperationSheet(std::move(steps));
  EXPECT_EQ(record_.startDocLogo, 1);
  EXPECT_EQ(record_.startPageLogo, 1);
  EXPECT_EQ(record_.endPageLogo, 1);
  EXPECT_EQ(record_.endDocLogo, 1);
}

TEST_F(OperationPageTest, WithoutARecordTheButtonsDoNothing) {
  // Taking away the record leaves the page's context with no settings to edit.
  uiParam_.pOEMDM = nullptr;
  RunOperationSheet({[] { OpenEvent(kEndOfDocument); },
                     [] {
                       // No dialog over the sheet means the click opened nothing, and Apply stays
                       // disabled because nothing changed.
                       EXPECT_EQ(Dialog(), nullptr);
                       EXPECT_FALSE(ApplyEnabled());
                       PressButton(PSBTN_CANCEL);
                     }});
}

}  // namespace
