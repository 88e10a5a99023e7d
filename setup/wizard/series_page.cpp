/*
 * Fills one combo box per series with the description's models and enables a series radio only
 * when its list has entries. It then preselects the description's default model. At most one list
 * is enabled at a time: the list of the series last taken. series_ and model_ follow the radio
 * clicks and list selections, while setAsDefault_ comes from data exchange. The two arrays map a
 * SeriesIndex to its radio and its list by position, so both must keep the same series order.
 */
#include "series_page.h"

#include <array>

#include "Drivane_ids.h"

namespace {

constexpr std::array<int, kSeriesCount> kRadios{IDC_SERIES_RECEIPT, IDC_SERIES_TICKET, IDC_SERIES_LABEL,
                                                IDC_SERIES_EMBEDDED};
constexpr std::array<int, kSeriesCount> kLists{IDC_MODELS_RECEIPT, IDC_MODELS_TICKET, IDC_MODELS_LABEL,
                                               IDC_MODELS_EMBEDDED};

// GetDlgItem's result is dereferenced unchecked, so every id in kLists must exist in the page's
// template.
CComboBox& List(CWnd& page, SeriesIndex series) {
  return *static_cast<CComboBox*>(page.GetDlgItem(kLists[static_cast<std::size_t>(series)]));
}

// The text is empty when nothing is selected (GetCurSel is negative), as with an empty list.
std::string SelectedText(const CComboBox& list) {
  std::string text;
  const int selected = list.GetCurSel();
  if (selected >= 0) list.GetLBText(selected, text);
  return text;
}

}  // namespace

CPrinterSeries::CPrinterSeries(const CPrinterInfManager& description)
    : CWizardPage(IDD_SERIES_PAGE, "Series"), description_(description) {}

void CPrinterSeries::DoDataExchange(CDataExchange* dx) {
  CWizardPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_SET_DEFAULT, setAsDefault_);
}

void CPrinterSeries::DeclareMessages(CMessageMap& on) {
  CWizardPage::DeclareMessages(on);
  for (const int radio : kRadios) on.CommandRange(BN_CLICKED, radio, radio, &CPrinterSeries::OnSeriesClicked);
  for (const int list : kLists) on.CommandRange(CBN_SELCHANGE, list, list, &CPrinterSeries::OnModelChanged);
}

BOOL CPrinterSeries::OnInitDialog() {
  CWizardPage::OnInitDialog();
  SetTexts({{IDC_SERIES_GROUP, "Select"},
            {IDC_SERIES_RECEIPT, "Receipt"},
            {IDC_SERIES_TICKET, "Ticket"},
            {IDC_SERIES_LABEL, "Label"},
            {IDC_SERIES_EMBEDDED, "Embedded"},
            {IDC_SET_DEFAULT, "Default"}});
  FillLists();
  ChooseDefaultModel();
  return TRUE;
}

void CPrinterSeries::FillLists() {
  const int count = description_.ModelCount();
  // Model entries are numbered from 1 to ModelCount; an entry of no series goes into no list.
  for (int n = 1; n <= count; ++n) {
    const SeriesModel entry = description_.ModelEntry(n);
    if (entry.series != SeriesNone) List(*this, entry.series).AddString(entry.name);
  }
  hasModels_ = false;
  for (int series = 0; series < kSeriesCount; ++series) {
    CComboBox& list = List(*this, static_cast<SeriesIndex>(series));
    // Each list shows its first model but stays disabled until its series is taken; on an empty
    // list, SetCurSel(0) selects nothing.
    list.SetCurSel(0);
    list.EnableWindow(FALSE);
    const bool listed = list.GetCount() > 0;
    GetDlgItem(kRadios[static_cast<std::size_t>(series)])->EnableWindow(listed);
    // hasModels_ ends true as soon as any series has at least one model.
    hasModels_ = hasModels_ || listed;
  }
}

// The default model's series is checked and the first entry that begins with its name is chosen,
// searching from the second entry on and then the first.
void CPrinterSeries::ChooseDefaultModel() {
  const SeriesModel preset = description_.DefaultModel();
  if (preset.series == SeriesNone) return;
  CComboBox& list = List(*this, preset.series);
  // FindString matches by prefix, so a default name also matches a longer model name that begins
  // with it.
  const int found = list.FindString(0, preset.name);
  if (found < 0) return;
  // Checking the radio here sends no click, so the list enabling and the recording of series_ and
  // model_ are done by hand below.
  CheckDlgButton(kRadios[static_cast<std::size_t>(preset.series)], BST_CHECKED);
  list.SetCurSel(found);
  model_ = SelectedText(list);
  list.EnableWindow(TRUE);
  series_ = preset.series;
}

void CPrinterSeries::OnSeriesClicked(UINT radioId) {
  // The range handler receives the clicked radio's id, which is mapped back to its position in
  // kRadios.
  for (std::size_t series = 0; series < kRadios.size(); ++series)
    if (kRadios[series] == static_cast<int>(radioId)) TakeSeries(static_cast<SeriesIndex>(series));
}

void CPrinterSeries::TakeSeries(SeriesIndex series) {
  // Every list is disabled first, so only the taken series' list ends enabled.
  for (int other = 0; other < kSeriesCount; ++other) List(*this, static_cast<SeriesIndex>(other)).EnableWindow(FALSE);
  CComboBox& list = List(*this, series);
  model_ = SelectedText(list);
  list.EnableWindow(TRUE);
  series_ = series;
}

void CPrinterSeries::OnModelChanged(UINT listId) {
  // Only the enabled list can change its selection, so this records the model of the series taken.
  CComboBox& list = *static_cast<CComboBox*>(GetDlgItem(static_cast<int>(listId)));
  model_ = SelectedText(list);
}
