// The Main page's logic apart from its dialog: the rules of its document settings, the host's paper form
// items, the table of languages the page lists, and the command line of the log viewer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compstui.h"
#include "core/plugin_state.h"
#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "windef.h"

// Printing text as graphics is forced to Yes and locked while zoom printing, rotation or a watermark is on.
bool NothingForcesGraphics(const PrivateSettings& record);
// The zoom scale a typed number gives: above 100 or negative gives 100, 0 gives 10.
int ScaleFromTyped(int typed);
inline constexpr int kScaleMin = 10;
inline constexpr int kScaleMax = 100;

// The host's form items (DMPUB_FORMNAME), and the text of an item's selected value (null when none).
std::vector<OPTITEM*> FormItems(const DocSheetContext& sheet);
LPCWSTR FormSelectionText(const OPTITEM& item);

// One language of the list file: its display name, its language file, and the name of the
// follow-the-system entry when that language is the system's.
struct LanguageEntry {
  FixedText<50> displayName;
  FixedText<20> fileName;
  FixedText<50> systemName;
};
// Copies the list file into the per-user folder when it is missing there, reads it, and copies every
// language file it names; the table is shared by the process's Main pages.
void PrepareLanguageList();
const std::vector<LanguageEntry>& Languages();
// "IsFirstRun_ThermalWvx3364", written as "TRUE" when it is missing.
std::u16string FirstRunText();
// Writes the language of the entry shown as `chosen` (a display name, or a follow-the-system name) to the
// registry.
void WriteLanguageChoice(std::u16string_view chosen);

// The log viewer of the package on the system drive, and the arguments it is started with: the driver name
// and the log folder.
std::u16string ViewerProgram();
std::u16string ViewerArguments(const PrivateSettings& record);
bool IsWindows2000();

// A parameter string for the shell that the started program reads back as exactly the given arguments,
// whatever blanks, quotes and backslashes they hold: the platform's programs split their command line
// with the rules of CommandLineToArgvW, so each argument is put in quotes, a quote inside it is escaped
// with a backslash, and the backslashes that come before a quote (or before the closing quote) are doubled.
std::u16string QuoteArgument(std::u16string_view argument);
// The quoted arguments, separated by one blank.
std::u16string JoinArguments(std::initializer_list<std::u16string_view> arguments);
