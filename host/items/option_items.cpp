/*
 * Builds the option items of a property sheet (OPTITEM, OPTTYPE and OPTPARAM records) from a
 * parsed data file and the spooler's forms, and maps their selections to and from a settings
 * record. The constructor records each feature's default option. It then adds the orientation
 * item, at most one paper size item, and one item for each other recorded feature. Only then does
 * it link the pointers, since the vectors move their elements while they grow. Each item has a
 * `Source` at the same index in `sources_`, giving its role, its feature, and the GPD option and
 * form behind each value. `select_from` fills each item's `Sel` from a record, and `apply` and
 * `apply_all` write `Sel` back.
 */
#include "host/items/option_items.h"

#include <algorithm>

#include "base/base.h"
#include "host/install/driver_forms.h"

namespace vwin::host {
namespace {

constexpr BYTE kLayoutPage = 0;
constexpr BYTE kPaperPage = 1;

const FormInfo* find_form(const std::vector<FormInfo>& forms, std::u16string_view name) {
  for (const FormInfo& form : forms)
    if (iequals(form.name, name)) return &form;
  return nullptr;
}

constexpr long kMicronsPerInch = 25400;

// The largest sheet the paper size options describe, in thousandths of a millimetre, one master unit
// wider and longer: the options' dimensions are whole dots, rounded down from the paper's millimetres.
std::optional<SIZEL> largest_sheet(const GpdDocument& gpd, const GpdFeature& feature) {
  long units_x = 0, units_y = 0;
  const auto units = gpd.root_attributes.find("MasterUnits");
  if (units == gpd.root_attributes.end() || !parse_pair(units->second, units_x, units_y)) return std::nullopt;
  long widest = 0, longest = 0;
  for (const GpdOption& option : feature.options) {
    const auto dimensions = option.attributes.find("PageDimensions");
    long width = 0, height = 0;
    if (dimensions == option.attributes.end() || !parse_pair(dimensions->second, width, height)) continue;
    widest = std::max(widest, width);
    longest = std::max(longest, height);
  }
  // If no option has usable `*PageDimensions`, the sheet is unknown and no database forms are
  // offered.
  if (widest == 0) return std::nullopt;
  return SIZEL{static_cast<LONG>((widest + 1) * kMicronsPerInch / units_x),
               static_cast<LONG>((longest + 1) * kMicronsPerInch / units_y)};
}

bool listed(const std::vector<std::u16string>& values, std::u16string_view name) {
  return std::any_of(values.begin(), values.end(), [&](const std::u16string& value) { return iequals(value, name); });
}

}  // namespace

bool is_form_feature(const GpdFeature& feature) {
  return feature.keyword == "PaperSize";
}
bool is_orientation_feature(const GpdFeature& feature) {
  return feature.keyword == "Orientation";
}

OptionItems::OptionItems(const GpdDocument& gpd, const std::vector<FormInfo>& forms) {
  // Only the first `kMaxRecordedFeatures` features get a default selection, matching the features
  // that `add_features` turns into items.
  for (std::size_t i = 0; i < std::min(gpd.features.size(), kMaxRecordedFeatures); ++i)
    default_selections_.push_back(static_cast<BYTE>(gpd.features[i].default_index()));
  add_orientation();
  add_forms(gpd, forms);
  add_features(gpd);
  link();
}

const WCHAR* OptionItems::keep(std::u16string text) {
  texts_.push_back(std::move(text));
  return texts_.back().c_str();
}

void OptionItems::add_item(std::u16string name, BYTE level, BYTE page, BYTE dmpub, BYTE type,
                           const std::vector<std::u16string>& values, Source source) {
  std::vector<OPTPARAM> params;
  for (const auto& value : values) {
    OPTPARAM param{};
    param.cbSize = sizeof(OPTPARAM);
    param.pData = const_cast<WCHAR*>(keep(value));
    params.push_back(param);
  }
  OPTTYPE option_type{};
  option_type.cbSize = sizeof(OPTTYPE);
  option_type.Type = type;
  option_type.Count = static_cast<WORD>(params.size());
  OPTITEM item{};
  item.cbSize = sizeof(OPTITEM);
  item.Level = level;
  item.DlgPageIdx = page;
  item.pName = const_cast<WCHAR*>(keep(std::move(name)));
  // Each item starts on its source's default value; `select_from` may change it later.
  item.Sel = source.default_sel;
  item.DMPubID = dmpub;
  params_.push_back(std::move(params));
  types_.push_back(option_type);
  items_.push_back(item);
  sources_.push_back(std::move(source));
}

// The pointers between items, types and values, once every vector has its final size.
void OptionItems::link() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // This runs only after the last `add_item`, because pushing to `params_`, `types_` or `items_`
    // can move their elements and leave earlier pointers dangling.
    types_[i].pOptParam = params_[i].data();
    items_[i].pOptType = &types_[i];
  }
}

void OptionItems::add_orientation() {
  // The orientation item always has the two values Portrait and Landscape, with Portrait as the
  // default.
  add_item(u"Orientation", 1, kLayoutPage, DMPUB_ORIENTATION, TVOT_2STATES, {u"Portrait", u"Landscape"},
           Source{ItemRole::orientation, 0, {}, {}, 0});
}

void OptionItems::add_forms(const GpdDocument& gpd, const std::vector<FormInfo>& forms) {
  for (std::size_t f = 0; f < gpd.features.size(); ++f) {
    const GpdFeature& feature = gpd.features[f];
    if (!is_form_feature(feature)) continue;
    Source source{ItemRole::form, f, {}, {}, 0};
    std::vector<std::u16string> values;
    for (std::size_t o = 0; o < feature.options.size(); ++o) {
      // Only options whose display name matches a spooler form, compared without regard to case,
      // become values. Value positions can therefore differ from option positions, which is why
      // `gpd_options` maps each value back. If the default option has no form, `default_sel` stays
      // 0.
      const FormInfo* form = find_form(forms, option_display_name(feature.options[o]));
      if (!form) continue;
      if (o == feature.default_index()) source.default_sel = static_cast<LONG>(values.size());
      values.push_back(form->name);
      source.gpd_options.push_back(o);
      source.forms.push_back(*form);
    }
    add_database_forms(gpd, feature, forms, values, source);
    // No item is added when no option matched a form.
    if (!values.empty())
      add_item(u"Paper Size", 2, kPaperPage, DMPUB_FORMNAME, TVOT_LISTBOX, values, std::move(source));
    // Only the first PaperSize feature becomes an item; any later one is skipped.
    return;
  }
}

// The forms users and programs added to the spooler (the Utility page's among them) are offered after the
// driver's own sizes when the printer's paper takes them; the printer prints them on its default paper option.
void OptionItems::add_database_forms(const GpdDocument& gpd, const GpdFeature& feature,
                                     const std::vector<FormInfo>& forms, std::vector<std::u16string>& values,
                                     Source& source) {
  const std::optional<SIZEL> largest = largest_sheet(gpd, feature);
  if (!largest) return;
  for (const FormInfo& form : forms) {
    // Only forms with the user-defined paper code qualify, and a name already offered is not added
    // again. Each added form maps back to the feature's default option, since the printer has no
    // option of its own for it.
    if (form.paper_code != DMPAPER_USER || listed(values, form.name)) continue;
    if (form.size.cx > largest->cx || form.size.cy > largest->cy) continue;
    values.push_back(form.name);
    source.gpd_options.push_back(feature.default_index());
    source.forms.push_back(form);
  }
}

void OptionItems::add_features(const GpdDocument& gpd) {
  for (std::size_t f = 0; f < std::min(gpd.features.size(), kMaxRecordedFeatures); ++f) {
    const GpdFeature& feature = gpd.features[f];
    if (is_form_feature(feature) || is_orientation_feature(feature)) continue;
    // Features past `kMaxRecordedFeatures` get no item, because the record has no selection slot
    // to store them in.
    Source source{ItemRole::feature, f, {}, {}, static_cast<LONG>(feature.default_index())};
    std::vector<std::u16string> values;
    for (std::size_t o = 0; o < feature.options.size(); ++o) {
      // Every option becomes a value, so here the value index and the GPD option index are the
      // same.
      values.push_back(option_display_name(feature.options[o]));
      source.gpd_options.push_back(o);
    }
    add_item(feature_display_name(feature), 2, kPaperPage, DMPUB_NONE, TVOT_COMBOBOX, values, std::move(source));
  }
}

// Items are identified by address, so this works only for pointers into `items_` as linked.
std::optional<std::size_t> OptionItems::index_of(const void* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (item == &items_[i]) return i;
  return std::nullopt;
}

std::vector<std::size_t> OptionItems::items_of(ItemRole role) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i].role == role) found.push_back(i);
  return found;
}

PublicSettings OptionItems::default_public(const std::u16string& device_name) const {
  PublicSettings settings;
  settings.device_name = device_name;
  for (std::size_t i : items_of(ItemRole::form)) {
    // This relies on the form item having at least one value, which `add_forms` guarantees by
    // adding no item when there are none.
    const FormInfo& form = sources_[i].forms[static_cast<std::size_t>(sources_[i].default_sel)];
    settings.form_name = form.name;
    settings.paper_size = form.paper_code;
    // Form sizes in thousandths of a millimetre are turned into the tenths that DEVMODE uses;
    // 72070 becomes 720.
    settings.paper_width = static_cast<short>(form.size.cx / 100);
    settings.paper_length = static_cast<short>(form.size.cy / 100);
  }
  return settings;
}

std::vector<BYTE> OptionItems::default_selections() const {
  return default_selections_;
}

void OptionItems::select_from(const SettingsRecord& record) {
  const DEVMODEW& devmode = record.public_part();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Source& source = sources_[i];
    LONG sel = source.default_sel;
    if (source.role == ItemRole::orientation) {
      // Orientation is read from the public DEVMODE part, not from the host selections.
      sel = devmode.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
    } else if (source.role == ItemRole::form) {
      for (std::size_t v = 0; v < source.forms.size(); ++v)
        if (iequals(source.forms[v].name, wview(devmode.dmFormName))) sel = static_cast<LONG>(v);
    } else if (source.feature < record.host_part().wFeatures) {
      const BYTE chosen = record.host_part().selections[source.feature];
      // A stored option index can be used directly as the value index because feature items list
      // every option in order; an index past the options keeps the default.
      if (chosen < source.gpd_options.size()) sel = chosen;
    }
    items_[i].Sel = sel;
  }
}

bool OptionItems::apply(std::size_t index, SettingsRecord& record) const {
  const OPTITEM& item = items_[index];
  const Source& source = sources_[index];
  // A selection out of range changes nothing and returns false.
  if (item.Sel < 0 || item.Sel >= item.pOptType->Count) return false;
  const auto sel = static_cast<std::size_t>(item.Sel);
  DEVMODEW& devmode = record.public_part();
  if (source.role == ItemRole::orientation) {
    // Orientation writes only the DEVMODE and returns before the host selections, since this item
    // has no feature slot.
    devmode.dmOrientation = sel == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    devmode.dmFields |= DM_ORIENTATION;
    return true;
  }
  if (source.role == ItemRole::form) {
    const FormInfo& form = source.forms[sel];
    PublicSettings settings{std::u16string(wview(devmode.dmDeviceName)),
                            devmode.dmOrientation,
                            form.name,
                            form.paper_code,
                            static_cast<short>(form.size.cx / 100),
                            static_cast<short>(form.size.cy / 100)};
    // The form item rewrites the public paper fields while keeping the device name and
    // orientation. It then falls through, so the feature's GPD option is also stored below.
    write_public_settings(devmode, settings);
  }
  HostPrivatePart& host = record.host_part();
  // For a form from the database, this stores the feature's default option, as recorded in
  // `add_database_forms`.
  if (source.feature < host.wFeatures) host.selections[source.feature] = static_cast<BYTE>(source.gpd_options[sel]);
  return true;
}

void OptionItems::apply_all(SettingsRecord& record) const {
  // Each result is ignored, so an item with a selection out of range just leaves its part of the
  // record unchanged.
  for (std::size_t i = 0; i < items_.size(); ++i) apply(i, record);
}

}  // namespace vwin::host
