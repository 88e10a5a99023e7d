// The statements of GPD text: "*Keyword: value" entries (values may go on over lines that start with "+"),
// and the braces that open and close constructs. "*%" starts a comment that runs to the end of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vwin::host {

enum class GpdTokenKind { entry, open, close, end };

struct GpdToken {
  GpdTokenKind kind = GpdTokenKind::end;
  std::string keyword;  // without the "*"
  std::string value;    // trimmed, quotes kept
  int line = 0;
};

class GpdScanner {
 public:
  explicit GpdScanner(std::string_view text) : text_(text) {}
  // The next token; false with `error` set ("line N: reason") when the text is malformed.
  bool next(GpdToken& token, std::string& error);

 private:
  bool at(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }
  void skip_blanks_and_comments();
  void skip_to_line_end();
  bool read_entry(GpdToken& token, std::string& error);
  bool read_value(std::string& value, std::string& error);
  bool continuation_follows() const;
  bool starts_statement() const;

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace vwin::host
