// The relabelled texts live in a table keyed by the sheet context and the item's index; relabelling an
// item again replaces its texts only after the item points at the new ones.
#include "pages/density.h"

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printoem.h"

namespace {

enum GpdText : std::size_t { kDensity, kDensityIndex, kCount };

constexpr TextKey kGpdKeys[] = {
    {u"RC_DENSITY", u"Print Density", 50},
    {u"RC_DENSITY_INDEX", u"Density", 50},
};
static_assert(std::size(kGpdKeys) == kCount);

// The words by which the first value of the density option is recognised: English, and the prefixes of
// the Simplified and Traditional Chinese language files.
constexpr std::u16string_view kDensityWords[] = {u"Density", u"\u6d53\u5ea6", u"\u6fc3\u5ea6"};

struct DensityLabels {
  std::u16string name;
  std::vector<std::u16string> values;
};

using LabelKey = std::pair<const DocSheetContext*, DWORD>;

std::map<LabelKey, DensityLabels>& Labels() {
  static std::map<LabelKey, DensityLabels> labels;
  return labels;
}

bool IsDensityItem(const OPTITEM& item) {
  if (item.DMPubID != DMPUB_NONE || item.Level != 2) return false;
  if (!item.pOptType || item.pOptType->Count == 0 || !item.pOptType->pOptParam) return false;
  const WCHAR* first = item.pOptType->pOptParam[0].pData;
  if (!first) return false;
  const std::u16string_view text(first);
  for (std::u16string_view word : kDensityWords)
    if (text.find(word) != std::u16string_view::npos) return true;
  return false;
}

std::u16string Decimal(unsigned value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

void Relabel(const DocSheetContext& sheet, DWORD index, OPTITEM& item) {
  DensityLabels fresh{DensityTexts()[kDensity], {}};
  const std::u16string prefix(DensityTexts()[kDensityIndex]);
  for (WORD value = 0; value < item.pOptType->Count; ++value) fresh.values.push_back(prefix + Decimal(value));
  DensityLabels& labels = Labels()[LabelKey{&sheet, index}];
  item.Flags |= OPTIF_CHANGED;
  labels = std::move(fresh);
  item.pName = labels.name.data();
  for (WORD value = 0; value < item.pOptType->Count; ++value)
    item.pOptType->pOptParam[value].pData = labels.values[value].data();
}

}  // namespace

TextSection& DensityTexts() {
  static TextSection section(u"GPD", kGpdKeys);
  return section;
}

void LoadDensityTexts() {
  DensityTexts().Load();
}

void RelabelDensity(DocSheetContext& sheet) {
  const POEMCUIPPARAM host = sheet.cuiParam;
  if (!host || !host->pDrvOptItems) return;
  for (DWORD index = 0; index < host->cDrvOptItems; ++index) {
    OPTITEM& item = host->pDrvOptItems[index];
    if (!IsDensityItem(item)) continue;
    Relabel(sheet, index, item);
    if (sheet.hostUi) sheet.hostUi->DrvUpdateUISetting(host->poemuiobj, &item, 0, OEMCUIP_DOCPROP);
  }
}

void ForgetDensityLabels(const DocSheetContext& sheet) {
  auto& labels = Labels();
  for (auto it = labels.begin(); it != labels.end();) it = it->first.first == &sheet ? labels.erase(it) : std::next(it);
}
