// The page's bitmap file: the printer name made one safe file name in the user's temporary folder.
#include "imaging/watermark_file_name.h"

#include "imaging_fixture.h"

namespace imaging_testing {
namespace {

struct NameCase {
  const char* name;
  std::u16string printer;
  std::u16string expected;
};

// Every character the file system forbids, control characters and unpaired surrogates each become
// '_'. Long names are cut to 128 units without splitting a surrogate pair, and "1.bmp" is
// appended. A name that, with the 1, makes a device name before any dot gets a leading '_'.
TEST(WatermarkFileNameTest, PrinterNamesBecomeOnePlainFileName) {
  const std::u16string longName(300, u'x');
  // 127 units plus a two-unit pair would be 129, so the whole pair is dropped rather than half of
  // it.
  const std::u16string pairAtLimit = std::u16string(127, u'y') + u"\U0001F5A8";  // a pair across the cut
  const NameCase cases[] = {
      {"plain", u"Receipt", u"Receipt1.bmp"},
      {"spaces and brackets kept", u"RKT-50 (E) [copy 2]", u"RKT-50 (E) [copy 2]1.bmp"},
      {"shared printer", u"\\\\server\\Receipt", u"__server_Receipt1.bmp"},
      {"climbing out", u"a/../b", u"a_.._b1.bmp"},
      {"drive and folder", u"C:\\Windows\\x", u"C__Windows_x1.bmp"},
      {"every forbidden character", u"\\/:*?\"<>|", u"_________1.bmp"},
      {"control characters", u"tab\there\nnul", u"tab_here_nul1.bmp"},
      {"dots only", u"..", u"..1.bmp"},
      {"empty", u"", u"1.bmp"},
      {"Chinese", u"热敏打印机", u"热敏打印机1.bmp"},
      {"surrogate pair kept", u"P\U0001F5A8", u"P\U0001F5A81.bmp"},
      {"unpaired surrogates", std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}, u"a_b_1.bmp"},
      {"cut to 128 units", longName, std::u16string(128, u'x') + u"1.bmp"},
      {"cut never splits a pair", pairAtLimit, std::u16string(127, u'y') + u"1.bmp"},
      {"COM + 1 is a device", u"COM", u"_COM1.bmp"},
      {"lpt + 1 is a device", u"lpt", u"_lpt1.bmp"},
      {"device name before a dot", u"NUL.printer", u"_NUL.printer1.bmp"},
      {"device name with trailing spaces", u"aux  .x", u"_aux  .x1.bmp"},
      {"CON + 1 is no device", u"CON", u"CON1.bmp"},
      {"device name inside a longer name", u"NULL", u"NULL1.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WatermarkFileName(c.printer), c.expected);
  }
}

class WatermarkBitmapPathTest : public ImagingTest {};

TEST_F(WatermarkBitmapPathTest, TheFileIsAlwaysDirectlyInTheTemporaryFolder) {
  const std::u16string folder = TempFolder();
  ASSERT_EQ(folder.back(), u'\\');
  // Even names built to climb out of the folder must yield a path whose only separators are those
  // of the temporary folder itself.
  for (const char16_t* printer : {u"Receipt", u"\\\\server\\Receipt", u"..\\..\\Windows\\win", u"a/../b"}) {
    const std::u16string path = WatermarkBitmapPath(printer);
    SCOPED_TRACE(Utf8(path));
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(path.substr(folder.size()), WatermarkFileName(printer));
    EXPECT_EQ(path.find_first_of(u"\\/", folder.size()), std::u16string::npos);
  }
  // A null printer name gives the same file name as an empty one.
  EXPECT_EQ(WatermarkBitmapPath(nullptr), folder + u"1.bmp");
}

}  // namespace
}  // namespace imaging_testing
