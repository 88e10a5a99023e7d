// The statements of a resource script, turned into compiled resources:
//   LANGUAGE primary, sub
//   name DIALOG | DIALOGEX x, y, cx, cy [, help id]   with CAPTION, STYLE, EXSTYLE, FONT, CLASS, MENU,
//        then BEGIN controls END (CONTROL and the short forms LTEXT, RTEXT, CTEXT, PUSHBUTTON,
//        DEFPUSHBUTTON, PUSHBOX, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON, AUTORADIOBUTTON, STATE3, AUTO3STATE,
//        GROUPBOX, EDITTEXT, COMBOBOX, LISTBOX, ICON)
//   name BITMAP "file.bmp"       name ICON "file.ico"       name TYPE "file" (a type of one's own)
//   name DLGINIT BEGIN words and strings END      name RCDATA BEGIN words and strings END
//   STRINGTABLE BEGIN id, "text" ... END
// Styles combine with | and NOT; numbers may be expressions of #defined and known symbols.
#pragma once

#include <filesystem>
#include <vector>

#include "rc_lexer.h"
#include "rc_resources.h"

namespace vwin::rc {

std::vector<CompiledResource> parse_script(const std::vector<Token>& tokens,
                                           const std::vector<std::filesystem::path>& include_dirs,
                                           std::vector<std::filesystem::path>& dependencies);

}  // namespace vwin::rc
