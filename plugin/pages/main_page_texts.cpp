// The Main page's texts: section "LAYOUT" (labels, tooltips and the page title), the control each label
// belongs to, and the controls with tooltips.
#include <iterator>

#include "core/plugin_state.h"
#include "pages/density.h"
#include "pages/main_page.h"
#include "pages/main_page_parts.h"
#include "text/text_lookup.h"

namespace {

// Each enumerator is the index of its row in kLayoutKeys and in MainTexts(), so the two must stay
// in the same order; the static_assert below checks only that their counts match.
enum LayoutText : std::size_t {
  kLayoutForm,
  kDocSetting,
  kPrintAsImage,
  kAsGraphicsYes,
  kAsGraphicsNo,
  kCheckZoom,
  kScale,
  kRotate,
  kRotateNormal,
  kRotate180,
  kPaperSize,
  kLanguage,
  kSaveFile,
  kButtonLog,
  kButtonViewer,
  kCheckLog,
  kStaticLog,
  kButtonUpdate,
  kTipAsGraphicsYes,
  kTipAsGraphicsNo,
  kTipCheckZoom,
  kTipScale,
  kTipRotateNormal,
  kTipRotate180,
  kTipPaperSize,
  kTipLanguage,
  kTipButtonLog,
  kTipButtonViewer,
  kTipEditLog,
  kTipButtonUpdate,
  kCount
};

// These capacities are the buffer sizes given to a key's text. kShort suits single words and
// titles, kLong suits labels and group names, and tooltips get kTooltipTextCapacity.
constexpr DWORD kShort = 20;
constexpr DWORD kLong = 50;
constexpr DWORD kTip = kTooltipTextCapacity;
// Both rotation radio buttons show this one built-in tooltip.
constexpr const WCHAR* kRotationTip =
    u"This configures print direction.The graphic shown on the right changes according to the selected setting.";

// Each row gives the key looked up in section "LAYOUT", the built-in text, and the buffer capacity
// for that text.
constexpr TextKey kLayoutKeys[] = {
    {u"RC_LAYOUTFORM", u"Main", kShort},
    {u"RC_DOCSETTING", u"Document Setting", kLong},
    {u"RC_PRINT_AS_IMAGE", u"Print all text as graphics image:", kLong},
    {u"RC_RADIO_ASGRAPHICSYES", u"Yes", kShort},
    {u"RC_RADIO_ASGRAPHICSNO", u"No", kShort},
    {u"RC_CHECK_ZOOM", u"Zoom Printing", kLong},
    {u"RC_SCALE", u"Scale:", kShort},
    {u"RC_ROTATE", u"Rotate", kShort},
    {u"RC_RADIO_ROTATENOMAL", u"Normal", kShort},
    {u"RC_RADIO_ROTATE180", u"Rotate by 180 Degrees", kLong},
    {u"RC_PAPERSIZE", u"Paper Size:", kShort},
    {u"RC_LANGUAGE", u"Language:", kShort},
    {u"RC_SAVEFILE", u"Save log as:", kShort},
    {u"RC_BUTTON_LOG", u"Browse...", kLong},
    {u"RC_BUTTON_VIEWER", u"Viewer", kLong},
    {u"RC_CHECK_LOG", u"Record driver data", kLong},
    {u"RC_STATIC_LOG", u"Driver LOG", kLong},
    {u"RC_BUTTON_UPDATE", u"Update Language From Web", kLong},
    {u"CTEXT_RADIO_ASGRAPHICSYES", u"All the data will be printed as a graphic image.", kTip},
    {u"CTEXT_RADIO_ASGRAPHICSNO", u"'All the data printed as a graphic image' will not be enabled.", kTip},
    {u"CTEXT_CHECK_ZOOM", u"This configures reduced print.", kTip},
    {u"CTEXT_SCALE", u"This configures reduced print.", kTip},
    {u"CTEXT_RADIO_ROTATENOMAL", kRotationTip, kTip},
    {u"CTEXT_RADIO_ROTATE180", kRotationTip, kTip},
    {u"CTEXT_PAPERSIZE", u"Select the paper size from list.", kTip},
    {u"CTEXT_LANGUAGE", u"You can select a language used for this properties dialog box.", kTip},
    {u"CTEXT_BUTTON_LOG", u"Select the path of Log.", kTip},
    {u"CTEXT_BUTTON_VIEWER", u"View the log.", kTip},
    {u"CTEXT_EDIT_LOG", u"The driver log dirctory.", kTip},
    {u"CTEXT_BUTTON_UPDATE", u"Update the language source.", kTip},
};
static_assert(std::size(kLayoutKeys) == kCount);

// The tooltip of "Record driver data" has one built-in text when the sheet starts and another when the
// page reloads its texts at a repaint; it lives in a buffer of its own.
constexpr const WCHAR* kCheckLogTipKey = u"CTEXT_CHECK_LOG";
constexpr const WCHAR* kCheckLogTipAtStart = u"Record the driver log .";
constexpr const WCHAR* kCheckLogTipAtRepaint = u"Record the driver .";

// The buffer is a function-local static, so it is created once per process on the first call and
// starts out holding the start-up text.
FixedText<kTooltipTextCapacity>& CheckLogTip() {
  static FixedText<kTooltipTextCapacity> text = [] {
    FixedText<kTooltipTextCapacity> initial;
    initial.assign(kCheckLogTipAtStart);
    return initial;
  }();
  return text;
}

// The section name comes from MainTexts(), so the lookup is in "LAYOUT". The text goes into the
// single CheckLogTip() buffer and is bounded by kTooltipTextCapacity. `builtInDefault` decides
// which of the two built-in texts applies.
void LoadCheckLogTip(LPCWSTR builtInDefault) {
  LoadText(MainTexts().name(), kCheckLogTipKey, builtInDefault, CheckLogTip().data(), kTooltipTextCapacity);
}

// Control id paired with its LayoutText index. kLayoutForm is the page title and belongs to no
// control here, and kButtonUpdate appears in neither this table nor the tooltip table.
constexpr ControlText kMainControls[] = {
    {IDC_MAIN_DOCUMENT_GROUP, kDocSetting},
    {IDC_MAIN_AS_GRAPHICS_LABEL, kPrintAsImage},
    {IDC_MAIN_AS_GRAPHICS_YES, kAsGraphicsYes},
    {IDC_MAIN_AS_GRAPHICS_NO, kAsGraphicsNo},
    {IDC_MAIN_ZOOM, kCheckZoom},
    {IDC_MAIN_SCALE_LABEL, kScale},
    {IDC_MAIN_ROTATE_GROUP, kRotate},
    {IDC_MAIN_ROTATE_NORMAL, kRotateNormal},
    {IDC_MAIN_ROTATE_180, kRotate180},
    {IDC_MAIN_PAPER_LABEL, kPaperSize},
    {IDC_MAIN_LANGUAGE_LABEL, kLanguage},
    {IDC_MAIN_LOG_SAVE_AS, kSaveFile},
    {IDC_MAIN_LOG_BROWSE, kButtonLog},
    {IDC_MAIN_LOG_VIEWER, kButtonViewer},
    {IDC_MAIN_LOG, kCheckLog},
    {IDC_MAIN_LOG_GROUP, kStaticLog},
};

// IDC_MAIN_LOG and IDC_MAIN_LOG_FOLDER are absent here on purpose: AttachMainTooltips attaches
// their tips on its own, the first from the separate buffer and the second from kTipEditLog.
constexpr ControlText kMainTooltips[] = {
    {IDC_MAIN_AS_GRAPHICS_YES, kTipAsGraphicsYes},
    {IDC_MAIN_AS_GRAPHICS_NO, kTipAsGraphicsNo},
    {IDC_MAIN_ZOOM, kTipCheckZoom},
    {IDC_MAIN_SCALE, kTipScale},
    {IDC_MAIN_ROTATE_NORMAL, kTipRotateNormal},
    {IDC_MAIN_ROTATE_180, kTipRotate180},
    {IDC_MAIN_PAPER, kTipPaperSize},
    {IDC_MAIN_LANGUAGE, kTipLanguage},
    {IDC_MAIN_LOG_BROWSE, kTipButtonLog},
    {IDC_MAIN_LOG_VIEWER, kTipButtonViewer},
};

}  // namespace

// There is one section per process, shared by every Main page. MainPageTitle and the control texts
// read whatever the last Load left in it.
TextSection& MainTexts() {
  static TextSection section(u"LAYOUT", kLayoutKeys);
  return section;
}

// This first load uses the start-up built-in text for the "Record driver data" tooltip.
void LoadMainTexts() {
  MainTexts().Load();
  LoadCheckLogTip(kCheckLogTipAtStart);
}

LPCWSTR MainPageTitle() {
  return MainTexts()[kLayoutForm];
}

void SetMainControlTexts(HWND window) {
  SetControlTexts(window, MainTexts(), kMainControls);
}

void AttachMainTooltips(HWND window) {
  // The page's tooltip is attached before any control is subclassed for it.
  AttachTooltip(window);
  for (const ControlText& tip : kMainTooltips)
    SubclassForTooltip(GetDlgItem(window, tip.controlId), MainTexts()[tip.text]);
  SubclassForTooltip(GetDlgItem(window, IDC_MAIN_LOG), CheckLogTip().c_str());
  SubclassForTooltip(GetDlgItem(window, IDC_MAIN_LOG_FOLDER), MainTexts()[kTipEditLog]);
}

void ReloadMainTexts() {
  // The language path is refreshed before the loads, so each of them reads the language file
  // chosen most recently, including one applied on another sheet.
  RefreshLanguagePath();
  MainTexts().Load();
  // A reload uses the repaint built-in text, which differs from the one LoadMainTexts uses.
  LoadCheckLogTip(kCheckLogTipAtRepaint);
  LoadDensityTexts();
  LoadAllMessages();
}
