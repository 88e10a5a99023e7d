// The host's print density option relabelled when the document sheet starts: a level-2 option without a
// DMPubID whose first value mentions density gets the "RC_DENSITY" name and the values Density0,
// Density1, ...; every other option is left alone, and the host is told of each relabelled one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/tests/main_sheet_fixture.h"
#include "prsht.h"

namespace {

// The sheet shows the host's first page, so the Main page (whose repaints relabel again) never opens.
class MainDensityTest : public MainSheetTest {
 protected:
  static constexpr int kHostLayoutTab = 0;
  void SetUp() override { Start(); }
};

struct DensityCase {
  const char* name;
  FakeOption option;
  bool relabelled;
};

const std::vector<std::u16string> kLevels = {u"Density Level 1", u"Density Level 2", u"Density Level 3"};

const DensityCase kCases[] = {
    {"level 2, no DMPubID, English", {u"Print Density", 2, DMPUB_NONE, kLevels, 1}, true},
    {"simplified Chinese", {u"\u6253\u5370\u6d53\u5ea6", 2, DMPUB_NONE, {u"\u6d53\u5ea61", u"\u6d53\u5ea62"}, 0}, true},
    {"traditional Chinese",
     {u"\u5217\u5370\u6fc3\u5ea6", 2, DMPUB_NONE, {u"\u6fc3\u5ea61", u"\u6fc3\u5ea62"}, 0},
     true},
    {"the word in a later value only", {u"Speed", 2, DMPUB_NONE, {u"Fast", u"Density"}, 0}, false},
    {"level 1", {u"Print Density", 1, DMPUB_NONE, kLevels, 1}, false},
    {"with a DMPubID", {u"Print Density", 2, DMPUB_PRINTQUALITY, kLevels, 1}, false},
    {"no density word", {u"Print Speed", 2, DMPUB_NONE, {u"Fast", u"Slow"}, 0}, false},
};

// The names and values the host's items hold once the sheet started, and the items the host was told of.
struct Observed {
  std::vector<std::u16string> names;
  std::vector<std::vector<std::u16string>> values;
  std::vector<DWORD> flags;
};

TEST_F(MainDensityTest, OnlyTheDensityOptionIsRelabelledAndTheHostTold) {
  options_ = {PaperOption()};
  for (const DensityCase& c : kCases) options_.push_back(c.option);
  Observed seen;
  RunDocumentSheet({[&] {
                      for (std::size_t i = 0; i < options_.size(); ++i) {
                        seen.names.push_back(Items().name(i));
                        seen.values.push_back(Items().values(i));
                        seen.flags.push_back(Items().item(i).Flags);
                      }
                    },
                    [] { PropSheet_PressButton(GetActiveWindow(), PSBTN_CANCEL); }},
                   kHostLayoutTab);
  ASSERT_EQ(seen.names.size(), options_.size());
  std::vector<const OPTITEM*> told;
  for (const UiSettingUpdate& update : driverUi_.updates) {
    told.push_back(update.item);
    EXPECT_EQ(update.mode, static_cast<DWORD>(OEMCUIP_DOCPROP));
    EXPECT_NE(update.object, nullptr);
  }
  std::vector<const OPTITEM*> expectedTold;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const DensityCase& c = kCases[k];
    const std::size_t i = k + 1;
    SCOPED_TRACE(c.name);
    if (!c.relabelled) {
      EXPECT_EQ(seen.names[i], c.option.name);
      EXPECT_EQ(seen.values[i], c.option.values);
      EXPECT_EQ(seen.flags[i] & OPTIF_CHANGED, 0u);
      continue;
    }
    std::vector<std::u16string> numbered;
    for (std::size_t v = 0; v < c.option.values.size(); ++v)
      numbered.push_back(u"Density" + std::u16string(1, static_cast<char16_t>(u'0' + v)));
    EXPECT_EQ(seen.names[i], u"Print Density");
    EXPECT_EQ(seen.values[i], numbered);
    EXPECT_NE(seen.flags[i] & OPTIF_CHANGED, 0u);
    expectedTold.push_back(&Items().item(i));
  }
  EXPECT_EQ(told, expectedTold);
}

TEST_F(MainDensityTest, WithoutTheHostsInterfaceTheOptionIsRelabelledButNobodyTold) {
  publishHostUi_ = false;
  std::vector<std::u16string> values;
  RunDocumentSheet(
      {[&] { values = Items().values(1); }, [] { PropSheet_PressButton(GetActiveWindow(), PSBTN_CANCEL); }},
      kHostLayoutTab);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"Density0", u"Density1", u"Density2"}));
  EXPECT_TRUE(driverUi_.updates.empty());
}

}  // namespace
