// The bytes of an INI file as lines of text: ANSI files in the machine's code page, UTF-16LE files
// starting with the byte-order mark FF FE. Each line keeps where its bytes lie, so that an edit can
// rewrite one line and leave every other byte of the file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace vwin::profile {

enum class IniEncoding { ansi, utf16le };

struct IniLine {
  std::u16string text;    // decoded, without the line break
  std::size_t begin = 0;  // byte offset of the line in the file
  std::size_t end = 0;    // byte offset of its line break (or of the end of the file)
  std::size_t next = 0;   // byte offset after its line break
  bool has_break() const { return next > end; }
};

IniEncoding detect_encoding(std::string_view bytes);
// Size of the byte-order mark that `encoding` puts at the start of a file.
std::size_t bom_size(IniEncoding encoding);

// Splits at "\r\n", "\n" and a lone "\r". A UTF-16 file's odd last byte is not part of any line.
std::vector<IniLine> split_lines(std::string_view bytes, IniEncoding encoding, UINT code_page);

// Text in the file's encoding (no byte-order mark).
std::string encode_text(std::u16string_view text, IniEncoding encoding, UINT code_page);

}  // namespace vwin::profile
