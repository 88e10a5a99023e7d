// The host's option items made from the data file and the spooler's forms, and how their selections and
// the settings record follow each other.
#include "host/items/option_items.h"

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace vwin::host::testing {
namespace {

class OptionItemsTest : public HostTest {
 protected:
  OptionItemsTest() {
    auto parsed = parse_gpd(kTestGpd);
    EXPECT_TRUE(parsed.document) << parsed.error;
    // A failed parse is reported but leaves gpd_ default-built.
    if (parsed.document) gpd_ = std::move(*parsed.document);
  }

  // This reads the display text of each of the item's Count values, in order.
  static std::vector<std::u16string> values(const OPTITEM& item) {
    std::vector<std::u16string> texts;
    for (WORD v = 0; v < item.pOptType->Count; ++v) texts.emplace_back(item.pOptType->pOptParam[v].pData);
    return texts;
  }

  GpdDocument gpd_;
  // Form sizes are in thousandths of a millimetre: Letter's 215900 is 215.9 mm, which
  // ApplyingAnItemWritesItsSetting sees as 2159 tenths.
  const std::vector<FormInfo> forms_ = {{u"Letter", {215900, 279400}, DMPAPER_LETTER},
                                        {u"A4", {210000, 297000}, DMPAPER_A4},
                                        {u"Receipt", {80000, 200000}, DMPAPER_USER}};
};

TEST_F(OptionItemsTest, ItemsStandForOrientationPaperSizeAndTheOtherFeatures) {
  OptionItems items(gpd_, forms_);
  struct Expected {
    const char16_t* name;
    BYTE level;
    BYTE dmpub;
    BYTE type;
    std::vector<std::u16string> values;
    LONG sel;
  };
  // Sel is the index of the value chosen by default. Portrait is first in its list, while A4 and
  // Density2 are each second in theirs.
  const Expected table[] = {
      {u"Orientation", 1, DMPUB_ORIENTATION, TVOT_2STATES, {u"Portrait", u"Landscape"}, 0},
      {u"Paper Size", 2, DMPUB_FORMNAME, TVOT_LISTBOX, {u"Letter", u"A4", u"Receipt"}, 1},
      {u"Print Density", 2, DMPUB_NONE, TVOT_COMBOBOX, {u"Density1", u"Density2", u"Density3"}, 1},
  };
  ASSERT_EQ(items.count(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const OPTITEM& item = items.item(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(item.cbSize, sizeof(OPTITEM));
    EXPECT_EQ(std::u16string(item.pName), table[i].name);
    EXPECT_EQ(item.Level, table[i].level);
    EXPECT_EQ(item.DMPubID, table[i].dmpub);
    EXPECT_EQ(item.pOptType->Type, table[i].type);
    EXPECT_EQ(values(item), table[i].values);
    EXPECT_EQ(item.Sel, table[i].sel);
  }
  // index_of goes by address: the item's own address gives its index, and a lookalike item from
  // outside gives nullopt.
  EXPECT_EQ(items.index_of(&items.item(2)), 2u);
  const OPTITEM foreign{};
  EXPECT_EQ(items.index_of(&foreign), std::nullopt);
}

TEST_F(OptionItemsTest, APaperSizeIsOfferedOnceTheSpoolerHasItsForm) {
  std::vector<FormInfo> forms = forms_;
  forms.push_back({u"80 x 297 mm", {80000, 297000}, DMPAPER_USER});
  OptionItems items(gpd_, forms);
  // Options that match a form come in data-file order, so 80 x 297 mm follows A4, and the
  // spooler's other forms come after them.
  EXPECT_EQ(values(items.item(items.items_of(ItemRole::form).at(0))),
            (std::vector<std::u16string>{u"Letter", u"A4", u"80 x 297 mm", u"Receipt"}));
}

TEST_F(OptionItemsTest, FormsAddedToTheSpoolerFollowWhenThePaperTakesThem) {
  std::vector<FormInfo> forms = forms_;
  forms.push_back({u"Custom Paper-Label", {58000, 40000}, DMPAPER_USER});
  forms.push_back({u"custom paper-label", {58000, 40000}, DMPAPER_USER});     // the same name
  forms.push_back({u"Custom Paper-Widest", {216300, 297000}, DMPAPER_USER});  // one dot over Letter's width
  forms.push_back({u"Custom Paper-Longest", {80000, 298000}, DMPAPER_USER});  // longer than A4's 2376 dots
  forms.push_back({u"Custom Paper-Fits", {216000, 297400}, DMPAPER_USER});    // within a dot of both
  OptionItems items(gpd_, forms);
  const std::size_t form = items.items_of(ItemRole::form).at(0);
  // Label is kept once; the same name in a different case is dropped, and Widest and Longest are
  // refused. At 203 dots per inch, A4's 2376 dots are about 297.3 mm. Fits, at 297.4 mm, is within
  // one dot (0.125 mm), while Longest, at 298 mm, is not.
  EXPECT_EQ(values(items.item(form)),
            (std::vector<std::u16string>{u"Letter", u"A4", u"Receipt", u"Custom Paper-Label", u"Custom Paper-Fits"}));
  // Chosen, it is the record's form, printed on the default paper option (A4).
  SettingsRecord record(16);
  // wFeatures counts the data file's features. The selections follow the features' order there:
  // paper size, print density, orientation.
  record.host_part().wFeatures = 3;
  // Sel 3 is the fourth value, Custom Paper-Label.
  items.item(form).Sel = 3;
  ASSERT_TRUE(items.apply(form, record));
  EXPECT_EQ(std::u16string(record.public_part().dmFormName), u"Custom Paper-Label");
  // 580 tenths of a millimetre come from the form's 58000 thousandths.
  EXPECT_EQ(record.public_part().dmPaperWidth, 580);
  // The paper feature keeps the default A4 option (index 1), because the form has no option of its
  // own in the data file.
  EXPECT_EQ(record.host_part().selections[0], 1);
}

TEST_F(OptionItemsTest, SelectionsComeFromTheRecordAndUnknownSettingsGiveTheDefaults) {
  OptionItems items(gpd_, forms_);
  struct Case {
    const char* name;
    short orientation;
    const char16_t* form;
    BYTE density;
    std::vector<LONG> sels;
  };
  // sels are in item order: orientation, paper, density. The form name matches regardless of case.
  // An unknown form falls back to A4 (1), and a density of 9, past the three values, falls back to
  // Density2 (1).
  const Case cases[] = {
      {"all known", DMORIENT_LANDSCAPE, u"letter", 2, {1, 0, 2}},
      {"unknown form", DMORIENT_PORTRAIT, u"B5 (JIS)", 0, {0, 1, 0}},
      {"density out of range", DMORIENT_PORTRAIT, u"A4", 9, {0, 1, 1}},
  };
  for (const Case& test : cases) {
    SettingsRecord record(16);
    write_public_settings(record.public_part(), PublicSettings{u"P", test.orientation, test.form});
    record.host_part().wFeatures = 3;
    // selections[1] is the density feature, which is second in the data file.
    record.host_part().selections[1] = test.density;
    items.select_from(record);
    std::vector<LONG> sels;
    for (DWORD i = 0; i < items.count(); ++i) sels.push_back(items.item(i).Sel);
    EXPECT_EQ(sels, test.sels) << test.name;
  }
}

TEST_F(OptionItemsTest, ApplyingAnItemWritesItsSetting) {
  OptionItems items(gpd_, forms_);
  SettingsRecord record(16);
  record.host_part().wFeatures = 3;
  items.item(0).Sel = 1;
  items.item(1).Sel = 0;
  items.item(2).Sel = 2;
  items.apply_all(record);
  const DEVMODEW& devmode = record.public_part();
  EXPECT_EQ(devmode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(std::u16string(devmode.dmFormName), u"Letter");
  EXPECT_EQ(devmode.dmPaperSize, DMPAPER_LETTER);
  // Letter's 215900 thousandths become 2159 tenths, and its length likewise becomes 2794.
  EXPECT_EQ(devmode.dmPaperWidth, 2159);
  EXPECT_EQ(devmode.dmPaperLength, 2794);
  const BYTE* selections = record.host_part().selections;
  // Only the first two bytes are checked: the paper (Letter, 0) and the density (Density3, 2).
  EXPECT_EQ(std::vector<BYTE>(selections, selections + 2), (std::vector<BYTE>{0, 2}));
  items.item(2).Sel = 3;
  EXPECT_FALSE(items.apply(2, record)) << "a selection beyond the values";
}

}  // namespace
}  // namespace vwin::host::testing
