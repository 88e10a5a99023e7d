// Section "DOCUMENT" of the language files: the event dialog's texts and their built-in English defaults.
#include "pages/event_dialog_texts.h"

#include <iterator>

#include "pages/event_dialog.h"
#include "text/tooltips.h"

namespace {

// Capacity of a caption, label or list entry, in the units the text section uses.
constexpr DWORD kText = 50;
// The shorter capacity, used by the alignment and position radios, their labels and the three
// buttons.
constexpr DWORD kShort = 20;
// Tooltips share the capacity defined for all tooltip texts.
constexpr DWORD kTip = kTooltipTextCapacity;

// Each entry pairs a language-file key, the English text used when the file lacks the key, and the
// capacity. EventTexts()[i] reads the entries by position, so inserting or reordering an entry
// shifts every later index the dialog uses. The order is: four captions in event order, then
// labels with their list entries (13 drawer, 2 herald, 6 buzzer, 3 cut and 10 logo entries), then
// the buttons. These 57 entries are followed by 20 tooltips.
constexpr TextKey kEventKeys[] = {
    {u"RC_DOCUMENT_STARTDOC", u"Start Document Operation", kText},
    {u"RC_DOCUMENT_STARTPAGE", u"Start Page Operation", kText},
    {u"RC_DOCUMENT_ENDPAGE", u"End Page Operation", kText},
    {u"RC_DOCUMENT_ENDDOC", u"End Document Operation", kText},
    {u"RC_SEND_COMMAND", u"Send Command      [Example:1D 56 42 00]", kText},
    {u"RC_OPEN_DRAWER", u"Open Drawer", kText},
    {u"RC_OPENDRAWER1", u"No Cash Drawer", kText},
    {u"RC_OPENDRAWER2", u"Cash Drawer #1 Waiting 10ms", kText},
    {u"RC_OPENDRAWER3", u"Cash Drawer #1 Waiting 20ms", kText},
    {u"RC_OPENDRAWER4", u"Cash Drawer #1 Waiting 40ms", kText},
    {u"RC_OPENDRAWER5", u"Cash Drawer #1 Waiting 60ms", kText},
    {u"RC_OPENDRAWER6", u"Cash Drawer #2 Waiting 10ms", kText},
    {u"RC_OPENDRAWER7", u"Cash Drawer #2 Waiting 20ms", kText},
    {u"RC_OPENDRAWER8", u"Cash Drawer #2 Waiting 40ms", kText},
    {u"RC_OPENDRAWER9", u"Cash Drawer #2 Waiting 60ms", kText},
    {u"RC_OPENDRAWER10", u"Cash Drawer #1+#2 Waiting 10ms", kText},
    {u"RC_OPENDRAWER11", u"Cash Drawer #1+#2 Waiting 20ms", kText},
    {u"RC_OPENDRAWER12", u"Cash Drawer #1+#2 Waiting 40ms", kText},
    {u"RC_OPENDRAWER13", u"Cash Drawer #1+#2 Waiting 60ms", kText},
    {u"RC_ORDER_MESSENGER", u"Herald", kText},
    {u"RC_ORDERMESSENGER1", u"Enable", kText},
    {u"RC_ORDERMESSENGER2", u"Disable", kText},
    {u"RC_STATIC_OPERATION_BUZZER", u"Buzzer:", kText},
    {u"RC_OPERATION_BUZZER1", u"Beep off", kText},
    {u"RC_OPERATION_BUZZER2", u"Beep one", kText},
    {u"RC_OPERATION_BUZZER3", u"Beep three", kText},
    {u"RC_OPERATION_BUZZER4", u"Beep five", kText},
    {u"RC_OPERATION_BUZZER5", u"Beep ten", kText},
    {u"RC_OPERATION_BUZZER6", u"Beep twenty", kText},
    {u"RC_STATIC_BUZZER_VOLUME", u"Buzzer Volume:", kText},
    {u"RC_STATIC_OPERATION_FEED", u"Paper Feed:", kText},
    {u"RC_FEEDTOPOSITION", u"Feed to cut position before cut", kText},
    {u"RC_PAPERCUT", u"Paper Cut:", kText},
    {u"RC_PAPER_CUT1", u"No Cut", kText},
    {u"RC_PAPER_CUT2", u"Partial Cut", kText},
    {u"RC_PAPER_CUT3", u"Full Cut", kText},
    {u"RC_STATIC_OPERATION_LOGO", u"Print Logo:", kText},
    {u"RC_PRINT_LOGO1", u"Not Print Logo", kText},
    {u"RC_PRINT_LOGO2", u"Print Logo1", kText},
    {u"RC_PRINT_LOGO3", u"Print Logo2", kText},
    {u"RC_PRINT_LOGO4", u"Print Logo3", kText},
    {u"RC_PRINT_LOGO5", u"Print Logo4", kText},
    {u"RC_PRINT_LOGO6", u"Print Logo5", kText},
    {u"RC_PRINT_LOGO7", u"Print Logo6", kText},
    {u"RC_PRINT_LOGO8", u"Print Logo7", kText},
    {u"RC_PRINT_LOGO9", u"Print Logo8", kText},
    {u"RC_PRINT_LOGO10", u"Print Logo9", kText},
    {u"RC_STATIC_OPERATION_ALIGN", u"Align:", kShort},
    {u"RC_LEFT", u"Left", kShort},
    {u"RC_CENTERED", u"Centered", kShort},
    {u"RC_RIGHT", u"Right", kShort},
    {u"RC_STATIC_OPERATION_POSITION", u"Position:", kShort},
    {u"RC_BEFORE_CUT", u"Before Cut", kShort},
    {u"RC_AFTER_CUT", u"After Cut", kShort},
    {u"RC_OPERATION_DEFAULT", u"Default", kShort},
    {u"RC_OPERATION_OK", u"OK", kShort},
    {u"RC_OPERATION_CANCEL", u"Cancel", kShort},
    {u"CTEXT_SEND_COMMAND",
     u"The command input column is enabled if this item is selected. Edit command which needs to be sent in the "
     u"input column, this command will be sent at the document corresponding position.",
     kTip},
    {u"CTEXT_EDIT", u"Edit the command which needs to be sent in the input column.", kTip},
    {u"CTEXT_OPEN_DRAWER",
     u"Parameter of cash drawer can be set after selecting this item, and printer will control the cash drawer at "
     u"document corresponding position.",
     kTip},
    {u"CTEXT_OPENDRAWER", u"Select the cash drawer number and pulse time for opening.", kTip},
    {u"CTEXT_ORDER_MESSENGER",
     u"The print messenger can be set after selecting this item. The print messenger will give the prompts you "
     u"needed at the document corresponding position.",
     kTip},
    {u"CTEXT_ORDERMESSENGER", u"Set the print messenger status (on/off).", kTip},
    {u"CTEXT_BUZZER", u"Whether to enable the buzzer, and set the buzzer beep time.", kTip},
    {u"CTEXT_BUZZERVOLUME", u"Set the volume of buzzer. This item is only enabled when the buzzer is on.", kTip},
    {u"CTEXT_PAPER_FEED",
     u"Set paper feed distance. Print blank for the distance needed at the document corresponding position.", kTip},
    {u"CTEXT_FEEDTOPOSITION",
     u"Feed paper to the cut position before cutting. After selecting this item, the print content will be sent out "
     u"completely to avoid being cut off.",
     kTip},
    {u"CTEXT_PAPER_CUT", u"Set the paper cut type(full cut / partial cut / no cut).", kTip},
    {u"CTEXT_PRINT_LOGO",
     u"Set the serial number of Logo to be printed. These Logos are bitmaps stored in the Flash of printer, please "
     u"confirm the needed Logo are stored in the printer before using these Logos.",
     kTip},
    {u"CTEXT_LEFT", u"Select the Logo alignment mode to be left justification.", kTip},
    {u"CTEXT_CENTERED", u"Select the Logo alignment mode to be center justification.", kTip},
    {u"CTEXT_RIGHT", u"Select the Logo alignment mode to be right justification.", kTip},
    {u"CTEXT_BEFORE_CUT", u"Select the Logo to be print before paper cut.", kTip},
    {u"CTEXT_AFTER_CUT", u"Select the Logo to be print after paper cut.", kTip},
    {u"CTEXT_IDDEFAULT", u"Recovery the optional items in this interface to be default.", kTip},
    {u"CTEXT_IDOK", u"Confirm your settings.", kTip},
    {u"CTEXT_IDCANCEL", u"Cancel your settings.", kTip},
};
// Ties the table length, 77 entries, to kEventTextCount, so adding a key without updating the
// count, or the reverse, fails to compile.
static_assert(std::size(kEventKeys) == kEventTextCount);

}  // namespace

// The section is constructed on the first call and then shared by every run of the dialog. A C++11
// function-local static is initialized exactly once, even when first reached from several threads.
TextSection& EventTexts() {
  // The section is named "DOCUMENT" in the language files, and its keys and defaults come from
  // kEventKeys.
  static TextSection section(u"DOCUMENT", kEventKeys);
  return section;
}

// OpenEventDialog calls this on every opening, so the texts are read from the language file again
// each time the dialog is shown.
void LoadEventTexts() {
  EventTexts().Load();
}
