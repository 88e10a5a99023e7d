// The control font translation table file, Wvx3364CONTROL.dat in the printer driver folder: a
// private-profile file whose section "Character Translation Table" maps each character code 0x20..0x7F
// (key in upper-case hexadecimal, "20".."7F") to a printer command in command-text notation ("1B 40 ").
// Characters without a command have no key.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

inline constexpr WCHAR kControlFontSection[] = u"Character Translation Table";
inline constexpr WCHAR kFirstControlCharacter = 0x20;
inline constexpr WCHAR kLastControlCharacter = 0x7F;
// A command is read up to this many units, terminator included.
inline constexpr DWORD kControlCommandTextCapacity = 400;
// The longest command a character may stand for, in bytes.
inline constexpr int kControlCommandLimit = 128;

// The driver folder of the plug-in's own platform followed by "Wvx3364CONTROL.dat".
std::u16string ControlFontFilePath();

// The key of a character code: upper-case hexadecimal without leading zeros.
std::u16string ControlCharacterKey(WCHAR code);
// The command text of a character as the file holds it; empty when the file or the key is missing.
std::u16string ReadControlCommand(const std::u16string& path, WCHAR code);

struct ControlCommand {
  std::u16string key;  // "20".."7F"
  std::u16string text;
};

// Replaces the file by one holding exactly `commands` (no file at all when there are none). The new table is
// written beside the file first and put in its place only when complete, so a refused write (missing rights,
// a read-only file) leaves the old table as it was. False when the table could not be replaced.
bool WriteControlTable(const std::u16string& path, const std::vector<ControlCommand>& commands);
