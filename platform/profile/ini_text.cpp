/*
 * Converts between an INI file's bytes and its lines. The encoding rests only on a leading FF FE.
 * split_lines walks whole code units from after that mark, records where each line and its break
 * lie, and decodes each line's bytes; encode_text turns new text back into the file's encoding.
 */
#include "profile/ini_text.h"

#include "base/base.h"

namespace vwin::profile {
namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

// Reads code units of one width from the file; the line structure is the same for both encodings.
class UnitReader {
 public:
  UnitReader(std::string_view bytes, IniEncoding encoding)
      : bytes_(bytes), width_(encoding == IniEncoding::utf16le ? 2 : 1) {}

  std::size_t width() const { return width_; }
  // Byte offset after the last whole unit.
  std::size_t limit() const { return bytes_.size() - bytes_.size() % width_; }
  char16_t at(std::size_t offset) const {
    const auto low = static_cast<unsigned char>(bytes_[offset]);
    // ANSI bytes are read here only to find line breaks; the line text itself is decoded by code
    // page in split_lines.
    if (width_ == 1) return low;
    return static_cast<char16_t>(low | (static_cast<unsigned char>(bytes_[offset + 1]) << 8));
  }

 private:
  std::string_view bytes_;
  std::size_t width_;
};

std::u16string decode_utf16(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

}  // namespace

IniEncoding detect_encoding(std::string_view bytes) {
  const bool bom =
      bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
  return bom ? IniEncoding::utf16le : IniEncoding::ansi;
}

std::size_t bom_size(IniEncoding encoding) {
  return encoding == IniEncoding::utf16le ? 2 : 0;
}

std::vector<IniLine> split_lines(std::string_view bytes, IniEncoding encoding, UINT code_page) {
  const UnitReader reader(bytes, encoding);
  const std::size_t step = reader.width();
  // For 7 bytes of UTF-16 the limit is 6, so the lone last byte is never read.
  const std::size_t limit = reader.limit();
  std::vector<IniLine> lines;
  std::size_t begin = bom_size(encoding);
  // An empty file, or one that holds only the byte-order mark, gives no lines.
  while (begin < limit) {
    std::size_t end = begin;
    while (end < limit && reader.at(end) != kCr && reader.at(end) != kLf) end += step;
    std::size_t next = end;
    if (next < limit) {
      const bool cr = reader.at(next) == kCr;
      next += step;
      if (cr && next < limit && reader.at(next) == kLf) next += step;
    }
    const std::string_view raw = bytes.substr(begin, end - begin);
    IniLine line;
    line.text = encoding == IniEncoding::utf16le ? decode_utf16(raw) : ansi_to_wide(raw, code_page);
    line.begin = begin;
    line.end = end;
    line.next = next;
    lines.push_back(std::move(line));
    begin = next;
  }
  return lines;
}

std::string encode_text(std::u16string_view text, IniEncoding encoding, UINT code_page) {
  if (encoding == IniEncoding::ansi) return wide_to_ansi(text, code_page);
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    // The low byte goes first, as UTF-16LE requires; no byte-order mark is added.
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

}  // namespace vwin::profile
