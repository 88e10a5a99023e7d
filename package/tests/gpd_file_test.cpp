// The GPD data files: well formed, with the model, the receipt paper sizes, orientation and the print
// density feature whose first option the plug-in's Main page recognises by the word "Density".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_folder.h"
#include "gpd_outline.h"

namespace package::testing {
namespace {

// The member initialiser reads and outlines Wvx3364.gpd once per test. A missing file reads as
// empty text and gives no entries, so lookups return null.
class GpdFileTest : public ::testing::Test {
 protected:
  const GpdOutline gpd_ = read_gpd_outline(read_bytes(driver_file("Wvx3364.gpd")));

  // Finds only a top-level "*Feature: <name>" entry, for example feature("PaperSize").
  const GpdEntry* feature(std::string_view name) const { return find_entry(gpd_.entries, "Feature", name); }
};

// Gives the *Name of each *Option in file order. An option "DENSITY3" without a *Name gives "(no
// *Name for DENSITY3)", which EveryFeatureHasNamedOptionsAndOneOfThemAsDefault rejects.
std::vector<std::string> option_names(const GpdEntry& feature) {
  std::vector<std::string> names;
  for (const GpdEntry& entry : feature.block) {
    if (entry.keyword != "Option") continue;
    const GpdEntry* name = find_entry(entry.block, "Name");
    names.push_back(name ? name->value : "(no *Name for " + entry.value + ")");
  }
  return names;
}

TEST_F(GpdFileTest, IsWellFormed) {
  // Comparing against an empty vector prints every error when the check fails.
  EXPECT_EQ(gpd_.errors, std::vector<std::string>{});
}

TEST_F(GpdFileTest, NamesTheFileVersionAndModel) {
  ASSERT_NE(find_entry(gpd_.entries, "GPDFileVersion"), nullptr);
  const GpdEntry* model = find_entry(gpd_.entries, "ModelName");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->value, "Thermal Receipt Printer Wvx3364");
  const GpdEntry* resources = find_entry(gpd_.entries, "ResourceDLL");
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources->value, "Wvx3364res.dll");
}

// The raster set's data file describes the same printer under its own name.
TEST_F(GpdFileTest, TheRasterDataFileHasTheSameFeatures) {
  const GpdOutline raster = read_gpd_outline(read_bytes(driver_file("Wvx3364G.gpd")));
  EXPECT_EQ(raster.errors, std::vector<std::string>{});
  const GpdEntry* model = find_entry(raster.entries, "ModelName");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->value, "Thermal Receipt Printer Wvx3364 (Raster)");
  // The check runs one way only: each feature of the main file must appear in the raster file with
  // the same option names in the same order. Extra raster features are not checked.
  for (const GpdEntry& entry : gpd_.entries) {
    if (entry.keyword != "Feature") continue;
    const GpdEntry* same = find_entry(raster.entries, "Feature", entry.value);
    ASSERT_NE(same, nullptr) << entry.value;
    EXPECT_EQ(option_names(*same), option_names(entry)) << entry.value;
  }
}

TEST_F(GpdFileTest, EveryFeatureHasNamedOptionsAndOneOfThemAsDefault) {
  for (const GpdEntry& entry : gpd_.entries) {
    if (entry.keyword != "Feature") continue;
    EXPECT_NE(find_entry(entry.block, "Name"), nullptr) << entry.value;
    const GpdEntry* fallback = find_entry(entry.block, "DefaultOption");
    ASSERT_NE(fallback, nullptr) << entry.value;
    // *DefaultOption must name an option of the same feature; for example, *DefaultOption:
    // DENSITY3 needs *Option: DENSITY3.
    EXPECT_NE(find_entry(entry.block, "Option", fallback->value), nullptr) << entry.value;
    for (const std::string& name : option_names(entry)) EXPECT_FALSE(name.starts_with("(no *Name")) << name;
  }
}

TEST_F(GpdFileTest, OffersTheReceiptPaperSizes) {
  const GpdEntry* paper = feature("PaperSize");
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(option_names(*paper),
            (std::vector<std::string>{"Roll Paper 80 x 297 mm", "Roll Paper 58 x 297 mm", "Roll Paper 80 x 3276 mm"}));
  // Every paper option needs PageDimensions and PrintableArea entries; only their presence is
  // checked, not their values.
  for (const GpdEntry& option : paper->block) {
    if (option.keyword != "Option") continue;
    EXPECT_NE(find_entry(option.block, "PageDimensions"), nullptr) << option.value;
    EXPECT_NE(find_entry(option.block, "PrintableArea"), nullptr) << option.value;
  }
}

TEST_F(GpdFileTest, OffersOrientation) {
  const GpdEntry* orientation = feature("Orientation");
  ASSERT_NE(orientation, nullptr);
  EXPECT_EQ(option_names(*orientation), (std::vector<std::string>{"Portrait", "Landscape"}));
}

TEST_F(GpdFileTest, OffersFivePrintDensityLevelsNamedWithDensity) {
  const GpdEntry* density = feature("PrintDensity");
  ASSERT_NE(density, nullptr);
  EXPECT_EQ(option_names(*density), (std::vector<std::string>{"Density Level 1", "Density Level 2", "Density Level 3",
                                                              "Density Level 4", "Density Level 5"}));
  // The lookup matches keyword and value together, so any other default fails.
  EXPECT_NE(find_entry(density->block, "DefaultOption", "DENSITY3"), nullptr);
}

}  // namespace
}  // namespace package::testing
