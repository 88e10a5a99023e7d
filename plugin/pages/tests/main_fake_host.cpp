/*
 * Builds option items the way the host lays them out for a document sheet, from a list of
 * FakeOption values, and records what the plug-in reports back through IPrintOemDriverUI. Each
 * item points into storage FakeOptionItems owns (texts, value parameters and option types), so
 * those containers must not move their elements once pointers into them are taken. name and values
 * read back through the item's pointers, so they show any texts the plug-in has since swapped in.
 */
#include "pages/tests/main_fake_host.h"

FakeOption PaperOption(LONG selection) {
  return FakeOption{u"Paper Size",
                    1,
                    DMPUB_FORMNAME,
                    {u"Roll Paper 80 x 297 mm", u"Roll Paper 58 x 297 mm", u"Roll Paper 80 x 3276 mm"},
                    selection};
}

FakeOption DensityOption() {
  return FakeOption{u"Print Density", 2, DMPUB_NONE, {u"Density Level 1", u"Density Level 2", u"Density Level 3"}, 1};
}

FakeOptionItems::FakeOptionItems(const std::vector<FakeOption>& options) {
  // Reserving room for every option keeps types_ from reallocating, so the &types_.back() stored
  // in each earlier item stays valid.
  params_.reserve(options.size());
  types_.reserve(options.size());
  items_.reserve(options.size());
  for (const FakeOption& option : options) {
    std::vector<OPTPARAM> params;
    for (const std::u16string& value : option.values) {
      OPTPARAM param{};
      param.cbSize = sizeof(param);
      // Adding at a deque's end leaves its existing strings in place, so each pData stays valid as
      // more texts are added.
      param.pData = texts_.emplace_back(value).data();
      params.push_back(param);
    }
    params_.push_back(std::move(params));
    OPTTYPE type{};
    type.cbSize = sizeof(type);
    type.Type = TVOT_LISTBOX;
    // Count follows the number of values, cast to WORD.
    type.Count = static_cast<WORD>(option.values.size());
    type.pOptParam = params_.back().data();
    types_.push_back(type);
    OPTITEM item{};
    item.cbSize = sizeof(item);
    item.Level = option.level;
    item.pName = texts_.emplace_back(option.name).data();
    item.Sel = option.selection;
    item.pOptType = &types_.back();
    item.DMPubID = option.dmPubId;
    items_.push_back(item);
  }
}

std::u16string FakeOptionItems::name(std::size_t index) const {
  return items_[index].pName;
}

std::vector<std::u16string> FakeOptionItems::values(std::size_t index) const {
  std::vector<std::u16string> texts;
  const OPTTYPE& type = *items_[index].pOptType;
  for (WORD v = 0; v < type.Count; ++v) texts.emplace_back(type.pOptParam[v].pData);
  return texts;
}

HRESULT RecordingDriverUi::QueryInterface(REFIID riid, void** ppvObject) {
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemDriverUI)) {
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IPrintOemDriverUI*>(this);
  // The count only rises and falls; Release never deletes this object.
  AddRef();
  return S_OK;
}

HRESULT RecordingDriverUi::DrvUpdateUISetting(PVOID object, PVOID item, DWORD, DWORD mode) {
  const auto* option = static_cast<const OPTITEM*>(item);
  // The selection and name are copied at the call, so later changes to the item leave the record
  // as it was.
  updates.push_back(UiSettingUpdate{object, option, mode, option->Sel, option->pName});
  return S_OK;
}
