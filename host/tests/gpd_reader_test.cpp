// The GPD reader: features, options, names and defaults from well-formed text, the constructs it skips,
// and the line it names for malformed text.
#include "host/driver/gpd_reader.h"

#include <gtest/gtest.h>

#include "temp_machine.h"

namespace vwin::host {
namespace {

// The fixture provides a machine, which the file-reading case relies on for its Windows path.
class GpdReaderTest : public vwin::testing::MachineTest {};

// The text covers a root attribute, *% comments, a nested command block with a + continuation line
// and an empty option body. It also declares PaperSize twice, so the second block's option joins
// the first feature.
constexpr const char* kThermalGpd = R"(*GPDFileVersion: "1.0"
*% A receipt printer
*MasterUnits: PAIR(203, 203)
*Feature: PaperSize
{
    *rcNameID: =PAPER_SIZE_DISPLAY
    *DefaultOption: P80x297
    *Option: P80x297
    {
        *Name: "80 x 297 mm"
        *PageDimensions: PAIR(640, 2376)
        *Command: CmdSelect { *Order: DOC_SETUP.5 *Cmd: "<1B>@" }
    }
    *Option: A4 { *PageDimensions: PAIR(1680, 2376) }
}
*Feature: PrintDensity
{
    *Name: "Print Density"
    *DefaultOption: Density3
    *Option: Density1 { *Name: "Density1" }
    *Option: Density2 { *Name: "Density2" }
    *Option: Density3
    {
        *Name: "Density3" *% the darkest
        *Command: CmdSelect
        {
            *Cmd: "<1D>(K"
            +    "<0201>"
        }
    }
}
*Feature: Orientation
{
    *Option: PORTRAIT { *Name: "Portrait" }
    *Option: LANDSCAPE_CC270 { }
}
*Feature: PaperSize
{
    *Option: P58x297 { *Name: "58 x 297 mm" }
}
)";

// Features keep file order, with the repeated PaperSize merged. The display name is *Name when
// present and the keyword otherwise, since PaperSize's rcNameID gives no name here. A feature
// without *DefaultOption defaults to index 0, as Orientation does.
TEST_F(GpdReaderTest, ReadsFeaturesOptionsNamesAndDefaultsInFileOrder) {
  const GpdResult result = parse_gpd(kThermalGpd);
  ASSERT_TRUE(result.document) << result.error;
  const GpdDocument& gpd = *result.document;

  struct Expected {
    const char* feature;
    const char16_t* name;
    std::vector<std::string> options;
    std::size_t default_index;
  };
  const Expected table[] = {
      {"PaperSize", u"PaperSize", {"P80x297", "A4", "P58x297"}, 0},
      {"PrintDensity", u"Print Density", {"Density1", "Density2", "Density3"}, 2},
      {"Orientation", u"Orientation", {"PORTRAIT", "LANDSCAPE_CC270"}, 0},
  };
  ASSERT_EQ(gpd.features.size(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const GpdFeature& feature = gpd.features[i];
    SCOPED_TRACE(table[i].feature);
    EXPECT_EQ(feature.keyword, table[i].feature);
    EXPECT_EQ(feature_display_name(feature), table[i].name);
    std::vector<std::string> keywords;
    for (const auto& option : feature.options) keywords.push_back(option.keyword);
    EXPECT_EQ(keywords, table[i].options);
    EXPECT_EQ(feature.default_index(), table[i].default_index);
  }
  // Root attributes keep their value text as written.
  EXPECT_EQ(gpd.root_attributes.at("MasterUnits"), "PAIR(203, 203)");
}

TEST_F(GpdReaderTest, OptionNamesFallBackToStandardNamesThenKeywords) {
  const GpdResult result = parse_gpd(kThermalGpd);
  ASSERT_TRUE(result.document) << result.error;
  const GpdDocument& gpd = *result.document;
  struct Case {
    const char* feature;
    const char* option;
    const char16_t* display;
  };
  // A4 has no *Name and shows its keyword. LANDSCAPE_CC270 has none either, yet it shows a
  // standard name that differs from its keyword.
  const Case cases[] = {
      {"PaperSize", "P80x297", u"80 x 297 mm"},  // *Name
      {"PaperSize", "A4", u"A4"},                // standard keyword
      {"Orientation", "LANDSCAPE_CC270", u"Landscape"},
      {"PrintDensity", "Density3", u"Density3"},  // a comment after the value is not part of it
  };
  for (const Case& test : cases) {
    const GpdFeature* feature = gpd.feature(test.feature);
    ASSERT_NE(feature, nullptr) << test.feature;
    const auto index = feature->option_index(test.option);
    ASSERT_TRUE(index) << test.option;
    EXPECT_EQ(option_display_name(feature->options[*index]), test.display) << test.option;
  }
  const GpdOption& first = gpd.feature("PaperSize")->options[0];
  EXPECT_EQ(first.attributes.at("PageDimensions"), "PAIR(640, 2376)");
  // Only simple keyword-value lines become option attributes; the CmdSelect block is not one.
  EXPECT_EQ(first.attributes.count("Command"), 0u) << "a nested construct is not an attribute";
}

TEST_F(GpdReaderTest, MalformedTextNamesTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"close without open", "*Feature: A\n{\n *Option: B { }\n}\n}\n", "line 5: '}' without its '{'"},
      {"open never closed", "*Feature: A\n{\n *Option: B {\n}\n", "line 2: this '{' is not closed"},
      {"brace without construct", "{\n}\n", "line 1: '{' without a construct before it"},
      {"option outside feature", "*Option: B\n{\n}\n", "line 1: *Option B outside a *Feature"},
      {"keyword without colon", "*Feature A\n", "line 1: '*Feature' without a colon"},
      {"string not closed", "*Feature: A\n{\n *Name: \"Dens\n}\n", "line 3: a string is not closed"},
      {"feature without options", "*Feature: A\n{\n *Name: \"A\"\n}\n", "line 1: feature A has no options"},
      {"unknown default", "*Feature: A\n{\n *DefaultOption: C\n *Option: B { }\n}\n",
       "line 1: the default option C of A is not one of its options"},
      {"feature without braces", "*Feature: A\n", "line 1: *Feature A without its braces"},
      {"stray text", "*Feature: A\n{\n Option: B\n}\n", "line 3: unexpected 'O'"},
      {"nameless feature", "*Feature:\n{\n}\n", "line 1: *Feature without a name"},
  };
  for (const Case& test : cases) {
    const GpdResult result = parse_gpd(test.text);
    EXPECT_FALSE(result.document) << test.name;
    EXPECT_EQ(result.error, test.error) << test.name;
  }
}

// A file that cannot be read gives no document and an error naming the path as given.
TEST_F(GpdReaderTest, AFileThatCannotBeReadIsNamed) {
  const GpdResult result = read_gpd_file(u"C:\\Windows\\missing.gpd");
  EXPECT_FALSE(result.document);
  EXPECT_EQ(result.error, "cannot read C:\\Windows\\missing.gpd");
}

}  // namespace
}  // namespace vwin::host
