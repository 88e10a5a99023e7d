// Reading the text export format. Every failure names the line, so a damaged hive can be repaired by hand.
#include <cctype>

#include "base/base.h"
#include "registry/internal.h"

namespace vwin::registry {
namespace {

// The text as UTF-8: a UTF-16LE file (byte order mark FF FE) is converted, a UTF-8 mark is dropped.
std::string decode_text(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<BYTE>(bytes[0]) == 0xFF && static_cast<BYTE>(bytes[1]) == 0xFE) {
    std::u16string wide;
    // Each pair is read low byte first, and an odd trailing byte is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<BYTE>(bytes[i]) | (static_cast<BYTE>(bytes[i + 1]) << 8));
    return to_utf8(wide);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return std::string(bytes);
}

// Splits on LF and strips one CR before it, so CRLF and LF files read the same. A final newline
// adds no empty line, and an empty text gives no lines at all.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts 1 to max_digits hex digits in either case, with no prefix or sign. Callers pass at most
// 8, so the 32-bit result cannot overflow; for example, 1A gives 26.
std::optional<DWORD> parse_hex_number(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  DWORD n = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    n = (n << 4) | static_cast<DWORD>(d);
  }
  return n;
}

// A quoted string at the start of `text`, with \\ \" \n \r escapes; `text` is left after the closing quote.
std::optional<std::u16string> take_quoted(std::string_view& text, std::string& reason) {
  // Scanning starts at index 1 because both callers have already checked that text[0] is the
  // opening quote.
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Consumes through the closing quote so the caller continues right after it: "a"=dword:1
      // leaves =dword:1.
      text.remove_prefix(i + 1);
      // Bytes are collected unchanged and converted once, so multi-byte UTF-8 sequences stay
      // whole.
      return to_utf16(out);
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape and falls through to the
    // missing-quote error.
    if (++i == text.size()) break;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        reason = std::string("unknown escape \\") + text[i];
        return std::nullopt;
    }
  }
  reason = "missing closing quote";
  return std::nullopt;
}

// Parses comma-separated two-digit bytes with spaces allowed around each. An empty list succeeds
// with no bytes, but a trailing comma such as 01, fails.
bool parse_hex_bytes(std::string_view text, std::vector<BYTE>& out) {
  text = trim(text);
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = trim(text.substr(0, comma));
    if (item.size() != 2) return false;  // a byte is always two digits; one digit is a cut line
    auto byte = parse_hex_number(item, 2);
    if (!byte) return false;
    out.push_back(static_cast<BYTE>(*byte));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (trim(text).empty()) return false;
  }
  return true;
}

// Walks the lines once, adding one RegFileKey per [key] line and attaching each later value line
// to the most recent key. parse_all and parse_hex_data share index_ and line_no_, so continuation
// lines are consumed once and errors name the line where parsing stopped.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file_name) : lines_(split_lines(text)), file_name_(file_name) {}

  std::optional<std::vector<RegFileKey>> run(std::string& error) {
    if (!parse_all()) {
      // The error reads file:line: reason, for example hive.reg:12: bad hex byte list (two hex
      // digits per byte).
      error = file_name_ + ":" + std::to_string(line_no_) + ": " + reason_;
      return std::nullopt;
    }
    return std::move(keys_);
  }

 private:
  bool fail(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  // Blank lines are skipped anywhere. The header must be the first non-blank line, and comment
  // lines are recognized only after it.
  bool parse_all() {
    bool header_seen = false;
    // Because parse_hex_data advances index_ past continuation lines, this loop resumes after the
    // last line it consumed.
    for (index_ = 0; index_ < lines_.size(); ++index_) {
      line_no_ = index_ + 1;
      const std::string_view line = trim(lines_[index_]);
      if (line.empty()) continue;
      if (!header_seen) {
        if (line != kRegFileHeader)
          return fail("not a registry file (expected \"" + std::string(kRegFileHeader) + "\")");
        header_seen = true;
      } else if (line.front() == ';') {
        continue;
      } else if (line.front() == '[') {
        if (!parse_key(line)) return false;
      } else if (line.front() == '"' || line.front() == '@') {
        if (!parse_value(line)) return false;
      } else {
        return fail("expected a [key] or a \"name\"=value line");
      }
    }
    if (!header_seen) {
      line_no_ = 1;
      return fail("empty file (expected \"" + std::string(kRegFileHeader) + "\")");
    }
    return true;
  }

  // The line is already trimmed and starts with [. The first name becomes the root and the rest
  // the path, so [-Root\A\B] gives root Root, path A then B, and remove set.
  bool parse_key(std::string_view line) {
    if (line.back() != ']') return fail("missing ] after the key name");
    std::string_view inner = line.substr(1, line.size() - 2);
    RegFileKey key;
    if (!inner.empty() && inner.front() == '-') {
      key.remove = true;
      inner.remove_prefix(1);
    }
    std::u16string path = to_utf16(inner);
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = path.find(u'\\', start);
      std::u16string name = path.substr(start, end == std::u16string::npos ? end : end - start);
      // This one check rejects [], [-], a doubled backslash and a leading or trailing backslash.
      if (name.empty()) return fail("empty key name in [" + std::string(inner) + "]");
      if (name.size() > kMaxKeyNameLength)
        return fail("a key name is longer than " + std::to_string(kMaxKeyNameLength) + " characters");
      if (start == 0)
        key.root = std::move(name);
      else
        key.path.push_back(std::move(name));
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    // Depth counts only the names below the root, matching what check_key_path is given.
    if (key.path.size() > kMaxKeyDepth)
      return fail("the key is more than " + std::to_string(kMaxKeyDepth) + " levels deep");
    key.line = line_no_;
    keys_.push_back(std::move(key));
    return true;
  }

  bool parse_value(std::string_view line) {
    // A value must follow a key being added; one under a [-key] line, or before any key, is
    // rejected.
    if (keys_.empty() || keys_.back().remove) return fail("value outside of a key");
    RegFileValue value;
    // @ is the default value, whose name stays empty.
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else {
      // take_quoted sets reason_ itself on failure, so fail is not called here.
      auto name = take_quoted(line, reason_);
      if (!name) return false;
      value.name = std::move(*name);
      if (value.name.size() > kMaxValueNameLength)
        return fail("a value name is longer than " + std::to_string(kMaxValueNameLength) + " characters");
    }
    line = trim(line);
    // Spaces are allowed around =, as in "a" = dword:1.
    if (line.empty() || line.front() != '=') return fail("expected = after the value name");
    line = trim(line.substr(1));
    if (!parse_data(line, value)) return false;
    if (value.data.size() > kMaxValueDataSize)
      return fail("the value's data is larger than " + std::to_string(kMaxValueDataSize) + " bytes");
    keys_.back().values.push_back(std::move(value));
    return true;
  }

  bool parse_data(std::string_view data, RegFileValue& value) {
    // A lone - marks the value for deletion and leaves its type and data unset.
    if (data == "-") {
      value.remove = true;
      return true;
    }
    if (!data.empty() && data.front() == '"') {
      auto text = take_quoted(data, reason_);
      if (!text) return false;
      // Anything other than spaces after the closing quote is an error, so a trailing comment
      // after a string is rejected.
      if (!trim(data).empty()) return fail("unexpected text after the string");
      value.type = REG_SZ;
      // The text is stored as UTF-16 with one terminating zero, the same layout plain_string looks
      // for when writing.
      value.data = bytes_of(*text + u'\0');
      return true;
    }
    if (data.starts_with("dword:")) {
      // For example, dword:1a gives 26, stored low byte first as the bytes 1a 00 00 00.
      auto n = parse_hex_number(data.substr(6), 8);
      if (!n) return fail("a dword needs 1 to 8 hex digits");
      value.type = REG_DWORD;
      value.data = {static_cast<BYTE>(*n), static_cast<BYTE>(*n >> 8), static_cast<BYTE>(*n >> 16),
                    static_cast<BYTE>(*n >> 24)};
      return true;
    }
    return parse_hex_data(data, value);
  }

  // hex:.. or hex(type):.., continued on the next lines while a line ends with a backslash.
  bool parse_hex_data(std::string_view data, RegFileValue& value) {
    // Plain hex: keeps REG_BINARY. hex(n): replaces it with n read as hex, so hex(7): gives type
    // 7.
    value.type = REG_BINARY;
    if (data.starts_with("hex(")) {
      const std::size_t close = data.find(')');
      // When there is no ), the type is rejected before remove_prefix could be given npos.
      auto type = close == std::string_view::npos ? std::nullopt : parse_hex_number(data.substr(4, close - 4), 8);
      if (!type) return fail("bad type in hex(..)");
      value.type = *type;
      data.remove_prefix(close + 1);
    } else if (data.starts_with("hex")) {
      data.remove_prefix(3);
    } else {
      return fail("unknown value data");
    }
    if (data.empty() || data.front() != ':') return fail("expected : after hex");
    std::string bytes(data.substr(1));
    // Each trailing backslash joins the next line, trimmed, onto the byte list. index_ and
    // line_no_ move along with it, so parsing resumes after the last continuation line and errors
    // point at it.
    while (!bytes.empty() && bytes.back() == '\\') {
      bytes.pop_back();
      // A backslash on the file's last line has no line left to continue onto.
      if (++index_ == lines_.size()) return fail("the hex data continues past the end of the file");
      line_no_ = index_ + 1;
      bytes += trim(lines_[index_]);
    }
    if (!parse_hex_bytes(bytes, value.data)) return fail("bad hex byte list (two hex digits per byte)");
    return true;
  }

  // These are views into the decoded text given to the constructor, which must outlive the parser.
  std::vector<std::string_view> lines_;
  // This holds a reference to the caller's string, so that string must outlive run.
  const std::string& file_name_;
  std::vector<RegFileKey> keys_;
  std::size_t index_ = 0;
  // One-based line for error messages, set as each line is read.
  std::size_t line_no_ = 0;
  std::string reason_;
};

}  // namespace

// Decodes and then parses. Keys are returned only if the whole file parsed; otherwise the result
// is nullopt and error holds the file, line and reason.
std::optional<std::vector<RegFileKey>> parse_reg_file(std::string_view bytes, const std::string& file_name,
                                                      std::string& error) {
  // text lives until the parse ends, which the parser's line views require.
  const std::string text = decode_text(bytes);
  return Parser(text, file_name).run(error);
}

}  // namespace vwin::registry
