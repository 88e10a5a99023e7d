/*
 * Turns GPD text into tokens on demand. `next` skips blanks, the end-of-file byte and `*%`
 * comments while counting lines, then returns a brace token or passes a `*Keyword:` entry to
 * `read_entry`. `read_entry` reads the keyword and colon and leaves the value to `read_value`.
 * `read_value` joins lines that start with `+` into one value and stops at a brace or a new
 * statement outside quotes. The position and line count carry over between calls, so tokens come
 * out in file order and each error names the line where scanning stopped.
 */
#include "host/driver/gpd_scanner.h"

#include <cctype>

namespace vwin::host {
namespace {

bool is_keyword_char(char c) {
  // `?` counts as a keyword character along with letters, digits and underscore, so a keyword such
  // as `*Name?` keeps the `?` in its symbol.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '?';
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // An all-blank value gives an empty string here, and `last - first` below is never computed with
  // `npos`.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string at_line(int line, const std::string& reason) {
  return "line " + std::to_string(line) + ": " + reason;
}

}  // namespace

void GpdScanner::skip_to_line_end() {
  while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
}

void GpdScanner::skip_blanks_and_comments() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\x1a') {
      ++pos_;
    } else if (at("*%")) {
      skip_to_line_end();
    } else {
      return;
    }
  }
}

bool GpdScanner::next(GpdToken& token, std::string& error) {
  skip_blanks_and_comments();
  token = GpdToken{};
  token.line = line_;
  // At the end of the text the token keeps its default kind `end`, and that is still a success.
  if (pos_ >= text_.size()) return true;
  const char c = text_[pos_];
  if (c == '{' || c == '}') {
    token.kind = c == '{' ? GpdTokenKind::open : GpdTokenKind::close;
    ++pos_;
    return true;
  }
  if (c == '*') return read_entry(token, error);
  error = at_line(line_, std::string("unexpected '") + c + "'");
  return false;
}

bool GpdScanner::read_entry(GpdToken& token, std::string& error) {
  ++pos_;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && is_keyword_char(text_[pos_])) ++pos_;
  token.keyword = std::string(text_.substr(start, pos_ - start));
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  // Fails on `*` followed by no keyword characters (as in `*: x` or `*-Name`), on an entry cut off
  // at the end of the text, and on a keyword followed by something other than blanks and a colon.
  if (token.keyword.empty() || pos_ >= text_.size() || text_[pos_] != ':') {
    error = at_line(line_, "'*" + token.keyword + "' without a colon");
    return false;
  }
  ++pos_;
  token.kind = GpdTokenKind::entry;
  return read_value(token.value, error);
}

// True at a "*" that starts a comment or another entry on the same line.
bool GpdScanner::starts_statement() const {
  // This is only called from the loop in `read_value`, where `pos_` is in range. A `*` followed by
  // a digit or a sign, for example, stays part of the value.
  if (text_[pos_] != '*' || pos_ + 1 >= text_.size()) return false;
  const char next = text_[pos_ + 1];
  return next == '%' || std::isalpha(static_cast<unsigned char>(next));
}

// True when the next line goes on with the value: its first non-blank character is "+".
bool GpdScanner::continuation_follows() const {
  if (pos_ >= text_.size() || text_[pos_] != '\n') return false;
  std::size_t look = pos_ + 1;
  while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t')) ++look;
  return look < text_.size() && text_[look] == '+';
}

bool GpdScanner::read_value(std::string& value, std::string& error) {
  std::string raw;
  bool quoted = false;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      // A string cannot run over a line end, even into a `+` continuation.
      if (quoted) {
        error = at_line(line_, "a string is not closed");
        return false;
      }
      if (!continuation_follows()) break;
      ++line_;
      // `pos_` is on the newline and `continuation_follows` found a `+` after only blanks, so
      // `find` lands on that `+`. For example, `*Cmd: "a"` followed by the line `  + "b"` becomes
      // the raw value `"a"  "b"`. The space keeps the joined parts apart.
      pos_ = text_.find('+', pos_) + 1;
      raw += ' ';
      continue;
    }
    // Braces and a following statement end the value only outside quotes, so `"{"` or `"*x"`
    // inside a string is kept.
    if (!quoted && (c == '{' || c == '}' || starts_statement())) break;
    // The quote characters go into the value too, so callers get strings with their quotes.
    if (c == '"') quoted = !quoted;
    raw += c;
    ++pos_;
  }
  if (quoted) {
    error = at_line(line_, "a string is not closed");
    return false;
  }
  value = trimmed(raw);
  return true;
}

}  // namespace vwin::host
