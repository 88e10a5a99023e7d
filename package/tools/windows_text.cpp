// Turns a text file of the source tree (UTF-8, LF line ends) into the form the driver package ships:
//
//   windows_text --utf16 IN OUT   UTF-16LE with the byte-order mark FF FE, CRLF line ends
//   windows_text --ascii IN OUT   the same bytes (7-bit ASCII only), CRLF line ends
//   windows_text --cp936 IN OUT   the ANSI code page of Simplified Chinese systems (GBK), CRLF line ends
//   windows_text --cp1252 IN OUT  the ANSI code page of Western systems, CRLF line ends
//
// The sources stay readable and reviewable; the package gets what the private-profile reader and the GPD
// reader of the platform expect. Malformed UTF-8, a character outside ASCII in --ascii mode, a carriage
// return that is not part of a CRLF, a NUL or a byte-order mark in the source fail with
// "IN:LINE: error: ..." and leave no output; so does a character that the code page cannot hold.
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

enum class Encoding { utf16le, ascii, cp936, cp1252 };

struct TextError {
  std::size_t line;
  std::string message;
};

struct Decoded {
  std::u32string text;
  std::optional<TextError> error;
};

// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one sequence of `length` bytes at `bytes`; nullopt when it is not well-formed UTF-8
// (continuation bytes, overlong forms, surrogates, values above U+10FFFF).
std::optional<char32_t> decode_sequence(std::string_view bytes, std::size_t length) {
  if (bytes.size() < length) return std::nullopt;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (length == 1) return lead;
  char32_t value = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

// The characters of the file with every line ending as a single LF.
Decoded decode(std::string_view bytes, Encoding encoding) {
  Decoded result;
  std::size_t line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(bytes[at]));
    const std::optional<char32_t> c = length ? decode_sequence(bytes.substr(at), length) : std::nullopt;
    if (!c) return {{}, TextError{line, "malformed UTF-8"}};
    if (*c == 0) return {{}, TextError{line, "NUL character"}};
    if (*c == 0xFEFF) return {{}, TextError{line, "byte-order mark inside the text"}};
    if (encoding == Encoding::ascii && *c > 0x7F) return {{}, TextError{line, "character outside ASCII"}};
    at += length;
    if (*c == U'\r') {
      if (at >= bytes.size() || bytes[at] != '\n') return {{}, TextError{line, "carriage return without line feed"}};
      continue;
    }
    if (*c == U'\n') ++line;
    result.text += *c;
  }
  if (!result.text.empty() && result.text.back() != U'\n') result.text += U'\n';
  return result;
}

void append_utf16le_unit(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

std::string encode(std::u32string_view text, Encoding encoding) {
  std::string out;
  if (encoding == Encoding::ascii) {
    for (char32_t c : text) {
      if (c == U'\n') out += '\r';
      out += static_cast<char>(c);
    }
    return out;
  }
  out = "\xFF\xFE";
  for (char32_t c : text) {
    if (c == U'\n') append_utf16le_unit(out, u'\r');
    if (c < 0x10000) {
      append_utf16le_unit(out, static_cast<char16_t>(c));
    } else {
      const char32_t offset = c - 0x10000;
      append_utf16le_unit(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
      append_utf16le_unit(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return out;
}

// One character in a code page through iconv; nullopt when the code page has no such character.
std::optional<std::string> encode_in_code_page(iconv_t converter, char32_t c) {
  char32_t in_char = c;
  char* in = reinterpret_cast<char*>(&in_char);
  std::size_t in_left = sizeof in_char;
  char out_bytes[8];
  char* out = out_bytes;
  std::size_t out_left = sizeof out_bytes;
  if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out_bytes, static_cast<std::size_t>(out - out_bytes));
}

// The text in an ANSI code page with CRLF line ends; on a character the code page lacks, the line.
std::optional<std::string> encode_ansi(std::u32string_view text, const char* code_page, TextError& error) {
  iconv_t converter = iconv_open(code_page, "UTF-32LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    error = {0, std::string("no converter for ") + code_page};
    return std::nullopt;
  }
  std::string out;
  std::size_t line = 1;
  for (char32_t c : text) {
    if (c == U'\n') {
      out += "\r\n";
      ++line;
      continue;
    }
    const auto bytes = encode_in_code_page(converter, c);
    if (!bytes) {
      iconv_close(converter);
      error = {line, std::string("character not in ") + code_page};
      return std::nullopt;
    }
    out += *bytes;
  }
  iconv_close(converter);
  return out;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target and renames, so an interrupted build never leaves a half-written file.
bool write_file(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

int usage() {
  std::fprintf(stderr, "usage: windows_text --utf16|--ascii|--cp936|--cp1252 IN OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const std::string_view mode = argv[1];
  Encoding encoding;
  if (mode == "--utf16") {
    encoding = Encoding::utf16le;
  } else if (mode == "--ascii") {
    encoding = Encoding::ascii;
  } else if (mode == "--cp936") {
    encoding = Encoding::cp936;
  } else if (mode == "--cp1252") {
    encoding = Encoding::cp1252;
  } else {
    return usage();
  }
  const std::optional<std::string> bytes = read_file(argv[2]);
  if (!bytes) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", argv[2]);
    return 1;
  }
  const Decoded decoded = decode(*bytes, encoding);
  if (decoded.error) {
    std::fprintf(stderr, "%s:%zu: error: %s\n", argv[2], decoded.error->line, decoded.error->message.c_str());
    return 1;
  }
  std::string encoded;
  if (encoding == Encoding::cp936 || encoding == Encoding::cp1252) {
    TextError error;
    const auto ansi = encode_ansi(decoded.text, encoding == Encoding::cp936 ? "CP936" : "CP1252", error);
    if (!ansi) {
      std::fprintf(stderr, "%s:%zu: error: %s\n", argv[2], error.line, error.message.c_str());
      return 1;
    }
    encoded = *ansi;
  } else {
    encoded = encode(decoded.text, encoding);
  }
  if (!write_file(argv[3], encoded)) {
    std::fprintf(stderr, "%s: error: cannot write the file\n", argv[3]);
    return 1;
  }
  return 0;
}
