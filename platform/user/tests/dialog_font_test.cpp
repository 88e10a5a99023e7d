// The faces dialogs ask for stand for the platform's dialog faces with their dialog base units: at 8
// points and 96 dots per inch, 6 x 13 pixels for 4 x 8 dialog units.
#include <gtest/gtest.h>

#include <vector>

#include "base/base.h"
#include "user_fixture.h"

namespace vwin::user::testing {
namespace {

// A dialog template with no controls, in the face and point size given.
std::vector<WORD> font_template(std::u16string_view face, WORD points) {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = DS_SETFONT | WS_POPUP | WS_CAPTION;
  header->cx = 200;
  header->cy = 100;
  words.insert(words.end(), {0, 0, 0, points});  // no menu, the dialog class, no title, the point size
  words.insert(words.end(), face.begin(), face.end());
  words.push_back(0);
  return words;
}

class DialogFontTest : public UserTest {};

TEST_F(DialogFontTest, TheDialogFacesGiveBaseUnitsOfSixByThirteen) {
  for (const char16_t* face : {u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Tahoma"}) {
    const std::vector<WORD> words = font_template(face, 8);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units.right, 6) << to_utf8(face);
    EXPECT_EQ(units.bottom, 13) << to_utf8(face);
    DestroyWindow(dialog);
  }
}

}  // namespace
}  // namespace vwin::user::testing
