// The host's option items (OPTITEM / OPTTYPE / OPTPARAM, as the common property sheet UI takes them):
// the orientation, the paper size (DMPUB_FORMNAME: the paper sizes of the driver's data file that the
// spooler has forms for) and every other feature of the data file (level 2, no DMPubID). An item's
// selection (Sel) stands for a setting of the record; the items own every text they point to at first,
// and never read a text back, so a plug-in may point an item at texts of its own (relabelling).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "compstui.h"
#include "host/driver/gpd_reader.h"
#include "host/items/spooler_forms.h"
#include "host/record/settings_record.h"

namespace vwin::host {

enum class ItemRole { orientation, form, feature };

class OptionItems {
 public:
  OptionItems(const GpdDocument& gpd, const std::vector<FormInfo>& forms);
  OptionItems(const OptionItems&) = delete;
  OptionItems& operator=(const OptionItems&) = delete;

  POPTITEM items() { return items_.data(); }
  DWORD count() const { return static_cast<DWORD>(items_.size()); }
  OPTITEM& item(std::size_t index) { return items_[index]; }
  // The index of the item at this address; nullopt when it is not one of these items.
  std::optional<std::size_t> index_of(const void* item) const;
  // The items of a role, in order (the pages show them).
  std::vector<std::size_t> items_of(ItemRole role) const;

  // The record a new printer starts from, before any settings are stored.
  PublicSettings default_public(const std::u16string& device_name) const;
  std::vector<BYTE> default_selections() const;

  // Takes the selections from a record; a setting the items do not offer gives the default.
  void select_from(const SettingsRecord& record);
  // Writes the item's selection into the record; false when the selection is out of range.
  bool apply(std::size_t index, SettingsRecord& record) const;
  void apply_all(SettingsRecord& record) const;

 private:
  struct Source {
    ItemRole role;
    std::size_t feature = 0;               // in the data file, for form and feature items
    std::vector<std::size_t> gpd_options;  // the data file's option of each value
    std::vector<FormInfo> forms;           // the form of each value, for the form item
    LONG default_sel = 0;
  };

  void add_item(std::u16string name, BYTE level, BYTE page, BYTE dmpub, BYTE type,
                const std::vector<std::u16string>& values, Source source);
  const WCHAR* keep(std::u16string text);
  void add_orientation();
  void add_forms(const GpdDocument& gpd, const std::vector<FormInfo>& forms);
  static void add_database_forms(const GpdDocument& gpd, const GpdFeature& feature, const std::vector<FormInfo>& forms,
                                 std::vector<std::u16string>& values, Source& source);
  void add_features(const GpdDocument& gpd);
  void link();

  std::deque<std::u16string> texts_;
  std::vector<std::vector<OPTPARAM>> params_;
  std::vector<OPTTYPE> types_;
  std::vector<OPTITEM> items_;
  std::vector<Source> sources_;
  std::vector<BYTE> default_selections_;
};

// The features the host shows as their own items rather than as features.
bool is_form_feature(const GpdFeature& feature);
bool is_orientation_feature(const GpdFeature& feature);

}  // namespace vwin::host
