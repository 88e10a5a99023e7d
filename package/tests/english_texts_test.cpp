// The English file carries the plug-in's built-in English texts: a sample from every section, read
// through the private-profile reader, including texts whose quotes, blanks or typing must survive as
// they are, and the texts this package chose (rights notice, web address).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "driver_machine.h"
#include "profileapi.h"

namespace package::testing {
namespace {

// name becomes the test's suffix. section and key are null-terminated because they go straight to
// GetPrivateProfileStringW, and text is the exact value expected.
struct ExpectedText {
  const char* name;
  const char16_t* section;
  const char16_t* key;
  std::u16string_view text;
};

// Some rows hold values a reader could alter: one starts with a quote, one has a run of inner
// blanks, and one has typographic quotes. Each must come back exactly as stored.
const ExpectedText kEnglishTexts[] = {
    {"main_page_title", u"LAYOUT", u"RC_LAYOUTFORM", u"Main"},
    {"tooltip_kept_as_typed", u"LAYOUT", u"CTEXT_EDIT_LOG", u"The driver log dirctory."},
    {"tooltip_starting_with_a_quote", u"LAYOUT", u"CTEXT_RADIO_ASGRAPHICSNO",
     u"'All the data printed as a graphic image' will not be enabled."},
    {"density_value_prefix", u"GPD", u"RC_DENSITY_INDEX", u"Density"},
    {"operation_label", u"OPERATION", u"RC_STATIC_SDOC", u"Operation when document starts"},
    {"inner_blanks_kept", u"DOCUMENT", u"RC_SEND_COMMAND", u"Send Command      [Example:1D 56 42 00]"},
    {"last_drawer_entry", u"DOCUMENT", u"RC_OPENDRAWER13", u"Cash Drawer #1+#2 Waiting 60ms"},
    {"tiled_position", u"WATERMARK", u"RC_STATIC_WATERMARK_POSITION10", u"Tiled"},
    {"rights_notice", u"VERSION", u"RC_STATIC_VER2", u"Copyright (C) 2026 Veltran Corporation."},
    {"web_address", u"VERSION", u"RC_STATIC_VER7", u"http://www.veltran.example/"},
    {"typographic_quotes", u"1DCODE", u"CTEXT_FONTA",
     u"Specify the font type of HRI character is FONT A. This item is disabled if “HRI Position” is selected to "
     u"be “ Not printed”."},
    {"last_error_level", u"2DCODE", u"RC_STATIC_2DCODE_ERRORCOR9", u"Error Correction Level 8"},
    {"utility_hint", u"UTILITY", u"RC_STATIC_CHECKCOMM", u"Check that communication settings is correct first"},
    {"font_tree_title", u"FONT", u"RC_RONT_TREETITLE", u"Printer Fonts and Font Sizes"},
    {"mono_mode", u"DOWNLOAD", u"RC_MONO", u"Transformation"},
    {"viewer_message", u"MessageBox", u"MB_LAYOUT_VIEWER", u"Not fount LOGViewer!"},
    {"line_break_as_blank", u"MessageBox", u"MB_DOWNLOAD_ERROR4",
     u"The total counts of the logos is 9, please delete some logos before selecting another logo!"},
};

class EnglishTextTest : public DriverMachineTest, public ::testing::WithParamInterface<ExpectedText> {};

TEST_P(EnglishTextTest, IsTheBuiltInText) {
  const ExpectedText& expected = GetParam();
  // The fixture gives every row a fresh machine, so each row installs the file again.
  const std::u16string path = install("ENG_Wvx3364.res");
  WCHAR buffer[1024];
  const DWORD length =
      GetPrivateProfileStringW(expected.section, expected.key, u"(missing)", buffer, 1024, path.c_str());
  // length excludes the NUL, so the view is exactly the returned text.
  EXPECT_EQ(std::u16string_view(buffer, length), expected.text);
}

// Rows are named by their name field, for example
// Table/EnglishTextTest.IsTheBuiltInText/rights_notice.
INSTANTIATE_TEST_SUITE_P(Table, EnglishTextTest, ::testing::ValuesIn(kEnglishTexts),
                         [](const ::testing::TestParamInfo<ExpectedText>& param) { return param.param.name; });

}  // namespace
}  // namespace package::testing
