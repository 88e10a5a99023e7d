// The Utility page as a person uses it: the driver's forms listed and created, resized and deleted through
// the machine's spooler with every clamp of the typed sizes, the refusals of the spooler shown with a
// message and the list left alone, the page left bare when the default form cannot be made, the self-test
// bytes as they arrive at the printer's port, and the texts, tooltips and apply of a device page.
#include "pages/utility_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "commctrl.h"
#include "compstui.h"
#include "core/plugin_state.h"
#include "pages/tests/utility_sheet_fixture.h"
#include "winuser.h"

namespace {

namespace sim = vwin::user::sim;

// The default form's full name. The page creates this form when the spooler lacks it, and the name
// field shows it without the 13-character "Custom Paper-" prefix, as "PageWvx3364".
constexpr WCHAR kDefault[] = u"Custom Paper-PageWvx3364";

using Form = UtilitySheetTest::ShownForm;

// Checks one spooler form as the page stores it. Sizes are in thousandths of a millimetre, so a
// shown 800 (0.1 mm) is stored as 80000. Flags are 0, and the imageable area covers the whole
// sheet from the origin.
void ExpectForm(const Form& form, const std::u16string& name, LONG width, LONG height) {
  // Each UTF-16 unit is narrowed to one char, which keeps the ASCII names of these tests readable
  // in a failure's trace.
  SCOPED_TRACE(std::string(name.begin(), name.end()));
  EXPECT_EQ(form.name, name);
  EXPECT_EQ(form.width, width);
  EXPECT_EQ(form.height, height);
  EXPECT_EQ(form.flags, 0u) << "a user form";
  EXPECT_EQ(form.area.left, 0);
  EXPECT_EQ(form.area.top, 0);
  EXPECT_EQ(form.area.right, width);
  EXPECT_EQ(form.area.bottom, height);
}

// Returns the first form of that name, or nullptr. The pointer lives as long as the vector; where
// the vector is a temporary, it lasts to the end of that full expression.
const Form* Find(const std::vector<Form>& forms, const std::u16string& name) {
  for (const Form& form : forms)
    if (form.name == name) return &form;
  return nullptr;
}

// A snapshot of the message boxes recorded so far; seeing later boxes needs a new call.
std::vector<vwin::user::ShownMessageBox> Boxes() {
  return vwin::user::shown_message_boxes();
}

class UtilityPageTest : public UtilitySheetTest {
 public:
  // Fills the three fields in order, then clicks Save. The name is typed without the "Custom
  // Paper-" prefix, which the page puts in front, as the save cases expect.
  static void Save(std::u16string_view name, std::u16string_view width, std::u16string_view height) {
    ReplaceText(IDC_UTILITY_FORM_NAME, name);
    Retype(IDC_UTILITY_WIDTH, width);
    Retype(IDC_UTILITY_HEIGHT, height);
    Click(IDC_UTILITY_SAVE);
  }
  // Empties a size edit and types into it; the edit takes digits only.
  static void Retype(int id, std::u16string_view text) {
    ReplaceText(id, u"");
    TypeInto(id, text);
  }
  // The page's tooltip window: a pop-up, so the sheet (the page's top-level window) owns it.
  static HWND PageTooltip() { return TooltipOf(Sheet()); }
  static void ExpectShown(std::u16string_view name, std::u16string_view width, std::u16string_view height) {
    EXPECT_EQ(ItemText(IDC_UTILITY_FORM_NAME), name);
    EXPECT_EQ(ItemText(IDC_UTILITY_WIDTH), width);
    EXPECT_EQ(ItemText(IDC_UTILITY_HEIGHT), height);
  }
};

// Of the three pre-added forms, only the two whose names contain "Custom Paper-" are listed, after
// the default form the page adds on opening. That form comes last in the spooler because it was
// added after them.
TEST_F(UtilityPageTest, OpeningMakesTheDefaultFormAndListsTheDriversFormsFirstDefault) {
  AddSpoolerForm(u"Custom Paper-Label", 58000, 40000);
  AddSpoolerForm(u"My Custom Paper-Ticket", 60000, 100000);
  AddSpoolerForm(u"Envelope Custom", 100000, 200000);
  RunUtilitySheet({[] {
                     EXPECT_EQ(ListedForms(), (std::vector<std::u16string>{kDefault, u"Custom Paper-Label",
                                                                           u"My Custom Paper-Ticket"}));
                     EXPECT_EQ(SelectedForm(), kDefault);
                     // The default form's 80000 x 297000 shows as 800 and 2970 in 0.1 mm.
                     ExpectShown(u"PageWvx3364", u"800", u"2970");
                     EXPECT_FALSE(Enabled(IDC_UTILITY_DELETE));
                     const auto forms = DriverFormsInSpooler();
                     ASSERT_EQ(forms.size(), 3u);
                     ExpectForm(forms.back(), kDefault, 80000, 297000);

                     EXPECT_EQ(ItemText(IDC_UTILITY_WIDTH_RANGE), u"[ 410 - 800 (0.1mm) ]");
                     EXPECT_EQ(ItemText(IDC_UTILITY_HEIGHT_RANGE), u"[ 254 - 32760 (0.1mm) ]");
                     // The edit limits follow the ranges: 18 name characters, 3 digits for at most
                     // 800, and 5 for at most 32760.
                     EXPECT_EQ(SendMessageW(Item(IDC_UTILITY_FORM_NAME), EM_GETLIMITTEXT, 0, 0), 18);
                     EXPECT_EQ(SendMessageW(Item(IDC_UTILITY_WIDTH), EM_GETLIMITTEXT, 0, 0), 3);
                     EXPECT_EQ(SendMessageW(Item(IDC_UTILITY_HEIGHT), EM_GETLIMITTEXT, 0, 0), 5);
                     INT low = 0, high = 0;
                     SendMessageW(Item(IDC_UTILITY_HEIGHT_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                                  reinterpret_cast<LPARAM>(&high));
                     EXPECT_EQ(low, 254);
                     EXPECT_EQ(high, 32760);
                     // UDM_GETRANGE packs the maximum in the low word and the minimum in the high
                     // word, hence MAKELONG(800, 410).
                     EXPECT_EQ(SendMessageW(Item(IDC_UTILITY_WIDTH_SPIN), UDM_GETRANGE, 0, 0), MAKELONG(800, 410));
                     EXPECT_FALSE(IsWindowVisible(Item(IDC_UTILITY_CONTROL_FONT))) << "the button stays hidden";
                   },
                   [] {
                     Choose(IDC_UTILITY_FORM_LIST, u"My Custom Paper-Ticket");
                     ExpectShown(u"er-Ticket", u"600", u"1000");  // the name from its 14th character on
                     EXPECT_TRUE(Enabled(IDC_UTILITY_DELETE));
                     Choose(IDC_UTILITY_FORM_LIST, u"Custom Paper-Label");
                     ExpectShown(u"Label", u"580", u"400");
                     // Selecting the default form again disables Delete, so the default form can
                     // be resized but not removed.
                     Choose(IDC_UTILITY_FORM_LIST, kDefault);
                     EXPECT_FALSE(Enabled(IDC_UTILITY_DELETE));
                     PressButton(PSBTN_CANCEL);
                   }});
}

// One row of the save table: the typed texts, what the size edits show after the page clamps them,
// and the spooler's stored size, which is the shown value times 100.
struct SaveCase {
  const char* what;
  std::u16string name, width, height;  // as typed
  std::u16string shownWidth, shownHeight;
  LONG storedWidth, storedHeight;
};

// For example, "100" is below 410, so it shows as 410 and is stored as 41000. "99999" fits the
// five-digit edit but exceeds 32760, so 32760 shows and 3276000 is stored. Letters never reach the
// digit-only edits, so the emptied edit clamps to the minimum, as with nothing typed.
const SaveCase kSaveCases[] = {
    {"inside the limits", u"Label", u"580", u"400", u"580", u"400", 58000, 40000},
    {"below both limits", u"Low", u"100", u"99", u"410", u"254", 41000, 25400},
    {"above both limits", u"High", u"999", u"99999", u"800", u"32760", 80000, 3276000},
    {"at the limits", u"Edge", u"410", u"32760", u"410", u"32760", 41000, 3276000},
    {"letters are no number", u"Letters", u"abc", u"x", u"410", u"254", 41000, 25400},
    {"nothing typed", u"Empty", u"", u"", u"410", u"254", 41000, 25400},
    {"a name of 18 characters", u"ABCDEFGHIJKLMNOPQR", u"800", u"2970", u"800", u"2970", 80000, 297000},
};

TEST_F(UtilityPageTest, SavingANewNameAddsAFormWithTheClampedSizeAndSelectsIt) {
  std::vector<Step> steps;
  // Each case is its own step on the same sheet, so every save adds one more form to the end of
  // the list. `c` refers into the static table, which outlives the run.
  for (const SaveCase& c : kSaveCases) {
    steps.push_back([&c] {
      SCOPED_TRACE(c.what);
      Save(c.name, c.width, c.height);
      EXPECT_EQ(ItemText(IDC_UTILITY_WIDTH), c.shownWidth);
      EXPECT_EQ(ItemText(IDC_UTILITY_HEIGHT), c.shownHeight);
      const std::u16string full = u"Custom Paper-" + c.name;
      EXPECT_EQ(ListedForms().back(), full);
      EXPECT_EQ(SelectedForm(), full);
      EXPECT_TRUE(Enabled(IDC_UTILITY_DELETE));
      const auto forms = DriverFormsInSpooler();
      ASSERT_NE(Find(forms, full), nullptr);
      ExpectForm(*Find(forms, full), full, c.storedWidth, c.storedHeight);
    });
  }
  steps.push_back([] {
    // Seven distinct names plus the default form make eight entries, and no save raised a message
    // box.
    EXPECT_EQ(ListedForms().size(), std::size(kSaveCases) + 1);
    EXPECT_TRUE(Boxes().empty());
    PressButton(PSBTN_CANCEL);
  });
  RunUtilitySheet(std::move(steps));
}

TEST_F(UtilityPageTest, SavingAKnownNameResizesItsForm) {
  RunUtilitySheet({[] {
    Save(u"Label", u"580", u"400");
    // A name already listed resizes that form instead of adding another, so the list keeps two
    // entries.
    Save(u"Label", u"600", u"500");
    EXPECT_EQ(ListedForms(), (std::vector<std::u16string>{kDefault, u"Custom Paper-Label"}));
    ExpectForm(*Find(DriverFormsInSpooler(), u"Custom Paper-Label"), u"Custom Paper-Label", 60000, 50000);
    // The default form is resized by its name, not created again.
    Save(u"PageWvx3364", u"720", u"1000");
    ExpectForm(*Find(DriverFormsInSpooler(), kDefault), kDefault, 72000, 100000);
    EXPECT_EQ(ListedForms().size(), 2u);
    // A 19th character is not taken.
    ReplaceText(IDC_UTILITY_FORM_NAME, u"ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(ItemText(IDC_UTILITY_FORM_NAME), u"ABCDEFGHIJKLMNOPQR");
    EXPECT_TRUE(Boxes().empty());
    PressButton(PSBTN_CANCEL);
  }});
}

TEST_F(UtilityPageTest, DeletingSelectsTheNeighbourAndTheDefaultCannotBeDeleted) {
  AddSpoolerForm(u"Custom Paper-A", 58000, 40000);
  AddSpoolerForm(u"Custom Paper-B", 60000, 50000);
  AddSpoolerForm(u"Custom Paper-C", 70000, 60000);
  AddSpoolerForm(u"Custom Paper-Gone", 70000, 60000);
  RunUtilitySheet(
      {[] {
         // The form is still listed after the spooler loses it. The const_cast is needed because
         // DeleteFormW takes a non-const string.
         Choose(IDC_UTILITY_FORM_LIST, u"Custom Paper-Gone");
         // Another program deletes it meanwhile: it leaves the list without a message.
         ASSERT_TRUE(DeleteFormW(printer_, const_cast<WCHAR*>(u"Custom Paper-Gone")));
         // Deleting a form the spooler no longer has still removes the entry, and no message box
         // is shown, as the last step checks.
         Click(IDC_UTILITY_DELETE);
         EXPECT_EQ(SelectedForm(), u"Custom Paper-C") << "the last was deleted: the one before it";
         ExpectShown(u"C", u"700", u"600");
       },
       [] {
         // A sits at index 1; after its removal, B moves into that index and becomes the
         // selection.
         Choose(IDC_UTILITY_FORM_LIST, u"Custom Paper-A");
         Click(IDC_UTILITY_DELETE);
         EXPECT_EQ(ListedForms(), (std::vector<std::u16string>{kDefault, u"Custom Paper-B", u"Custom Paper-C"}));
         EXPECT_EQ(SelectedForm(), u"Custom Paper-B") << "the entry now at the same place";
         ExpectShown(u"B", u"600", u"500");
         const auto forms = DriverFormsInSpooler();
         EXPECT_EQ(Find(forms, u"Custom Paper-A"), nullptr);
         EXPECT_NE(Find(forms, u"Custom Paper-B"), nullptr);
       },
       [] {
         Choose(IDC_UTILITY_FORM_LIST, kDefault);
         EXPECT_FALSE(Enabled(IDC_UTILITY_DELETE));
         ReplaceText(IDC_UTILITY_FORM_NAME, u"Other");
         EXPECT_FALSE(Enabled(IDC_UTILITY_DELETE)) << "the selection decides, not the typed name";
         // A click on the disabled button changes nothing: the default form stays in the spooler,
         // and the list keeps its three entries.
         Click(IDC_UTILITY_DELETE);
         EXPECT_NE(Find(DriverFormsInSpooler(), kDefault), nullptr);
         EXPECT_EQ(ListedForms().size(), 3u);
         EXPECT_TRUE(Boxes().empty());
         PressButton(PSBTN_CANCEL);
       }});
}

TEST_F(UtilityPageTest, TheSpoolersRefusalsAreShownAndTheListStaysAsItWas) {
  // With the default form pre-added, the page need not create it, so the page still opens fully
  // after the user loses administrator rights later in this test.
  AddSpoolerForm(kDefault, 80000, 297000);
  AddSpoolerForm(u"Custom Paper-A", 58000, 40000);
  RunUtilitySheet({[] {
    // The spooler's names ignore case: this one is taken by the default form.
    Save(u"pagewvx3364", u"580", u"400");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, u"Error");
    EXPECT_EQ(Boxes()[0].text, u"Set custom paper size failed!");
    EXPECT_EQ(Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ListedForms(), (std::vector<std::u16string>{kDefault, u"Custom Paper-A"}));
    PressButton(PSBTN_CANCEL);
  }});
  // Cleared so the second run's boxes are counted from zero.
  vwin::user::clear_message_boxes();
  // As a standard user, the spooler refuses every change below: adding New, resizing the existing
  // A, and deleting A. Each refusal gives one box, in that order.
  MakeStandardUser();
  RunUtilitySheet({[] {
    Save(u"New", u"580", u"400");
    Save(u"A", u"800", u"800");
    Choose(IDC_UTILITY_FORM_LIST, u"Custom Paper-A");
    Click(IDC_UTILITY_DELETE);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"Set custom paper size failed!") << "AddForm refused";
    EXPECT_EQ(boxes[1].text, u"Set custom paper size failed!") << "SetForm refused";
    EXPECT_EQ(boxes[2].text, u"Delete custom paper size failed!") << "DeleteForm refused";
    EXPECT_EQ(boxes[2].caption, u"Error");
    EXPECT_EQ(ListedForms(), (std::vector<std::u16string>{kDefault, u"Custom Paper-A"}));
    // A refused delete leaves A listed and selected, and the spooler keeps its first size. A is
    // forms[1] because the default form was added before it.
    EXPECT_EQ(SelectedForm(), u"Custom Paper-A");
    const auto forms = DriverFormsInSpooler();
    ASSERT_EQ(forms.size(), 2u);
    ExpectForm(forms[1], u"Custom Paper-A", 58000, 40000);
    PressButton(PSBTN_CANCEL);
  }});
}

TEST_F(UtilityPageTest, WithoutTheDefaultFormThePageStaysBare) {
  MakeStandardUser();  // the spooler refuses to add the default form
  RunUtilitySheet({[] {
    EXPECT_TRUE(ListedForms().empty());
    // Without the default form, the 18-character limit is not set and no tooltip exists, so the
    // page skips that part of its setup.
    EXPECT_NE(SendMessageW(Item(IDC_UTILITY_FORM_NAME), EM_GETLIMITTEXT, 0, 0), 18);
    EXPECT_EQ(PageTooltip(), nullptr);
    EXPECT_EQ(ItemText(IDC_UTILITY_SELFTEST), u"SelfTest");
    EXPECT_TRUE(DriverFormsInSpooler().empty());
    PressButton(PSBTN_CANCEL);
  }});
}

TEST_F(UtilityPageTest, TheSelfTestBytesArriveAtThePrintersPort) {
  RunUtilitySheet({[] {
    // The click sends the self-test job to LPT1:, which the fixture routes to the loopback
    // listener; no message box appears on this path.
    Click(IDC_UTILITY_SELFTEST);
    EXPECT_TRUE(Boxes().empty());
    PressButton(PSBTN_CANCEL);
  }});
  const std::string expected{'\x1B', '\x63', '\x3B', '\x01', '\x1D', '\x28', '\x41', '\x02',
                             '\x00', '\x00', '\x02', '\x1B', '\x63', '\x3B', '\x00'};
  // The whole job arrives on the first connection, byte for byte, and no further connection waits
  // behind it.
  EXPECT_EQ(listener_->first_connection(), expected);
  EXPECT_EQ(listener_->waiting_connections(), 0);
}

// Another program of the machine, here `vwin prnform -l` as its own process.
std::string FormsListedByAnotherProgram(const std::filesystem::path& machine) {
  // Without VWIN_BIN_DIR, the path is the relative "vwin", resolved against the working directory.
  const char* bin = std::getenv("VWIN_BIN_DIR");
  const std::filesystem::path vwin = std::filesystem::path(bin ? bin : "") / "vwin";
  EXPECT_TRUE(std::filesystem::exists(vwin)) << vwin;
  // popen runs the command through the shell, so both paths are single-quoted to survive blanks.
  const std::string command = "'" + vwin.string() + "' prnform -l --machine '" + machine.string() + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, read);
    pclose(pipe);
  }
  return output;
}

TEST_F(UtilityPageTest, EveryChangeIsSeenAtOnceByTheMachinesOtherPrograms) {
  const std::filesystem::path root = machine_.root();
  RunUtilitySheet({[root] {
    Save(u"Seen", u"580", u"400");
    // The listing shows the spooler's thousandths of a millimetre as millimetres with three
    // decimals, so 58000 becomes 58.000.
    EXPECT_NE(FormsListedByAnotherProgram(root).find("Custom Paper-Seen\t58.000 x 40.000 mm\tuser"), std::string::npos);
    Save(u"Seen", u"600", u"1000");
    EXPECT_NE(FormsListedByAnotherProgram(root).find("Custom Paper-Seen\t60.000 x 100.000 mm\tuser"),
              std::string::npos);
    // Seen is still selected after its second save, so Delete removes it while the default form
    // stays.
    Click(IDC_UTILITY_DELETE);
    const std::string after = FormsListedByAnotherProgram(root);
    EXPECT_EQ(after.find("Custom Paper-Seen"), std::string::npos);
    EXPECT_NE(after.find("Custom Paper-PageWvx3364\t80.000 x 297.000 mm\tuser"), std::string::npos);
    PressButton(PSBTN_CANCEL);
  }});
}

TEST_F(UtilityPageTest, TextsTooltipsAndApplyOfADevicePage) {
  HWND recorded = nullptr;
  RunUtilitySheet({[&] {
                     // Read inside the step, while the page is open; after OK, the slot is null
                     // again.
                     recorded = Plugin().openPages.utility;
                     ASSERT_NE(PageTooltip(), nullptr);
                     EXPECT_EQ(recorded, Page());
                     EXPECT_EQ(ItemText(IDC_UTILITY_STATIC_CHECKCOMM),
                               u"Check that communication settings is correct first");
                     sim::hover(Item(IDC_UTILITY_SELFTEST));
                     EXPECT_EQ(TipText(PageTooltip(), Item(IDC_UTILITY_SELFTEST)), u"Print Self-test page.");
                   },
                   [this] {
                     // Keys missing from this section keep their default text, as the Delete
                     // button shows in the next step.
                     UseLanguage(u"PT_Wvx3364.res",
                                 u"[UTILITY]\r\nRC_SELFTEST=Autoteste\r\nRC_BUTTON_SAVE=Salvar tamanho\r\n"
                                 u"RC_STATIC_FORMNAME=Nome do papel:\r\nCTEXT_SELFTEST=Imprime o autoteste.\r\n");
                     // The checks wait for the next step, which runs once the queue is idle again
                     // after the repaint.
                     Repaint(Page());
                   },
                   [] {
                     EXPECT_EQ(ItemText(IDC_UTILITY_SELFTEST), u"Autoteste");
                     EXPECT_EQ(ItemText(IDC_UTILITY_SAVE), u"Salvar tamanho");
                     EXPECT_EQ(ItemText(IDC_UTILITY_STATIC_FORMNAME), u"Nome do papel:");
                     EXPECT_EQ(ItemText(IDC_UTILITY_DELETE), u"Delete Paper Size");
                     sim::hover(Item(IDC_UTILITY_SAVE));
                     sim::hover(Item(IDC_UTILITY_SELFTEST));
                     EXPECT_EQ(TipText(PageTooltip(), Item(IDC_UTILITY_SELFTEST)), u"Imprime o autoteste.");
                     PressButton(PSBTN_OK);
                   }});
  EXPECT_EQ(Plugin().openPages.utility, nullptr);
  // OK applies, and the page reports CPSUI_OK to the host through the callback. The call carries
  // the host sheet's handle and the lastPage value 0x77 set in the fixture's context.
  const HostCall applied{HostSheetHandle(), CPSFUNC_SET_RESULT, 0x77, CPSUI_OK};
  EXPECT_NE(std::find(HostCalls().begin(), HostCalls().end(), applied), HostCalls().end());
}

}  // namespace
